/*
 * Turns stored colours into Qt colours, caches tinted icons and draws label chips. Measuring and
 * painting share layoutChips, which walks the labels from left to right and hands each rectangle
 * to a callback: the height functions ignore it, the painting ones draw in it. Text widths travel
 * as a separate vector, so a caller that keeps one skips the measuring.
 */
#include "ui/kanban/BoardPainting.h"

#include "core/base/Utils.h"
#include "ui/common/IconProvider.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace orbit {

namespace {

// Lays out the chips of names `advances` wide; `place` receives each chip's rectangle (relative to the
// origin) and label.
template <class Place>
int layoutChips(const std::vector<KbLabel>& labels, const std::vector<int>& advances, int width, Place place) {
    if (labels.empty())
        return 0;
    // The two vectors are matched by index, so they must come from the same labels in the same
    // order.
    Q_ASSERT(advances.size() == labels.size());
    int x = 0;
    int y = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const KbLabel& label = labels[i];
        // Two pixels of slack so the measured name is not cut when drawn.
        int chipWidth =
            std::min(advances[i] + 2 * BoardPainting::kChipPadding + 2, std::min(BoardPainting::kChipMaxWidth, width));
        // A chip is never narrower than it is high, so a very short name still gets a full circle.
        // This wins over a smaller available width.
        chipWidth = std::max(chipWidth, BoardPainting::kChipHeight);
        // With a width of 100 and two names 40 wide, each chip is 40 + 16 + 2 = 58. The second
        // would start at 62 and end at 120, so it moves to y = 24 and the height becomes 44.
        // Testing x > 0 keeps a chip that opens a row from leaving an empty row behind.
        if (x > 0 && x + chipWidth > width) {
            x = 0;
            y += BoardPainting::kChipHeight + BoardPainting::kChipGap;
        }
        place(QRect(x, y, chipWidth, BoardPainting::kChipHeight), label);
        x += chipWidth + BoardPainting::kChipGap;
    }
    return y + BoardPainting::kChipHeight;
}

} // namespace

QColor BoardPainting::color(qint64 argb) {
    // The mask also handles values stored as negative numbers: -1 becomes 0xFFFFFFFF, opaque
    // white.
    return QColor::fromRgba(QRgb(quint32(argb & 0xFFFFFFFF)));
}

QColor BoardPainting::contrastColor(qint64 argb) {
    const Color contrast = Utils::getContrastColor(Utils::getColorFromARGB(argb));
    return QColor::fromRgbF(float(contrast.r), float(contrast.g), float(contrast.b), float(contrast.a));
}

QColor BoardPainting::contrastColor(const QColor& color) {
    return contrastColor(qint64(color.rgba()));
}

QPixmap BoardPainting::icon(const QString& name, const QColor& color, int size, qreal devicePixelRatio) {
    static QHash<QString, QPixmap> cache;
    // The pixel ratio is part of the key, so screens of different density each keep a pixmap of
    // their own. Entries stay until the program ends, and the unlocked cache ties this method to
    // the GUI thread, as QPixmap does anyway.
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(name).arg(color.rgba()).arg(size).arg(devicePixelRatio);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const QPixmap pixmap = IconProvider::pixmap(name, color, size, devicePixelRatio);
    cache.insert(key, pixmap);
    return pixmap;
}

// The widths hold for this font only; painting with another one would cut the names or leave gaps.
std::vector<int> BoardPainting::labelNameAdvances(const std::vector<KbLabel>& labels, const QFont& font) {
    const QFontMetrics metrics(font);
    std::vector<int> advances;
    advances.reserve(labels.size());
    for (const KbLabel& label : labels)
        advances.push_back(metrics.horizontalAdvance(label.name));
    return advances;
}

int BoardPainting::labelChipsHeight(const std::vector<KbLabel>& labels, int width, const QFont& font) {
    return labelChipsHeight(labels, labelNameAdvances(labels, font), width);
}

int BoardPainting::labelChipsHeight(const std::vector<KbLabel>& labels, const std::vector<int>& advances, int width) {
    // The same layout with a callback that does nothing, so the height cannot differ from what
    // gets painted.
    return layoutChips(labels, advances, width, [](const QRect&, const KbLabel&) {});
}

void BoardPainting::paintLabelChips(QPainter& painter, const QPoint& topLeft, int width,
                                    const std::vector<KbLabel>& labels, const QFont& font) {
    paintLabelChips(painter, topLeft, width, labels, labelNameAdvances(labels, font), font);
}

void BoardPainting::paintLabelChips(QPainter& painter, const QPoint& topLeft, int width,
                                    const std::vector<KbLabel>& labels, const std::vector<int>& advances,
                                    const QFont& font) {
    painter.save();
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics metrics(font);
    layoutChips(labels, advances, width, [&](const QRect& chip, const KbLabel& label) {
        const QRect rect = chip.translated(topLeft);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color(label.color));
        // A radius of half the height turns both ends into half circles.
        painter.drawRoundedRect(rect, rect.height() / 2.0, rect.height() / 2.0);
        painter.setPen(contrastColor(label.color));
        // drawText with a plain string never interprets markup: names are shown as written.
        const QRect textRect = rect.adjusted(kChipPadding, 0, -kChipPadding, 0);
        // The name is cut to the chip without its padding: on a chip of the full 200 that leaves
        // 184 for the text.
        painter.drawText(textRect, Qt::AlignCenter, metrics.elidedText(label.name, Qt::ElideRight, textRect.width()));
    });
    painter.restore();
}

} // namespace orbit
