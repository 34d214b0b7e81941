/*
 * Draws a turning arc from phase_, which an endless animation runs from 0 to 1 every 1.4 seconds,
 * asking for a repaint at each step. The animation is started by showEvent() and stopped by
 * hideEvent(), so a hidden ring causes no repaints.
 */
#include "ui/common/ProgressRing.h"

#include "ui/common/Theme.h"

#include <QPainter>
#include <QVariantAnimation>

namespace orbit {

ProgressRing::ProgressRing(QWidget* parent, int diameter)
    : QWidget(parent), diameter_(diameter), color_(Theme::current().color(ColorRole::primary)) {
    setFixedSize(diameter, diameter);
    setAccessibleName(tr("Loading"));
    spin_ = new QVariantAnimation(this);
    spin_->setStartValue(0.0);
    spin_->setEndValue(1.0);
    spin_->setDuration(1400);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        phase_ = value.toReal();
        update();
    });
}

void ProgressRing::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize ProgressRing::sizeHint() const {
    return QSize(diameter_, diameter_);
}

void ProgressRing::showEvent(QShowEvent*) {
    spin_->start();
}
void ProgressRing::hideEvent(QHideEvent*) {
    spin_->stop();
}

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = qMax<qreal>(3.0, diameter_ / 10.0);
    const QRectF box = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    QPen pen(color_, stroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    // The arc grows and shrinks while it turns, like the platform's indeterminate indicator.
    const qreal sweep = 40.0 + 230.0 * (0.5 - 0.5 * std::cos(phase_ * 2.0 * M_PI));
    // At phase 0 the arc spans 40 degrees, at 0.5 it spans 270 and at 1 it is back at 40, while
    // the start has gone two full turns clockwise, so the loop has no visible jump. drawArc()
    // counts in sixteenths of a degree, hence the factor 16.
    const qreal start = -phase_ * 720.0;
    painter.drawArc(box, int(start * 16), int(sweep * 16));
}

} // namespace orbit
