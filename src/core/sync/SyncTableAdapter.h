#pragma once

#include "core/base/JsonText.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orbit {

// The per-table work of a synchronisation run, written once for the ten record tables (a template over
// their SyncDao) and once for the deletions: counting and paging the local changes for the push, and
// applying the records of a pull answer.
class SyncTableAdapter {
public:
    // Receives one wire array; `last` marks the table's final record. A non-zero result stops the table.
    using Sink = std::function<int(JsonValue array, bool last)>;

    virtual ~SyncTableAdapter() = default;
    virtual QString name() const = 0;
    virtual qint64 countChanged(qint64 from) = 0;
    // Hands every record changed after `from` to `sink`, in (LastModified, Id) order, page by page.
    virtual int pushChanged(qint64 from, const Sink& sink) = 0;
    // The records of one table of a pull answer, built from their wire arrays ahead of the merge, so
    // that the next request can travel while they are written. A rejected array keeps its place as the
    // error line it logs.
    class PulledPage {
    public:
        virtual ~PulledPage() = default;
        // Merges the records in answer order, logging the rejected arrays in turn; `onApplied` follows
        // every merged record. `deletionsRecorded` false (known inside the caller's write transaction)
        // spares the per-record look-up for a newer local deletion.
        virtual void apply(bool deletionsRecorded, const std::function<void()>& onApplied) = 0;
    };
    // Builds the records of an answer's `Data` (elements that are not arrays are skipped). The key of
    // the last usable record goes to `lastKey`, which stays untouched when there is none.
    virtual std::unique_ptr<PulledPage> decodePulled(const JsonValue& data, std::optional<JsonValue>& lastKey) = 0;

    // The eleven tables in document order: "Deletion", then the ten record tables.
    static const std::vector<std::unique_ptr<SyncTableAdapter>>& all();
    // The adapter of a wire table, or nullptr.
    static SyncTableAdapter* find(const QString& name);
};

} // namespace orbit
