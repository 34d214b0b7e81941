#pragma once

#include "core/base/Clock.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace orbit {

// The record of a user's deletion of a synchronised record (table Deletions); pushed to the server
// so other devices delete it too, and consulted by the pull so the record does not come back.
struct Deletion {
    qint64 type = 0;
    QString id;
    qint64 deletionDate = 0;

    // Records the deletion of `record` now. A failed insert is logged, not reported.
    template <class R> static void add(const R& record) { addTyped(R::kTypeCode, record.id); }
    // True when a deletion of this record newer than its last modification is stored.
    template <class R> static bool isDeleted(const R& record) {
        return isDeletedTyped(R::kTypeCode, record.id, record.lastModified);
    }

    static void addTyped(int typeCode, qint64 id);
    static bool isDeletedTyped(int typeCode, qint64 id, qint64 lastModified);

    // From the wire array [Type, "Id", DeletionDate]; none unless all three are set.
    static std::optional<Deletion> fromData(const nlohmann::ordered_json& array);
    // From the row form {"Type", "Id", "DeletionDate"}.
    static Deletion fromJson(const nlohmann::ordered_json& map);
    nlohmann::ordered_json toData() const;
    nlohmann::ordered_json toJson() const;

    // Applies a pulled deletion to the local tables without recording a new deletion; a local copy
    // changed at or after the deletion stays. Errors are logged and swallowed: the pull goes on with the
    // next record.
    static void process(const Deletion& deletion);

    bool operator==(const Deletion&) const = default;
};

} // namespace orbit
