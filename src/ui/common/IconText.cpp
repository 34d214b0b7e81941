/*
 * Shows a glyph and one line of text as a centred pair, shortening the text with an ellipsis when
 * the width runs out. The size hint asks for room for the whole text, the minimum for the icon and
 * an ellipsis. Both hints and the painting compute the icon side by the same formula and must stay
 * in step, or the text is cut although the hint was granted.
 */
#include "ui/common/IconText.h"

#include "ui/common/IconProvider.h"
#include "ui/common/Theme.h"

#include <QPainter>

namespace orbit {

namespace {
constexpr int kIconGap = 3;
}

IconText::IconText(const QString& text, const QString& icon, TextStyle style, QWidget* parent)
    : QWidget(parent), text_(text), icon_(icon) {
    setFont(Theme::current().font(style));
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void IconText::setText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    // New text changes the size hint, so the layout has to be told; a new colour needs only the
    // repaint.
    updateGeometry();
    update();
}

void IconText::setColor(const QColor& color) {
    color_ = color;
    update();
}

QSize IconText::sizeHint() const {
    const QFontMetrics metrics(font());
    // Needs a font sized in pixels, as pixelSize() is -1 otherwise. A 12-pixel font gives 13.2,
    // rounded to 13.
    const int iconSize = qRound(font().pixelSize() * 1.1);
    return QSize(iconSize + kIconGap + metrics.horizontalAdvance(text_), qMax(iconSize, metrics.height()));
}

QSize IconText::minimumSizeHint() const {
    const int iconSize = qRound(font().pixelSize() * 1.1);
    return QSize(iconSize + kIconGap + QFontMetrics(font()).horizontalAdvance(QStringLiteral("…")),
                 sizeHint().height());
}

void IconText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = color_.isValid() ? color_ : palette().color(QPalette::WindowText);
    const int iconSize = qRound(font().pixelSize() * 1.1);
    const QFontMetrics metrics(font());
    const int available = qMax(0, width() - iconSize - kIconGap);
    const QString shown = metrics.elidedText(text_, Qt::ElideRight, available);
    const int total = iconSize + kIconGap + metrics.horizontalAdvance(shown);
    // In a width of 100, an icon of 13, the gap of 3 and a text of 40 make 56 and start at 22. A
    // widget narrower than its content starts at 0, so the icon stays visible.
    int x = qMax(0, (width() - total) / 2);
    const QPixmap glyph = IconProvider::pixmap(icon_, color, iconSize, devicePixelRatioF());
    painter.drawPixmap(x, (height() - iconSize) / 2, glyph);
    x += iconSize + kIconGap;
    painter.setPen(color);
    painter.setFont(font());
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

} // namespace orbit
