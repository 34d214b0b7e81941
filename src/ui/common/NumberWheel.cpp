/*
 * Keeps one integer inside a fixed range and lets the person turn it like a wheel. Wheel, drag,
 * click and key handlers all end in setValue(), which clamps the number, repaints, tells screen
 * readers and emits valueChanged(), in that order. paintEvent() derives the three visible rows
 * from the value alone, so nothing else has to be kept in step with it. The accessible class at
 * the top reads and sets the same value through the public methods.
 */
#include "ui/common/NumberWheel.h"

#include "ui/common/Theme.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace orbit {

namespace {

// Screen readers see a wheel as what it is, a spin box with a value in a range, and can set the value.
class AccessibleNumberWheel : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleNumberWheel(NumberWheel* wheel) : QAccessibleWidget(wheel, QAccessible::SpinBox) {}

    // The class has two bases, so the cast moves the pointer to the value interface's part of the
    // object; a bare this would give the caller the wrong address.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return wheel()->textOf(wheel()->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return wheel()->value(); }
    void setCurrentValue(const QVariant& value) override { wheel()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return wheel()->maximum(); }
    QVariant minimumValue() const override { return wheel()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    NumberWheel* wheel() const { return static_cast<NumberWheel*>(widget()); }
};

// Qt offers the class name with its namespace. Null means "not mine" and leaves the object to the
// other factories.
QAccessibleInterface* accessibleWheel(const QString& className, QObject* object) {
    if (className == QLatin1String("orbit::NumberWheel") && object && object->isWidgetType())
        return new AccessibleNumberWheel(static_cast<NumberWheel*>(object));
    return nullptr;
}

} // namespace

NumberWheel::NumberWheel(int minimum, int maximum, int value, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), value_(qBound(minimum, value, maximum)) {
    // The static initialiser runs once per process, so further wheels do not register the factory
    // again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleWheel);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFixedSize(kItemWidth, kItemHeight * 3);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::SizeVerCursor);
}

void NumberWheel::setValue(int value) {
    value = qBound(minimum_, value, maximum_);
    // An unchanged value ends here, so pushing against the end of the range emits nothing.
    if (value == value_)
        return;
    value_ = value;
    update();
    QAccessibleValueChangeEvent event(this, value_);
    QAccessible::updateAccessibility(&event);
    Q_EMIT valueChanged(value_);
}

void NumberWheel::setMinimumDigits(int digits) {
    minimumDigits_ = qMax(1, digits);
    update();
}

QString NumberWheel::textOf(int number) const {
    // With two digits 5 becomes "05"; a longer number such as 123 is never cut.
    return QStringLiteral("%1").arg(number, minimumDigits_, 10, QLatin1Char('0'));
}

QSize NumberWheel::sizeHint() const {
    return QSize(kItemWidth, kItemHeight * 3);
}

void NumberWheel::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF middle(0, kItemHeight, width(), kItemHeight);
    QPainterPath band;
    band.addRoundedRect(middle.adjusted(2, 2, -2, -2), 12, 12);
    painter.fillPath(band, theme.color(hasFocus() ? ColorRole::primaryContainer : ColorRole::secondaryContainer));
    for (int row = 0; row < 3; ++row) {
        // Rows 0, 1 and 2 show value - 1, value and value + 1. There is no wrapping: at either end
        // the outer row stays blank.
        const int shown = value_ + row - 1;
        if (shown < minimum_ || shown > maximum_)
            continue;
        QFont font = theme.font(row == 1 ? TextStyle::headlineSmall : TextStyle::bodyLarge);
        painter.setFont(font);
        QColor color = theme.color(row == 1 ? ColorRole::onSurface : ColorRole::onSurfaceVariant);
        if (row != 1)
            color.setAlphaF(0.6);
        painter.setPen(color);
        painter.drawText(QRect(0, row * kItemHeight, width(), kItemHeight), Qt::AlignCenter, textOf(shown));
    }
}

void NumberWheel::wheelEvent(QWheelEvent* event) {
    // One notch is 120 units, and touchpads send less. Three events of 50 add up to 150: one step,
    // with 30 kept for the next event.
    wheelRemainder_ += event->angleDelta().y();
    const int steps = wheelRemainder_ / 120;
    wheelRemainder_ -= steps * 120;
    if (steps != 0)
        setValue(value_ - steps);
    event->accept();
}

void NumberWheel::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    dragOrigin_ = int(event->position().y());
    dragStartValue_ = value_;
    dragged_ = false;
}

void NumberWheel::mouseMoveEvent(QMouseEvent* event) {
    if (dragOrigin_ < 0)
        return;
    const int delta = int(event->position().y()) - dragOrigin_;
    if (std::abs(delta) > 4)
        dragged_ = true;
    // Counted from the value at the press, so rounding does not add up: from 30, dragging 120
    // pixels down gives 30 - 120 / 50 = 28.
    setValue(dragStartValue_ - delta / kItemHeight);
}

void NumberWheel::mouseReleaseEvent(QMouseEvent* event) {
    // Movement of up to 4 pixels still counts as a click.
    if (!dragged_) {
        const int row = int(event->position().y()) / kItemHeight;
        if (row == 0)
            setValue(value_ - 1);
        else if (row == 2)
            setValue(value_ + 1);
    }
    dragOrigin_ = -1;
}

void NumberWheel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        setValue(value_ - 1);
        break;
    case Qt::Key_Down:
        setValue(value_ + 1);
        break;
    case Qt::Key_PageUp:
        setValue(value_ - 5);
        break;
    case Qt::Key_PageDown:
        setValue(value_ + 5);
        break;
    case Qt::Key_Home:
        setValue(minimum_);
        break;
    case Qt::Key_End:
        setValue(maximum_);
        break;
    default:
        // Keys the wheel does not use go on to the parent, so Enter or Escape can still reach a
        // dialog.
        QWidget::keyPressEvent(event);
    }
}

} // namespace orbit
