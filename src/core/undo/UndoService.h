#pragma once

#include "core/undo/UndoAction.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace orbit {

// Takes a deletion or move back, in one transaction, or refuses and changes nothing.
//
// Refused when any row the action touched is not as the action left it (its stamp differs, it came back
// or it went away: changed since on this device or by a pull), or when a row to restore would belong to
// a parent that no longer exists. Otherwise every row gets its old columns back, by id, with its
// parents:
// - a deleted row whose deletion record is still on this device (not yet pushed): the deletion record
//   is dropped and the row returns exactly as it was, stamp included, so no device ever learns of
//   the deletion (while a synchronisation runs, which may be pushing that record, with a fresh stamp
//   as below);
// - a deleted row whose deletion has been pushed: the row returns with a fresh stamp, later than the
//   deletion, so the server (a copy changed after its deletion revives the record) and every device's
//   newer-wins merge bring it back everywhere;
// - a changed row (a moved card, recounted parents): its old columns with a fresh stamp, a change like
//   any other to synchronise.
// The reminders the action cancelled are armed again as they were; a reminder whose minute passed
// meanwhile fires at the next minute's pass, as a reminder missed while the program was closed does.
class UndoService {
public:
    enum class Result {
        undone,
        changedSince, // a record was changed, restored or deleted since
        parentGone,   // the board, list, card, checklist or plan a record belongs to is gone
        nothing,      // no action to take back (none, empty, or older than the undo window)
        failed,       // the database refused; logged
    };

    static Result undo(const UndoAction& action);
    // The person's text for a result other than undone, in the interface language.
    static QString message(Result result);

    // LastModified of the stored row of that record type and id; none when there is no such row.
    static std::optional<qint64> storedStamp(int typeCode, qint64 id);
    // The same for many rows at once, in their order: one query per record type instead of one per row
    // (an action of a whole board holds thousands).
    static std::vector<std::optional<qint64>> storedStamps(const std::vector<std::pair<int, qint64>>& rows);
};

} // namespace orbit
