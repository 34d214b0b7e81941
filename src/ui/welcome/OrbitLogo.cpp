#include "ui/welcome/OrbitLogo.h"

#include "ui/common/Theme.h"

#include <QPainter>
#include <QPainterPath>

namespace orbit {

OrbitLogo::OrbitLogo(int diameter, QWidget* parent) : QWidget(parent), diameter_(diameter) {
    setFixedSize(diameter, diameter);
    setAccessibleName(tr("Orbit On Desktop"));
}

void OrbitLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(0, 0, diameter_, diameter_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::brandGreen());
    painter.drawEllipse(disc);

    // The mark fills the middle 144 of 192 points.
    const qreal unit = diameter_ * 0.75 / 144.0;
    const QPointF centre = disc.center();
    painter.translate(centre);
    painter.scale(unit, unit);
    const QColor white(Qt::white);

    // Back half of the orbit, then the planet, then the front half over it.
    QPen orbitPen(white, 7, Qt::SolidLine, Qt::RoundCap);
    const QRectF orbit(-66, -22, 132, 44);
    painter.save();
    painter.rotate(-20);
    painter.setPen(orbitPen);
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(orbit, 0 * 16, 180 * 16);
    painter.restore();

    painter.setPen(Qt::NoPen);
    painter.setBrush(white);
    painter.drawEllipse(QPointF(0, 0), 34, 34);

    painter.save();
    painter.rotate(-20);
    // A green gap separates the front of the orbit from the planet.
    QPen gapPen(Theme::brandGreen(), 15, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(gapPen);
    painter.drawArc(orbit, 200 * 16, 140 * 16);
    painter.setPen(orbitPen);
    painter.drawArc(orbit, 180 * 16, 180 * 16);
    // The moon riding on the orbit.
    painter.setPen(Qt::NoPen);
    painter.setBrush(white);
    painter.drawEllipse(QPointF(56, 12), 9, 9);
    painter.restore();
}

} // namespace orbit
