/*
 * Draws a round colour button in layers, from the back: a translucent disc while selected or
 * hovered, an outline while focused, and the colour itself on top.
 */
#include "ui/card/ColorDot.h"

#include "ui/common/Theme.h"

#include <QPainter>

namespace orbit {

ColorDot::ColorDot(qint64 argb, int diameter, const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent), argb_(argb), diameter_(diameter) {
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void ColorDot::setSelected(bool selected) {
    if (selected_ == selected)
        return;
    selected_ = selected;
    update();
}

// Leaves kSpace2 on each side of the dot as room for the disc and the outline. The constructor
// fixes the widget to this size.
QSize ColorDot::sizeHint() const {
    const int side = diameter_ + 2 * Theme::kSpace2;
    return {side, side};
}

void ColorDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = Theme::current();
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (selected_ || underMouse()) {
        QColor ring = theme.color(ColorRole::onSurface);
        // Selection wins over hovering, so a chosen dot keeps its stronger tint under the mouse.
        ring.setAlphaF(selected_ ? 0.16 : 0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ring);
        painter.drawEllipse(box);
    }
    if (hasFocus()) {
        painter.setPen(QPen(theme.color(ColorRole::primary), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(box.adjusted(1, 1, -1, -1));
    }
    QRectF dot(0, 0, diameter_, diameter_);
    dot.moveCenter(box.center());
    painter.setPen(Qt::NoPen);
    // The low 32 bits are the colour, and fromRgba keeps their alpha.
    painter.setBrush(QColor::fromRgba(quint32(argb_)));
    painter.drawEllipse(dot);
}

} // namespace orbit
