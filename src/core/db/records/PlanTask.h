#pragma once

#include "core/db/records/Column.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace orbit {

// One row of PlanTasks; fields in column order.
struct PlanTask {
    static constexpr int kTypeCode = 18;
    static constexpr const char* kTable = "PlanTasks";
    static constexpr const char* kKindName = "PlanTask";
    static constexpr const char* kChangeIndex = "index_PlanTasks_LastModified_asc_Id_asc";

    qint64 id = 0;
    qint64 planId = 0;
    qint64 dateTime = 0;
    QString comment;
    QString material;
    qint64 scheduleId = 0;
    qint64 eventId = 0;
    qint64 reminderId = 0;
    QString notificationUUID;
    qint64 notifyEarlier = 0;
    qint64 notifyLater = 0;
    qint64 notifyLaterCount = 0;
    qint64 rate = 0;
    qint64 millisecondsUsed = 0;
    qint64 lastModified = 0;

    static const std::vector<Column<PlanTask>>& columns();

    // Arguments of make(). The required ones (dateTime, id, planId) have no default, so the compiler warns
    // when one is left out. The factory's eventId and reminderId default to 0, unlike the columns (-1).
    struct MakeArgs {
        qint64 dateTime;
        qint64 id;
        qint64 planId;
        QString comment{};
        qint64 eventId = 0;
        qint64 lastModified = 0;
        QString material{};
        qint64 millisecondsUsed = 0;
        QString notificationUUID{};
        qint64 notifyEarlier = 0;
        qint64 notifyLater = 0;
        qint64 notifyLaterCount = 0;
        qint64 rate = 0;
        qint64 reminderId = 0;
        qint64 scheduleId = -1;
    };
    static PlanTask make(const MakeArgs& args);

    // A task is done exactly when its ScheduleId is 0; any other value is the pending alarm id
    // (-1: never scheduled).
    bool isDone() const { return scheduleId == 0; }
    // The comment with every tag and character entity replaced by one space.
    QString commentText() const;

    static PlanTask fromJson(const nlohmann::ordered_json& map);
    nlohmann::ordered_json toData() const;
    // Lenient: missing or mistyped elements give 0 or ""; an Id of 0 is rejected.
    static std::optional<PlanTask> fromData(const nlohmann::ordered_json& array);

    bool operator==(const PlanTask&) const = default;
};

} // namespace orbit
