#pragma once

#include <QWidget>

namespace orbit {

// A vertical number wheel: three values visible, the middle one chosen; turned by the mouse wheel, by
// dragging, by clicking a neighbour, or with the arrow keys.
class NumberWheel : public QWidget {
    Q_OBJECT
public:
    NumberWheel(int minimum, int maximum, int value, QWidget* parent = nullptr);
    int value() const { return value_; }
    void setValue(int value);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    // A clock's minutes read "05", not "5": numbers are padded with zeros to this many digits.
    void setMinimumDigits(int digits);
    QString textOf(int number) const;
    QSize sizeHint() const override;

    static constexpr int kItemWidth = 100;
    static constexpr int kItemHeight = 50;

Q_SIGNALS:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int minimum_;
    int maximum_;
    int value_;
    int dragOrigin_ = -1;
    int dragStartValue_ = 0;
    bool dragged_ = false;
    int wheelRemainder_ = 0;
    int minimumDigits_ = 1;
};

} // namespace orbit
