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
    std::vector<std::pair<int, qint64>> keys;
    keys.reserve(journal_->rows().size());
    for (const RowJournal::Row& row : journal_->rows())
        keys.emplace_back(row.typeCode, row.id);
    const std::vector<std::optional<qint64>> afterStamps = UndoService::storedStamps(keys);
    std::vector<RowJournal::Row> rows = journal_->takeRows();
    action.rows.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RowJournal::Row& row = rows[i];
        // A deletion of a row that was not there leaves nothing to take back.
        if (row.before || afterStamps[i])
            action.rows.push_back({row.typeCode, row.id, std::move(row.before), afterStamps[i]});
    }
    *target_ = std::move(action);
    journal_.reset();
}

} // namespace orbit
