/*
 * Builds a header with a section menu and a create button, and below it one body widget for the
 * current section. The menu only changes the model's list type; the model's listTypeChanged signal
 * then runs showSection, which swaps the body. A change of section made through the model
 * elsewhere therefore updates the view in the same way.
 */
#include "ui/kanban/TabKanbanView.h"

#include "ui/common/IconButton.h"
#include "ui/common/IconProvider.h"
#include "ui/common/Theme.h"
#include "ui/common/UnavailableView.h"
#include "ui/kanban/KanbanEditorView.h"
#include "ui/kanban/KanbanGridView.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace orbit {

TabKanbanView::TabKanbanView(QWidget* parent) : QWidget(parent), model_(KanbanModel::fresh()) {
    setObjectName(QStringLiteral("tabKanbanView"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout_->setSpacing(Theme::kSpace4);

    auto* header = new QHBoxLayout;
    header->setSpacing(Theme::kSpace2);
    // A push button with a menu draws the drop-down arrow after the section's name.
    switcher_ = new QPushButton(this);
    switcher_->setObjectName(QStringLiteral("sectionSwitcher"));
    Theme::setButtonStyle(switcher_, ButtonStyle::text);
    switcher_->setFocusPolicy(Qt::StrongFocus);
    Theme::setTextStyle(switcher_, TextStyle::headlineSmall);
    auto* menu = new QMenu(switcher_);
    menu->setObjectName(QStringLiteral("sectionMenu"));
    // Each action captures its own section number, which is also stored as the action's data.
    for (const int section : {KanbanModel::kActive, KanbanModel::kArchived, KanbanModel::kTemplates}) {
        QAction* action = menu->addAction(sectionName(section));
        action->setData(section);
        connect(action, &QAction::triggered, this, [this, section] {
            // The section shown already stays as it is: its grid keeps its scroll position.
            if (model_->listType() != section)
                model_->setListType(section);
        });
    }
    switcher_->setMenu(menu);
    header->addWidget(switcher_);
    header->addStretch(1);
    create_ = new IconButton(QStringLiteral("add"), tr("Create a Kanban"), this);
    create_->setObjectName(QStringLiteral("createKanbanButton"));
    // No value is passed for the kanban, so the editor opens without an existing one.
    connect(create_, &QToolButton::clicked, this, [this] { KanbanEditorView::showEditor(this, std::nullopt); });
    header->addWidget(create_);
    layout_->addLayout(header);

    // The signal reports later changes only, so the first section is shown by a direct call. That
    // call needs the switcher, the create button and the layout to exist already.
    connect(model_.get(), &KanbanModel::listTypeChanged, this, &TabKanbanView::showSection);
    showSection(model_->listType());
}

QString TabKanbanView::sectionName(int section) {
    switch (section) {
    case KanbanModel::kActive:
        return tr("Kanban");
    case KanbanModel::kArchived:
        return tr("Archive");
    case KanbanModel::kTemplates:
        return tr("Template");
    default:
        return QStringLiteral("--");
    }
}

// Replaces the body rather than hiding it, so a section left and opened again starts with a new
// grid.
void TabKanbanView::showSection(int section) {
    switcher_->setText(sectionName(section));
    create_->setVisible(section == KanbanModel::kActive);
    // On the first call body_ is null and the delete does nothing. Later, deleting the widget also
    // takes it out of the layout. grid_ may point to the same object, so it is cleared at once and
    // stays null for an unknown section.
    delete body_;
    grid_ = nullptr;
    if (section == KanbanModel::kActive || section == KanbanModel::kArchived || section == KanbanModel::kTemplates) {
        grid_ = new KanbanGridView(section, this);
        body_ = grid_;
    } else {
        body_ = new UnavailableView(QStringLiteral("error"), tr("Software error"), tr("Software error"), 360, this);
    }
    layout_->addWidget(body_, 1);
    // Shown now rather than on the next turn of the event loop, so the new section is usable at once.
    body_->show();
}

} // namespace orbit
