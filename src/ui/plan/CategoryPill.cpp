/*
 * Draws a category as a coloured pill, both for its own button and for other painters. The static
 * paint() does the drawing from the values it is given, so an item delegate can use it without
 * creating a widget; paintEvent calls it with the button's own category and adds a focus ring.
 */
#include "ui/plan/CategoryPill.h"

#include "core/base/Utils.h"
#include "ui/common/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orbit {

namespace {
QColor toQColor(const Color& c) {
    return QColor::fromRgbF(float(c.r), float(c.g), float(c.b), float(c.a));
}
} // namespace

CategoryPill::CategoryPill(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("categoryPill"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void CategoryPill::setCategory(const PlanCategory& category) {
    category_ = category;
    // The name is the accessible text; the button draws it itself.
    setAccessibleName(category.name);
    setToolTip(QString());
    // The size hint depends on the name, so the layout has to ask for it again, and the repaint
    // alone would not do that.
    updateGeometry();
    update();
}

QColor CategoryPill::colorOf(qint64 iconTint) {
    return toQColor(Utils::getColorFromARGB(iconTint));
}

QColor CategoryPill::contrastOf(qint64 iconTint) {
    return toQColor(Utils::getContrastColor(Utils::getColorFromARGB(iconTint)));
}

void CategoryPill::paint(QPainter& painter, const QRectF& rect, const PlanCategory& category, const QFont& font) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The radius is capped at half the height, so a low pill gets fully round ends: at 24 high it
    // is at most 12.
    const qreal radius = std::min<qreal>(Theme::kPillRadius, rect.height() / 2);
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, colorOf(category.iconTint));
    painter.setPen(contrastOf(category.iconTint));
    painter.setFont(font);
    const QRectF text = rect.adjusted(Theme::kSpace3, 0, -Theme::kSpace3, 0);
    painter.drawText(text, Qt::AlignCenter,
                     QFontMetrics(font).elidedText(category.name, Qt::ElideRight, int(text.width())));
    painter.restore();
}

QSize CategoryPill::sizeHint() const {
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(category_.name) + 2 * Theme::kSpace4;
    // A short name still gives 96 pixels, and a long one stops at 240, where paint() elides it.
    return {std::clamp(width, 96, 240), Theme::kButtonHeight};
}

void CategoryPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The inset of one pixel leaves room for the focus ring below, whose pen is two wide and
    // centred on the same outline.
    paint(painter, QRectF(rect()).adjusted(1, 1, -1, -1), category_, font());
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Theme::current().color(ColorRole::primary), 2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal radius = std::min<qreal>(Theme::kPillRadius, height() / 2.0);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius, radius);
    }
}

} // namespace orbit
