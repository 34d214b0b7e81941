/*
 * Keeps one thread-local pointer to the outermost journal, set on construction and cleared on
 * destruction.
 */
#include "core/db/RowJournal.h"

namespace orbit {

namespace {
thread_local RowJournal* t_recording = nullptr;
} // namespace

RowJournal::RowJournal() {
    if (!t_recording)
        t_recording = this;
}

RowJournal::~RowJournal() {
    // A nested journal never took the pointer, so its end leaves the outer one recording.
    if (t_recording == this)
        t_recording = nullptr;
}

RowJournal* RowJournal::active() {
    return t_recording;
}

bool RowJournal::hasRow(int typeCode, qint64 id) const {
    return noted_.contains({typeCode, id});
}

void RowJournal::noteRemovedEntries(const std::vector<TodoEntry>& entries) {
    removedEntries_.insert(removedEntries_.end(), entries.begin(), entries.end());
}

} // namespace orbit
