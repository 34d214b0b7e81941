#pragma once

#include "core/db/records/Column.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace orbit {

// One row of KbCards; fields in column order.
struct KbCard {
    static constexpr int kTypeCode = 11;
    static constexpr const char* kTable = "KbCards";
    static constexpr const char* kKindName = "KbCard";
    static constexpr const char* kChangeIndex = "index_KbCards_LastModified_asc_Id_asc";

    qint64 id = 0;
    qint64 kanbanId = 0;
    qint64 listId = 0;
    QString name;
    QString description;
    qint64 frameColor = 0;
    qint64 boardColor = 0;
    QString headIconRscName;
    qint64 status = 0;
    qint64 listCount = 0;
    qint64 listDoneCount = 0;
    qint64 commentCount = 0;
    qint64 imageCount = 0;
    qint64 startDate = 0;
    qint64 endDate = 0;
    qint64 remindTime = 0;
    QString rrule;
    qint64 eventId = 0;
    qint64 reminderId = 0;
    qint64 customOrder = 0;
    qint64 lastModified = 0;
    QString notificationUUID;
    qint64 costSeconds = 0;
    qint64 childrenCostSeconds = 0;
    qint64 alarmId = 0;
    qint64 doneDate = 0;

    static const std::vector<Column<KbCard>>& columns();

    static KbCard fromJson(const nlohmann::ordered_json& map);
    nlohmann::ordered_json toData() const;
    // Lenient: missing or mistyped elements give 0 or ""; an Id of 0 is rejected.
    static std::optional<KbCard> fromData(const nlohmann::ordered_json& array);

    bool operator==(const KbCard&) const = default;
};

} // namespace orbit
