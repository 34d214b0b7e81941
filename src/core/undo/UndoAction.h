#pragma once

#include "core/db/records/RecordIo.h"
#include "core/db/records/TodoEntry.h"

#include <QString>

#include <optional>
#include <vector>

namespace orbit {

// What one deletion or move did, kept so it can be taken back: every row it removed or changed as it
// was before, the stamp each row carried right after it (to tell whether anything touched the row
// since), and the pending reminders it removed. An empty action (the operation changed nothing) offers
// nothing to take back.
struct UndoAction {
    enum class Kind {
        none,
        planDeleted,
        taskDeleted,
        categoryDeleted,
        kanbanDeleted,
        listDeleted,
        cardDeleted,
        cardMoved,
        checklistDeleted,
        itemDeleted,
        commentDeleted,
        labelDeleted,
    };

    struct Row {
        int typeCode = 0;
        qint64 id = 0;
        // Every column before the operation; none when the operation added the row.
        std::optional<JsonValue> before;
        // LastModified right after the operation; none when the operation left no row.
        std::optional<qint64> afterStamp;
    };

    Kind kind = Kind::none;
    qint64 doneAt = 0; // Clock time at the end of the operation
    std::vector<Row> rows;
    std::vector<TodoEntry> removedEntries;

    bool isEmpty() const { return rows.empty(); }
    // What happened, for the person ("Card deleted"), in the interface language.
    QString description() const;
};

} // namespace orbit
