/*
 * Builds a row of title, stretch and trailing widgets; the stretch comes before anything
 * addTrailing appends, which keeps those widgets at the right in call order.
 */
#include "ui/shell/TabHeader.h"

#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace orbit {

TabHeader::TabHeader(const QString& title, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabHeader"));
    layout_ = new QHBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(Theme::kSpace2);
    title_ = PlainText::label(title, this);
    title_->setObjectName(QStringLiteral("tabTitle"));
    Theme::setTextStyle(title_, TextStyle::headlineSmall);
    layout_->addWidget(title_);
    layout_->addStretch(1);
    // A fixed height keeps the row equally tall with or without trailing buttons.
    setFixedHeight(Theme::kIconButtonSize + Theme::kSpace2);
}

void TabHeader::addTrailing(QWidget* widget) {
    widget->setParent(this);
    layout_->addWidget(widget);
}

} // namespace orbit
