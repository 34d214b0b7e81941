/*
 * Keeps finished actions in a deque, newest at the back, and hands them one at a time to
 * UndoService. Each kept action gets a rising handle, by which a caller later asks about it or
 * takes it back. Lookups also prune what is too old, so even the const ones change the deque. The
 * mutex guards the deque and the counter, and is released before UndoService runs, so a slow undo
 * does not hold up other callers.
 */
#include "core/undo/UndoStack.h"

#include "core/base/Clock.h"

#include <algorithm>

namespace orbit {

UndoStack& UndoStack::instance() {
    static UndoStack stack;
    return stack;
}

quint64 UndoStack::push(UndoAction action) {
    if (action.isEmpty())
        return 0;
    std::lock_guard lock(mutex_);
    // The counter is raised before use, so the first handle is 1 and 0 stays free to mean none.
    entries_.push_back({++lastHandle_, std::move(action)});
    while (entries_.size() > kDepth)
        entries_.pop_front();
    return lastHandle_;
}

// Scans the whole deque, because nothing here keeps doneAt in order. The comparison is strict: an
// action done exactly kWindowMs ago stays.
void UndoStack::dropExpired() const {
    const qint64 oldest = Clock::now() - kWindowMs;
    std::erase_if(entries_, [oldest](const Entry& entry) { return entry.action.doneAt < oldest; });
}

bool UndoStack::isOffered(quint64 handle) const {
    std::lock_guard lock(mutex_);
    dropExpired();
    return std::any_of(entries_.begin(), entries_.end(),
                       [handle](const Entry& entry) { return entry.handle == handle; });
}

quint64 UndoStack::latest() const {
    std::lock_guard lock(mutex_);
    dropExpired();
    return entries_.empty() ? 0 : entries_.back().handle;
}

std::optional<UndoAction> UndoStack::take(quint64 handle) {
    dropExpired();
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [handle](const Entry& entry) { return entry.handle == handle; });
    if (it == entries_.end())
        return std::nullopt;
    UndoAction action = std::move(it->action);
    entries_.erase(it);
    return action;
}

UndoService::Result UndoStack::undo(quint64 handle) {
    std::optional<UndoAction> action;
    {
        std::lock_guard lock(mutex_);
        action = take(handle);
    }
    return action ? UndoService::undo(*action) : UndoService::Result::nothing;
}

UndoService::Result UndoStack::undoLatest() {
    std::optional<UndoAction> action;
    {
        std::lock_guard lock(mutex_);
        dropExpired();
        if (!entries_.empty())
            action = take(entries_.back().handle);
    }
    return action ? UndoService::undo(*action) : UndoService::Result::nothing;
}

void UndoStack::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

} // namespace orbit
