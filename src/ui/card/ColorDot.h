#pragma once

#include <QAbstractButton>

namespace orbit {

// A colour to pick: a filled circle in an ARGB colour, with a faint grey ring behind it while it is the
// chosen one. Tab reaches it and Space picks it, like any button.
class ColorDot : public QAbstractButton {
    Q_OBJECT
public:
    ColorDot(qint64 argb, int diameter, const QString& accessibleName, QWidget* parent = nullptr);
    qint64 argb() const { return argb_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 argb_;
    int diameter_;
    bool selected_ = false;
};

} // namespace orbit
