/*
 * Sets up a tool button from an icon name and a tooltip, and keeps the name so that the icon can
 * be recoloured later.
 */
#include "ui/common/IconButton.h"

#include "ui/common/IconProvider.h"
#include "ui/common/Theme.h"

namespace orbit {

IconButton::IconButton(const QString& iconName, const QString& toolTip, QWidget* parent)
    : QToolButton(parent), iconName_(iconName) {
    setIcon(IconProvider::themed(iconName, Theme::kIconSize));
    setIconSize(QSize(Theme::kIconSize, Theme::kIconSize));
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void IconButton::setIconColor(const QColor& color) {
    // The invalid last colour makes the disabled shade this same colour at 38 % alpha.
    setIcon(IconProvider::icon(iconName_, color, color, QColor(), Theme::kIconSize));
}

} // namespace orbit
