/*
 * Turns a request from a QIcon into one drawing of a glyph in the colour of the icon's mode and
 * state. The requested size is reduced to a square, a colour is chosen, and the pixmap is looked
 * up in the process-wide QPixmapCache; on a miss IconProvider::pixmap supplies it. Both paint and
 * pixmap go through scaledPixmap, so they share a drawing when side, colour and scale agree.
 */
#include "ui/common/GlyphIconEngine.h"

#include "ui/common/IconProvider.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmapCache>

#include <algorithm>

namespace orbit {

GlyphIconEngine::GlyphIconEngine(const QString& name, int size, const QColor& normal, const QColor& checked,
                                 const QColor& disabled)
    : name_(name), size_(size), normal_(normal), checked_(checked.isValid() ? checked : normal), disabled_(disabled) {
    // Without a disabled colour the normal one is used at 38 % alpha, which replaces the alpha it
    // had.
    if (!disabled_.isValid()) {
        disabled_ = normal;
        disabled_.setAlphaF(0.38f);
    }
}

QColor GlyphIconEngine::colorOf(QIcon::Mode mode, QIcon::State state) const {
    if (mode == QIcon::Disabled)
        return disabled_;
    return state == QIcon::On ? checked_ : normal_;
}

QSize GlyphIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    // With size_ 24, a 40 × 16 request gives 16 × 16 and a 48 × 48 one gives 24 × 24. A side of
    // zero or less gives an invalid size, for which scaledPixmap returns a null pixmap.
    const int side = std::min({size.width(), size.height(), size_});
    return side > 0 ? QSize(side, side) : QSize();
}

QList<QSize> GlyphIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    return {QSize(size_, size_)};
}

QPixmap GlyphIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap GlyphIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) {
    const QSize actual = actualSize(size, mode, state);
    if (actual.isEmpty())
        return QPixmap();
    // The key uses rgba() with its alpha: a disabled shade differs from its normal colour in alpha
    // alone and must not share its entry.
    const QColor color = colorOf(mode, state);
    // Many buttons show the same glyph in the same colour; they share one drawing.
    const QString cacheKey = QStringLiteral("orbit_glyph_%1_%2_%3_%4")
                                 .arg(name_)
                                 .arg(color.rgba(), 8, 16, QLatin1Char('0'))
                                 .arg(actual.width())
                                 .arg(scale);
    QPixmap result;
    if (QPixmapCache::find(cacheKey, &result))
        return result;
    result = IconProvider::pixmap(name_, color, actual.width(), scale);
    QPixmapCache::insert(cacheKey, result);
    return result;
}

void GlyphIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap glyph = scaledPixmap(rect.size(), mode, state, scale);
    const QSize shown = actualSize(rect.size(), mode, state);
    // Centres the square in the rectangle: a side of 24 in a width of 40 starts 8 from the left.
    const QRect target(rect.x() + (rect.width() - shown.width()) / 2, rect.y() + (rect.height() - shown.height()) / 2,
                       shown.width(), shown.height());
    painter->drawPixmap(target, glyph);
}

QString GlyphIconEngine::key() const {
    return QStringLiteral("GlyphIconEngine");
}

QIconEngine* GlyphIconEngine::clone() const {
    return new GlyphIconEngine(*this);
}

} // namespace orbit
