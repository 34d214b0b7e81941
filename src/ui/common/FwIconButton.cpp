/*
 * Sets up a tool button with a themed icon, using one text as both its tooltip and its accessible
 * name.
 */
#include "ui/common/FwIconButton.h"

#include "ui/common/IconProvider.h"
#include "ui/common/Theme.h"

namespace orbit {

FwIconButton::FwIconButton(const QString& iconName, const QString& toolTip, QWidget* parent)
    : QToolButton(parent), iconName_(iconName) {
    setIcon(IconProvider::themed(iconName, Theme::kIconSize));
    setIconSize(QSize(Theme::kIconSize, Theme::kIconSize));
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

// Replaces the themed icon by one in the given colour, which is why the icon's name is kept.
void FwIconButton::setIconColor(const QColor& color) {
    setIcon(IconProvider::icon(iconName_, color, color, QColor(), Theme::kIconSize));
}

} // namespace orbit
