#pragma once

#include "core/undo/UndoAction.h"
#include "core/undo/UndoService.h"

#include <QtGlobal>

#include <deque>
#include <mutex>
#include <optional>

namespace orbit {

// The actions of this window session that can still be taken back: the newest few, each for five
// minutes after it was done (by the Clock). Taking one back, or failing to, removes it. The window uses
// it on the UI thread; a logout, which clears it, may run on a worker.
class UndoStack {
public:
    static constexpr qint64 kWindowMs = 5 * 60 * 1000;
    static constexpr std::size_t kDepth = 20;

    static UndoStack& instance();

    // Keeps the action and returns its handle; an empty action is not kept (handle 0).
    quint64 push(UndoAction action);
    // Whether the action with this handle can still be taken back now.
    bool isOffered(quint64 handle) const;
    // The handle of the newest action still offered; 0 when there is none.
    quint64 latest() const;

    // Takes the action back (Result::nothing when it is no longer offered) and forgets it.
    UndoService::Result undo(quint64 handle);
    UndoService::Result undoLatest();

    void clear();

private:
    struct Entry {
        quint64 handle = 0;
        UndoAction action;
    };
    UndoStack() = default;
    // Both with mutex_ held.
    void dropExpired() const;
    std::optional<UndoAction> take(quint64 handle);

    mutable std::mutex mutex_;
    mutable std::deque<Entry> entries_;
    quint64 lastHandle_ = 0;
};

} // namespace orbit
