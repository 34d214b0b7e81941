/*
 * Builds plans and tasks under ids the caller picks, which must be unused in their table, and
 * inserts them through stored().
 */
#include "support/PlanRecords.h"

#include "support/StoredRecord.h"

namespace orbit::test {

Plan addPlan(qint64 id, const QString& title) {
    return stored(Plan::make({.id = id, .nextEventDateTime = 0, .title = title}));
}

PlanTask addTask(qint64 id, qint64 planId, qint64 dateTime, qint64 scheduleId) {
    return stored(PlanTask::make({.dateTime = dateTime, .id = id, .planId = planId, .scheduleId = scheduleId}));
}

} // namespace orbit::test
