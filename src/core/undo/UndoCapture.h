#pragma once

#include "core/db/RowJournal.h"
#include "core/undo/UndoAction.h"

namespace orbit {

// Scoped around a deletion or move that was asked for its UndoAction: while it lives, the operation's
// writes are journalled; finish(), called once the operation has committed and cancelled its alarms,
// turns the journal into the action. Without a target it does nothing, so the operation costs what it
// did before; inside another capture the outer one records the whole.
class UndoCapture {
public:
    UndoCapture(UndoAction* target, UndoAction::Kind kind);
    UndoCapture(const UndoCapture&) = delete;
    UndoCapture& operator=(const UndoCapture&) = delete;

    void finish();

private:
    UndoAction* target_;
    UndoAction::Kind kind_;
    std::optional<RowJournal> journal_;
};

} // namespace orbit
