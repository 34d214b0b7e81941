#pragma once

#include "core/db/records/Plan.h"
#include "core/db/records/PlanTask.h"

namespace orbit::test {

// Plans and tasks added to the open database (LastModified stamped as by the program), returned as stored. What a
// test does not name keeps the factories' values; other shapes: stored(Plan::make({...})) (StoredRecord.h).

// A plan called `title` without tasks, its next event at 0.
Plan addPlan(qint64 id, const QString& title);
// A task of planId due at dateTime. scheduleId -1 is an open task without an alarm, 0 a done one.
PlanTask addTask(qint64 id, qint64 planId, qint64 dateTime, qint64 scheduleId = -1);

} // namespace orbit::test
