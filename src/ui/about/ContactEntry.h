#pragma once

#include <QFrame>

class QLabel;

namespace orbit {

// One contact of the About screen: the caption with its value below, a tile that copies the value when
// clicked (or activated with Space or Enter).
class ContactEntry : public QFrame {
    Q_OBJECT
public:
    ContactEntry(const QString& caption, const QString& value, QWidget* parent = nullptr);
    QString value() const { return value_; }

Q_SIGNALS:
    void activated(const QString& value);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString value_;
};

} // namespace orbit
