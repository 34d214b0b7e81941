/*
 * Folds a content widget under a clickable title. The header's click and outside callers both go
 * through setExpanded, which keeps the flag, the arrow and the content's visibility in step.
 */
#include "ui/card/ExpandableSection.h"

#include "ui/common/IconProvider.h"
#include "ui/common/Theme.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace orbit {

ExpandableSection::ExpandableSection(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace2);
    header_ = new QPushButton(title, this);
    header_->setObjectName(QStringLiteral("sectionHeader"));
    Theme::setButtonStyle(header_, ButtonStyle::text);
    header_->setIconSize(QSize(Theme::kIconSize, Theme::kIconSize));
    layout->addWidget(header_, 0, Qt::AlignLeft);
    content_->setParent(this);
    layout->addWidget(content_);
    connect(header_, &QPushButton::clicked, this, [this] { setExpanded(!expanded_); });
    // setExpanded returns early when the state is unchanged, so the flag is first set to true;
    // otherwise the closing call would neither set the arrow nor hide the content.
    expanded_ = true;
    setExpanded(false);
}

void ExpandableSection::setExpanded(bool expanded) {
    if (expanded_ == expanded)
        return;
    expanded_ = expanded;
    header_->setIcon(IconProvider::themed(expanded ? QStringLiteral("expand_more") : QStringLiteral("chevron_right")));
    content_->setVisible(expanded);
}

} // namespace orbit
