#include "core/undo/UndoCapture.h"

#include "core/base/Clock.h"
#include "core/undo/UndoService.h"

namespace orbit {

UndoCapture::UndoCapture(UndoAction* target, UndoAction::Kind kind) : target_(target), kind_(kind) {
    if (target_)
        journal_.emplace();
}

void UndoCapture::finish() {
    if (!target_ || !journal_ || !journal_->isRecording())
        return;
    UndoAction action;
    action.kind = kind_;
    // After every deletion record the operation wrote, so a stamp above it is above all of them.
    action.doneAt = Clock::now();
    action.removedEntries = journal_->removedEntries();
    for (const RowJournal::Row& row : journal_->rows()) {
        const std::optional<qint64> afterStamp = UndoService::storedStamp(row.typeCode, row.id);
        // A deletion of a row that was not there leaves nothing to take back.
        if (row.before || afterStamp)
            action.rows.push_back({row.typeCode, row.id, row.before, afterStamp});
    }
    *target_ = std::move(action);
    journal_.reset();
}

} // namespace orbit
