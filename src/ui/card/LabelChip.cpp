/*
 * Measures and paints a label as a pill-shaped chip. sizeFor measures with the same font that
 * paint draws with, so a chip given its measured width shows its name whole unless the maximum cut
 * it. The text colour comes from contrast, which judges the chip's colour as it appears on the
 * theme's surface.
 */
#include "ui/card/LabelChip.h"

#include "core/base/Utils.h"
#include "ui/common/Theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orbit {

namespace {
constexpr int kPadding = 10;
constexpr int kHeight = 24;
} // namespace

QFont LabelChip::font() {
    return Theme::current().font(TextStyle::bodySmall);
}

QSize LabelChip::sizeFor(const KbLabel& label, int maxWidth) {
    const QFontMetrics metrics(font());
    // A little slack: the painter's advance of a short name can round a pixel above the measured one.
    const int width = metrics.horizontalAdvance(label.name) + 2 * kPadding + 4;
    // The upper bound is raised to 48 as well, since std::clamp needs low <= high. A name 10
    // pixels wide gives 34 and becomes 48; a maxWidth of 30 also yields 48, so the result can
    // exceed maxWidth.
    return {std::clamp(width, kHeight * 2, std::max(kHeight * 2, maxWidth)), kHeight};
}

QColor LabelChip::contrast(qint64 argb) {
    QColor shown = color(argb);
    if (shown.alpha() < 255) {
        // A translucent chip shows the surface through it; its text must read on the blend.
        const QColor surface = Theme::current().color(ColorRole::surface);
        const double a = shown.alphaF();
        // Half-transparent black over a white surface gives mid grey, and that opaque grey is what
        // gets judged.
        shown = QColor::fromRgbF(float(shown.redF() * a + surface.redF() * (1 - a)),
                                 float(shown.greenF() * a + surface.greenF() * (1 - a)),
                                 float(shown.blueF() * a + surface.blueF() * (1 - a)));
    }
    const Color c = Utils::getContrastColor(Color{1.0, shown.redF(), shown.greenF(), shown.blueF()});
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a));
}

void LabelChip::paint(QPainter& painter, const QRect& rect, const KbLabel& label) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect), rect.height() / 2.0, rect.height() / 2.0);
    painter.fillPath(path, color(label.color));
    painter.setFont(font());
    painter.setPen(contrast(label.color));
    const QRect text = rect.adjusted(kPadding, 0, -kPadding, 0);
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(label.name, Qt::ElideRight, text.width()));
    painter.restore();
}

} // namespace orbit
