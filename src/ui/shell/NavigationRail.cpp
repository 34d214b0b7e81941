#include "ui/shell/NavigationRail.h"

#include "ui/common/IconButton.h"
#include "ui/common/IconProvider.h"
#include "ui/common/Theme.h"

#include <QVBoxLayout>

namespace orbit {

namespace {

// The rail's own look: the column in the variant surface, and every button shaped as the indicator pill,
// filled on the selected destination.
QString railStyleSheet() {
    const Theme& theme = Theme::current();
    return QStringLiteral("QWidget#navigationRail { background: %1; }\n"
                          "QToolButton { border-radius: %2px; min-width: %3px; max-width: %3px; min-height: %4px;"
                          " max-height: %4px; }\n"
                          "QToolButton:checked, QToolButton:checked:hover { background: %5; }\n")
        .arg(Theme::cssColor(theme.color(ColorRole::surfaceVariant)))
        .arg(Theme::kIndicatorHeight / 2)
        .arg(Theme::kIndicatorWidth)
        .arg(Theme::kIndicatorHeight)
        .arg(Theme::cssColor(theme.color(ColorRole::primaryContainer)));
}

} // namespace

NavigationRail::NavigationRail(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navigationRail"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(railStyleSheet());
    setFixedWidth(Theme::kRailWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, Theme::kSpace6, 0, Theme::kSpace6);
    layout->setSpacing(Theme::kSpace4);
    destinations_ = new QVBoxLayout;
    destinations_->setSpacing(Theme::kSpace3);
    layout->addLayout(destinations_);
    actions_ = new QVBoxLayout;
    actions_->setSpacing(Theme::kSpace3);
    actions_->setContentsMargins(0, Theme::kSpace4, 0, 0);
    layout->addLayout(actions_);
    layout->addStretch(1);
}

void NavigationRail::addDestination(const QString& icon, const QString& text) {
    auto* button = new IconButton(icon, text, this);
    button->setObjectName(QStringLiteral("railDestination%1").arg(count()));
    const Theme& theme = Theme::current();
    button->setIcon(IconProvider::icon(icon, theme.color(ColorRole::onSurfaceVariant), theme.color(ColorRole::primary),
                                       QColor(), Theme::kIconSize));
    button->setCheckable(true);
    // Exclusivity is kept here rather than by a button group, which would let Tab reach only the
    // checked destination.
    const int index = count();
    buttons_.append(button);
    // Every way of activating a destination ends in a toggle: a click, Space, and the accessibility
    // "press" and "toggle" actions (the last one toggles without clicking). Activating the selected
    // destination again toggles it off; it stays selected and is rebuilt, as a click on another would be.
    connect(button, &QToolButton::toggled, this, [this, index](bool) {
        if (updating_)
            return;
        setSelectedIndex(index);
        Q_EMIT destinationSelected(index);
    });
    destinations_->addWidget(button, 0, Qt::AlignHCenter);
}

IconButton* NavigationRail::addAction(const QString& icon, const QString& text) {
    auto* button = new IconButton(icon, text, this);
    actions_->addWidget(button, 0, Qt::AlignHCenter);
    return button;
}

void NavigationRail::setSelectedIndex(int index) {
    const bool wasUpdating = updating_;
    updating_ = true;
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(i == index);
    updating_ = wasUpdating;
}

int NavigationRail::selectedIndex() const {
    for (int i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->isChecked())
            return i;
    }
    return -1;
}

IconButton* NavigationRail::destination(int index) const {
    return buttons_.value(index);
}

int NavigationRail::count() const {
    return int(buttons_.size());
}

} // namespace orbit
