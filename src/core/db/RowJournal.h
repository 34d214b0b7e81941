#pragma once

#include "core/db/records/RecordIo.h"
#include "core/db/records/TodoEntry.h"

#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace orbit {

// Notes, while one user operation runs on this thread, how each synchronised row it writes looked
// before its first write, and which pending reminders it removed, so the operation can be taken back.
// The data-access objects report to the journal of their thread; with none recording they pay nothing
// but one thread-local look-up. A journal opened while another records on the same thread leaves the
// recording to the outer one, so an operation made of smaller ones is noted once, as a whole.
class RowJournal {
public:
    struct Row {
        int typeCode = 0;
        qint64 id = 0;
        // Every column of the row before the operation wrote it; none when the operation added it.
        std::optional<JsonValue> before;
    };

    RowJournal();
    ~RowJournal();
    RowJournal(const RowJournal&) = delete;
    RowJournal& operator=(const RowJournal&) = delete;

    // The journal recording on this thread, if any.
    static RowJournal* active();
    // Whether this journal is the one recording (false for one opened inside another).
    bool isRecording() const { return active() == this; }

    bool hasRow(int typeCode, qint64 id) const;
    // Keeps the first state noted for each row: later writes in the same operation change a row the
    // operation already owns.
    template <class R> void noteRow(qint64 id, const std::optional<R>& stored) {
        if (!noted_.insert({R::kTypeCode, id}).second)
            return;
        rows_.push_back(
            {R::kTypeCode, id, stored ? std::optional<JsonValue>(recordio::toJson(*stored)) : std::nullopt});
    }
    void noteRemovedEntries(const std::vector<TodoEntry>& entries);

    const std::vector<Row>& rows() const { return rows_; }
    // The rows, moved out: a whole board's are thousands of documents.
    std::vector<Row> takeRows() {
        std::vector<Row> rows;
        rows.swap(rows_);
        noted_.clear();
        return rows;
    }
    const std::vector<TodoEntry>& removedEntries() const { return removedEntries_; }

private:
    struct KeyHash {
        std::size_t operator()(const std::pair<int, qint64>& key) const {
            return std::hash<qint64>()(key.second) ^ (std::size_t(key.first) << 1);
        }
    };

    std::vector<Row> rows_;
    // The rows noted, by (type, id): a tree deletion asks for each of its thousands of rows.
    std::unordered_set<std::pair<int, qint64>, KeyHash> noted_;
    std::vector<TodoEntry> removedEntries_;
};

} // namespace orbit
