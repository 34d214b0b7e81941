/*
 * Edits one checklist item in place. Data comes in through setRecord, which spreads a record over
 * the widgets, and goes out through handlers that pass the item's id to CardService inside
 * ActionGuard::run. No handler changes item_ itself; it keeps the last record given until
 * setRecord is called again. Typed text waits in the field until commitRequested or a call of
 * saveText.
 */
#include "ui/card/ChecklistItemRow.h"

#include "core/kanban/CardService.h"
#include "ui/card/ReminderChip.h"
#include "ui/card/RowTextField.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/IconButton.h"
#include "ui/common/Prompts.h"
#include "ui/common/Theme.h"
#include "ui/common/UndoOffer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>

namespace orbit {

ChecklistItemRow::ChecklistItemRow(const KbChecklistItem& item, QWidget* parent) : QWidget(parent), item_(item) {
    setObjectName(QStringLiteral("checklistItemRow"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(Theme::kSpace6, 0, 0, 0);
    layout->setSpacing(Theme::kSpace2);
    check_ = new QCheckBox(this);
    check_->setObjectName(QStringLiteral("itemDoneCheck"));
    check_->setAccessibleName(tr("Done"));
    layout->addWidget(check_, 0, Qt::AlignTop);
    field_ = new RowTextField(tr("Please enter the content of the checklist task"), 512, this);
    layout->addWidget(field_, 1);
    reminder_ = new ReminderChip(ReminderChip::Kind::item, this);
    layout->addWidget(reminder_, 0, Qt::AlignTop);
    delete_ = new IconButton(QStringLiteral("delete"), tr("Delete checklist item"), this);
    delete_->setObjectName(QStringLiteral("deleteItemButton"));
    delete_->setIconColor(Theme::red());
    layout->addWidget(delete_, 0, Qt::AlignTop);
    setRecord(item);

    // The signal is clicked, which setChecked does not emit, so showing a record in setRecord
    // never writes the state back.
    connect(check_, &QCheckBox::clicked, this, [this](bool done) {
        const qint64 id = item_.id;
        ActionGuard::run(this, tr("Failed to save the checklist item"),
                         [id, done] { CardService::checkItem(id, done); });
    });
    connect(field_, &RowTextField::edited, this, &ChecklistItemRow::edited);
    connect(field_, &RowTextField::commitRequested, this, [this] { saveText(); });
    connect(reminder_, &ReminderChip::pickRequested, this, [this] {
        // The time may be picked after this row is gone, so the callback holds a QPointer and
        // tests it before it reads the id.
        QPointer<ChecklistItemRow> self(this);
        ui::Prompts::pickDateTime(this, item_.hasReminder() ? item_.remindTime : 0, [self](const QDateTime& time) {
            if (!self)
                return;
            const qint64 id = self->item_.id;
            ActionGuard::run(self, tr("Failed to set the reminder"),
                             [id, time] { CardService::setItemReminder(id, time); });
        });
    });
    connect(reminder_, &ReminderChip::clearRequested, this, [this] {
        const qint64 id = item_.id;
        ActionGuard::run(this, tr("Failed to remove the reminder"), [id] { CardService::clearItemReminder(id); });
    });
    connect(delete_, &QToolButton::clicked, this, [this] {
        const qint64 id = item_.id;
        UndoAction undo;
        if (ActionGuard::run(this, tr("Failed to delete the checklist item"),
                             [id, &undo] { CardService::deleteItem(id, &undo); }))
            UndoOffer::offer(this, std::move(undo));
    });
}

// A done item hides its reminder chip but still hands it the time, so the chip is already right
// when the item is opened again.
void ChecklistItemRow::setRecord(const KbChecklistItem& item) {
    item_ = item;
    check_->setChecked(item.isDone());
    field_->setStoredText(item.name);
    reminder_->setVisible(!item.isDone());
    reminder_->setReminder(item.hasReminder() ? item.remindTime : 0);
}

// With nothing pending this counts as success, so a caller can chain rows with &&. The text is
// marked as saved only after the write succeeded; on failure markSaved is skipped and false goes
// back to the caller.
bool ChecklistItemRow::saveText() {
    if (!field_->hasPendingText())
        return true;
    const qint64 id = item_.id;
    const QString text = field_->text();
    const bool ok = ActionGuard::run(this, tr("Failed to save the checklist item"),
                                     [id, text] { CardService::renameItem(id, text); });
    if (ok)
        field_->markSaved();
    return ok;
}

} // namespace orbit
