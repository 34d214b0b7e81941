#pragma once

#include <QAbstractButton>

namespace orbit {

// One contact of the About screen: the caption with its value below, on a tile that copies the value when
// clicked or activated with Space. A button, so assistive technology announces it as one and can press it.
class ContactEntry : public QAbstractButton {
    Q_OBJECT
public:
    ContactEntry(const QString& caption, const QString& value, QWidget* parent = nullptr);
    QString value() const { return value_; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void activated(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString value_;
};

} // namespace orbit
