/*
 * Manages the labels of one owner in two live grids, one for its own labels and one for recently
 * used labels it can copy. Each grid shares a stack with a placeholder, and follow switches
 * between the two as results arrive. User actions go to LabelService or the editor dialog and do
 * not touch the grids; changes come back through the live queries. Attaching and deleting run
 * inside ActionGuard with their own failure message.
 */
#include "ui/card/LabelManagerView.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/kanban/LabelService.h"
#include "ui/card/LabelEditorView.h"
#include "ui/card/LabelGridView.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/IconText.h"
#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"
#include "ui/common/TitledDialog.h"
#include "ui/common/UnavailableView.h"
#include "ui/common/UndoOffer.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orbit {

namespace {

// Page 1 is the grid and page 0 the placeholder, an order that half sets up and showsUsed and
// showsRecent also rely on. The stack is the connection's context, so the connection ends with it.
void follow(LabelGridView* grid, QStackedWidget* stack) {
    const auto choose = [grid, stack] { stack->setCurrentIndex(grid->labels()->rowCount() > 0 ? 1 : 0); };
    QObject::connect(grid->labels(), &LiveListModelBase::resultApplied, stack, choose);
    // Picks the page for the rows already there, without waiting for the next result.
    choose();
}

} // namespace

LabelManagerView::LabelManagerView(qint64 ownerId, QWidget* parent) : QWidget(parent), ownerId_(ownerId) {
    setObjectName(QStringLiteral("labelManagerView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace4);
    KbLabelDao& dao = AppDatabase::instance().kbLabelDao();

    add_ = new QPushButton(tr("Add"), this);
    add_->setObjectName(QStringLiteral("addLabelButton"));
    Theme::setButtonStyle(add_, ButtonStyle::text);
    used_ = new LabelGridView(dao.watchForOwner(ownerId), this);
    used_->setObjectName(QStringLiteral("usedLabelGrid"));
    used_->setAccessibleName(tr("Used labels"));
    layout->addWidget(half(QStringLiteral("sell"), tr("Used labels"), add_, used_, &usedStack_), 1);
    recent_ = new LabelGridView(dao.watchRecentlyUsed(ownerId), this);
    recent_->setObjectName(QStringLiteral("recentLabelGrid"));
    recent_->setAccessibleName(tr("Recently used labels"));
    layout->addWidget(half(QStringLiteral("label"), tr("Recently used labels"), nullptr, recent_, &recentStack_), 1);
    // Both calls must come after half, which creates the stacks they switch.
    follow(used_, usedStack_);
    follow(recent_, recentStack_);

    connect(add_, &QPushButton::clicked, this, [this] { showEditor(std::nullopt); });
    // Attached to the viewport because indexAt expects viewport coordinates. Away from a chip
    // nothing is added to the menu.
    ContextMenu::attach(used_->viewport(), [this](QMenu* menu, const QPoint& pos) {
        const QModelIndex index = used_->indexAt(pos);
        if (!index.isValid())
            return;
        // Copied, since the live list may change while the menu is open and a reference into it
        // could go stale.
        const KbLabel label = used_->labels()->record(index);
        menu->addAction(tr("Edit"), this, [this, label] { showEditor(label); });
        QAction* remove = menu->addAction(tr("Delete"));
        // Deleting needs just the id, so that is all the handler keeps.
        connect(remove, &QAction::triggered, this, [this, id = label.id] {
            // deleteLabel receives this to fill in, and it is offered to the user only when the
            // guarded call reports success.
            UndoAction undo;
            if (ActionGuard::run(this, tr("Failed to delete the label"),
                                 [id, &undo] { LabelService::deleteLabel(id, &undo); }))
                UndoOffer::offer(this, std::move(undo));
        });
    });
    // The keyboard's way to the chip's menu: Enter on a focused chip edits it.
    connect(used_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            showEditor(used_->labels()->record(index));
    });
    // Clicking and activating a chip both attach it, so the lower grid can be used with the mouse
    // or the keyboard.
    connect(recent_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            attachRecent(recent_->labels()->record(index));
    });
    connect(recent_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            attachRecent(recent_->labels()->record(index));
    });
}

// Builds one captioned section and hands its stack back through `stack`. The action button is
// optional, as the lower section passes null. Adding the button and grid to these layouts moves
// them from the manager to the section's widgets.
QWidget* LabelManagerView::half(const QString& icon, const QString& caption, QPushButton* action, LabelGridView* grid,
                                QStackedWidget** stack) {
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::kSpace2);
    auto* captionRow = new QHBoxLayout;
    auto* title = new IconText(caption, icon, TextStyle::titleMedium, box);
    captionRow->addWidget(title);
    captionRow->addStretch(1);
    if (action)
        captionRow->addWidget(action);
    // The placeholder has to be added before the grid to get index 0, which is also the page a new
    // stack shows first.
    layout->addLayout(captionRow);
    *stack = new QStackedWidget(box);
    (*stack)->addWidget(UnavailableView::nothing());
    (*stack)->addWidget(grid);
    layout->addWidget(*stack, 1);
    return box;
}

bool LabelManagerView::showsUsed() const {
    return usedStack_->currentIndex() == 1;
}

bool LabelManagerView::showsRecent() const {
    return recentStack_->currentIndex() == 1;
}

// Owner and label are captured by value, so the stored call does not depend on this view or on the
// row the label came from.
void LabelManagerView::attachRecent(const KbLabel& label) {
    const qint64 owner = ownerId_;
    ActionGuard::run(this, tr("Failed to add the label"), [owner, label] { LabelService::attachCopy(owner, label); });
}

// Without a label the editor adds one to this owner; with a label it edits that one.
void LabelManagerView::showEditor(const std::optional<KbLabel>& label) {
    LabelEditorView::showDialog(this, ownerId_, label);
}

void LabelManagerView::showDialog(QWidget* context, qint64 ownerId) {
    auto* dialog =
        new TitledDialog(context, new LabelManagerView(ownerId), DialogSize::medium, tr("Label"), nullptr, {}, false);
    dialog->setObjectName(QStringLiteral("labelManagerDialog"));
    dialog->present();
}

} // namespace orbit
