/*
 * Shows one checklist with its name, its fold state and a live list of item rows. The item query
 * feeds items_, and LiveRows builds a ChecklistItemRow for an item through the factory given here;
 * edits of the name or of a row come out as the single signal edited. A caller that closes the
 * editor can use validate to mark empty fields and saveTexts to write what is still pending.
 */
#include "ui/card/ChecklistPanel.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/kanban/CardService.h"
#include "ui/card/ChecklistItemRow.h"
#include "ui/card/RowTextField.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/IconButton.h"
#include "ui/common/IconProvider.h"
#include "ui/common/LimitedLineEdit.h"
#include "ui/common/Theme.h"
#include "ui/common/UndoOffer.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orbit {

ChecklistPanel::ChecklistPanel(const KbChecklist& checklist, QWidget* parent) : QWidget(parent), checklist_(checklist) {
    setObjectName(QStringLiteral("checklistPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, Theme::kSpace2);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(Theme::kSpace2);
    expand_ = new QToolButton(this);
    expand_->setObjectName(QStringLiteral("checklistExpandButton"));
    expand_->setAutoRaise(true);
    expand_->setFocusPolicy(Qt::StrongFocus);
    expand_->setIconSize(QSize(Theme::kIconSize, Theme::kIconSize));
    header->addWidget(expand_, 0, Qt::AlignTop);
    name_ = new RowTextField(tr("Please enter a name for the to-do list"), 128, this);
    name_->edit()->setFont(Theme::current().font(TextStyle::titleMedium));
    header->addWidget(name_, 1);
    delete_ = new IconButton(QStringLiteral("delete"), tr("Delete checklist"), this);
    delete_->setObjectName(QStringLiteral("deleteChecklistButton"));
    delete_->setIconColor(Theme::red());
    header->addWidget(delete_, 0, Qt::AlignTop);
    layout->addLayout(header);

    body_ = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    addItem_ = new QPushButton(tr("Add checklist item"), body_);
    addItem_->setObjectName(QStringLiteral("addChecklistItemButton"));
    Theme::setButtonStyle(addItem_, ButtonStyle::text);
    bodyLayout->addWidget(addItem_, 0, Qt::AlignLeft);
    layout->addWidget(body_);

    // The query is bound to the id given at construction, and setRecord does not replace it. A
    // panel must therefore stay with one checklist; another id needs a new panel.
    items_ = new LiveListModel<KbChecklistItem>(
        AppDatabase::instance().kbChecklistItemDao().watchForChecklist(checklist.id), this);
    rows_ = std::make_unique<LiveRows<KbChecklistItem, ChecklistItemRow>>(
        items_, bodyLayout, 0, [this](const KbChecklistItem& item) {
            auto* row = new ChecklistItemRow(item, body_);
            connect(row, &ChecklistItemRow::edited, this, &ChecklistPanel::edited);
            return row;
        });
    // A new empty item takes the focus, so the person types its text straight away.
    rows_->setOnAdded([](ChecklistItemRow* row) {
        if (row->record().name.isEmpty())
            row->field()->setFocus();
    });
    // This comes after the widgets are built, because setRecord uses the name field, the body and
    // the arrow without a null test.
    setRecord(checklist);

    connect(expand_, &QToolButton::clicked, this, [this] {
        const bool expanded = !checklist_.isExpanded;
        // Shown at once; the stored state follows through the stream.
        KbChecklist shown = checklist_;
        // Only the flag differs in this copy, so setRecord keeps the id and the name. Because
        // checklist_ now holds the new state, a second click before the stream answers toggles
        // back instead of repeating the first.
        shown.isExpanded = expanded;
        setRecord(shown);
        const qint64 id = checklist_.id;
        ActionGuard::run(this, tr("Failed to save the checklist"),
                         [id, expanded] { CardService::setChecklistExpanded(id, expanded); });
    });
    connect(name_, &RowTextField::edited, this, &ChecklistPanel::edited);
    connect(name_, &RowTextField::commitRequested, this, [this] {
        const qint64 id = checklist_.id;
        const QString text = name_->text();
        if (ActionGuard::run(this, tr("Failed to save the checklist"),
                             [id, text] { CardService::renameChecklist(id, text); }))
            name_->markSaved();
    });
    connect(delete_, &QToolButton::clicked, this, [this] {
        const qint64 id = checklist_.id;
        // deleteChecklist gets the undo action by pointer, and it is offered only when the guarded
        // call reports success.
        UndoAction undo;
        if (ActionGuard::run(this, tr("Failed to delete the checklist"),
                             [id, &undo] { CardService::deleteChecklist(id, &undo); }))
            UndoOffer::offer(this, std::move(undo));
    });
    connect(addItem_, &QPushButton::clicked, this, [this] {
        const qint64 id = checklist_.id;
        ActionGuard::run(this, tr("Failed to add the checklist item"), [id] { CardService::addItem(id); });
    });
}

// Defined here, where ChecklistItemRow is a complete type; the header only declares it, and the
// unique_ptr to LiveRows needs its destructor at this point.
ChecklistPanel::~ChecklistPanel() = default;

std::vector<ChecklistItemRow*> ChecklistPanel::itemRows() const {
    return rows_->widgets();
}

// The arrow's icon, its accessible name and its tooltip all follow isExpanded, and the two texts
// name what the next click does, not the present state.
void ChecklistPanel::setRecord(const KbChecklist& checklist) {
    checklist_ = checklist;
    name_->setStoredText(checklist.name);
    body_->setVisible(checklist.isExpanded);
    expand_->setIcon(
        IconProvider::themed(checklist.isExpanded ? QStringLiteral("expand_more") : QStringLiteral("chevron_right")));
    expand_->setAccessibleName(checklist.isExpanded ? tr("Collapse checklist") : tr("Expand checklist"));
    expand_->setToolTip(expand_->accessibleName());
}

bool ChecklistPanel::validate() {
    bool valid = name_->validate();
    // The field's validate stands before && so that it runs for each row even after a failure.
    // With an empty name and two empty items, all three get marked; the other way round, only the
    // name would be.
    for (ChecklistItemRow* row : rows_->widgets())
        valid = row->field()->validate() && valid;
    return valid;
}

bool ChecklistPanel::saveTexts() {
    bool ok = true;
    if (name_->hasPendingText()) {
        const qint64 id = checklist_.id;
        const QString text = name_->text();
        ok = ActionGuard::run(this, tr("Failed to save the checklist"),
                              [id, text] { CardService::renameChecklist(id, text); });
        if (ok)
            name_->markSaved();
    }
    // Here ok stands first on purpose of order: after a failed write the remaining rows are not
    // tried. If the second of three items fails, the third's saveText is not called and the result
    // is false.
    for (ChecklistItemRow* row : rows_->widgets())
        ok = ok && row->saveText();
    return ok;
}

} // namespace orbit
