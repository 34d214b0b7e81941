#include "ui/card/ExpandableSection.h"

#include "ui/common/IconProvider.h"
#include "ui/common/Theme.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace orbit {

ExpandableSection::ExpandableSection(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace2);
    header_ = new QToolButton(this);
    header_->setObjectName(QStringLiteral("sectionHeader"));
    header_->setText(title);
    header_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header_->setCheckable(true);
    header_->setAutoRaise(true);
    header_->setFont(Theme::current().font(TextStyle::titleMedium));
    header_->setIconSize(QSize(Theme::kIconSize, Theme::kIconSize));
    header_->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(header_, 0, Qt::AlignLeft);
    content_->setParent(this);
    layout->addWidget(content_);
    connect(header_, &QToolButton::clicked, this, [this] { setExpanded(!expanded_); });
    expanded_ = true;
    setExpanded(false);
}

void ExpandableSection::setExpanded(bool expanded) {
    if (expanded_ == expanded)
        return;
    expanded_ = expanded;
    header_->setChecked(expanded);
    header_->setIcon(IconProvider::themed(expanded ? QStringLiteral("expand_more") : QStringLiteral("chevron_right")));
    content_->setVisible(expanded);
}

} // namespace orbit
