/*
 * Builds plan task rows, converts them through the recordio templates and gives the comment as
 * plain text. Whether a task is done is not a column of its own but is read from scheduleId, so
 * code that fills or changes that field also changes the task's state.
 */
#include "core/db/records/PlanTask.h"

#include "core/db/records/Plan.h"
#include "core/db/records/RecordIo.h"

namespace orbit {

const std::vector<Column<PlanTask>>& PlanTask::columns() {
    static const std::vector<Column<PlanTask>> list{
        {"Id", &PlanTask::id},
        {"PlanId", &PlanTask::planId},
        {"DateTime", &PlanTask::dateTime},
        {"Comment", &PlanTask::comment},
        {"Material", &PlanTask::material},
        {"ScheduleId", &PlanTask::scheduleId},
        {"EventId", &PlanTask::eventId},
        {"ReminderId", &PlanTask::reminderId},
        {"NotificationUUID", &PlanTask::notificationUUID},
        {"NotifyEarlier", &PlanTask::notifyEarlier},
        {"NotifyLater", &PlanTask::notifyLater},
        {"NotifyLaterCount", &PlanTask::notifyLaterCount},
        {"Rate", &PlanTask::rate},
        {"MillisecondsUsed", &PlanTask::millisecondsUsed},
        {"LastModified", &PlanTask::lastModified},
    };
    return list;
}

// An unset scheduleId becomes -1, so the new task is open; a plain PlanTask has 0 there and counts
// as done. MakeArgs starts with dateTime, not id, and both are qint64, so swapped positional
// values would compile.
PlanTask PlanTask::make(const MakeArgs& a) {
    PlanTask t;
    t.id = a.id;
    t.planId = a.planId;
    t.dateTime = a.dateTime;
    t.comment = a.comment;
    t.material = a.material;
    t.scheduleId = a.scheduleId;
    t.eventId = a.eventId;
    t.reminderId = a.reminderId;
    t.notificationUUID = a.notificationUUID;
    t.notifyEarlier = a.notifyEarlier;
    t.notifyLater = a.notifyLater;
    t.notifyLaterCount = a.notifyLaterCount;
    t.rate = a.rate;
    t.millisecondsUsed = a.millisecondsUsed;
    t.lastModified = a.lastModified;
    return t;
}

QString PlanTask::commentText() const {
    // Uses the plan's stripping rule, so descriptions and comments come out alike; the stored
    // comment keeps its markup.
    return Plan::stripMarkup(comment);
}

PlanTask PlanTask::fromJson(const nlohmann::ordered_json& map) {
    return recordio::fromJson<PlanTask>(map);
}

nlohmann::ordered_json PlanTask::toData() const {
    return recordio::toData(*this);
}

std::optional<PlanTask> PlanTask::fromData(const nlohmann::ordered_json& array) {
    PlanTask r = recordio::fromDataLenient<PlanTask>(array);
    // Tests the task's own id only; a planId of 0 passes.
    if (r.id == 0)
        return std::nullopt;
    return r;
}

} // namespace orbit
