/*
 * Lays out one row whose title takes all the spare width, so widgets added later line up at the
 * right edge in the order they are added.
 */
#include "ui/shell/RouteBar.h"

#include "ui/common/IconButton.h"
#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"
#include "ui/shell/AppShell.h"

#include <QHBoxLayout>
#include <QLabel>

namespace orbit {

RouteBar::RouteBar(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("routeBar"));
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(Theme::kSpace2, Theme::kSpace2, Theme::kPageMargin, Theme::kSpace2);
    layout_->setSpacing(Theme::kSpace2);
    back_ = new IconButton(QStringLiteral("chevron_left"), tr("Back"), this);
    back_->setObjectName(QStringLiteral("backButton"));
    // The shell is looked up at the click, not at construction, when the bar may not be inside one
    // yet. With no shell found, the click does nothing.
    connect(back_, &QToolButton::clicked, this, [this] {
        if (AppShell* app = AppShell::of(this))
            app->pop();
    });
    layout_->addWidget(back_);
    // Titles are often names a person gave (a kanban's), so never markup.
    title_ = PlainText::label(title, this);
    title_->setObjectName(QStringLiteral("routeTitle"));
    Theme::setTextStyle(title_, TextStyle::headlineSmall);
    layout_->addWidget(title_, 1);
}

void RouteBar::addTrailing(QWidget* widget) {
    widget->setParent(this);
    layout_->addWidget(widget);
}

} // namespace orbit
