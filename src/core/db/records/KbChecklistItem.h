#pragma once

#include "core/db/records/Column.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace orbit {

// One row of KbChecklistItems; fields in column order.
struct KbChecklistItem {
    static constexpr int kTypeCode = 13;
    static constexpr const char* kTable = "KbChecklistItems";
    static constexpr const char* kKindName = "KbChecklistItem";
    static constexpr const char* kChangeIndex = "index_KbChecklistItems_LastModified_asc_Id_asc";

    qint64 id = 0;
    qint64 kanbanId = 0;
    qint64 listId = 0;
    qint64 cardId = 0;
    qint64 checklistId = 0;
    QString name;
    qint64 status = 0;
    qint64 priority = 0;
    qint64 remindTime = 0;
    QString rrule;
    qint64 eventId = 0;
    qint64 reminderId = 0;
    qint64 customOrder = 0;
    qint64 lastModified = 0;
    QString notificationUUID;
    qint64 costSeconds = 0;
    qint64 alarmId = 0;
    qint64 doneDate = 0;

    static const std::vector<Column<KbChecklistItem>>& columns();

    static KbChecklistItem fromJson(const nlohmann::ordered_json& map);
    nlohmann::ordered_json toData() const;
    // Lenient: missing or mistyped elements give 0 or ""; an Id of 0 is rejected.
    static std::optional<KbChecklistItem> fromData(const nlohmann::ordered_json& array);

    bool operator==(const KbChecklistItem&) const = default;
};

} // namespace orbit
