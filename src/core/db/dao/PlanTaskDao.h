#pragma once

#include "core/db/LiveQuery.h"
#include "core/db/dao/SyncDao.h"
#include "core/db/records/Plan.h"
#include "core/db/records/PlanTask.h"

#include <optional>
#include <vector>

namespace orbit {

class PlanTaskDao : public SyncDao<PlanTask> {
public:
    // The plan's tasks by DateTime; re-emitted on each change of PlanTasks.
    LiveQueryPtr<std::vector<PlanTask>> watchForPlan(qint64 planId);
    std::vector<PlanTask> getManyForPlan(qint64 planId);
    // The plan owning the task, or none when the task or its plan is missing.
    std::optional<Plan> getParent(qint64 taskId);
    // Tasks of that plan due at exactly `dateTime` (ms).
    qint64 countTasksByDateTimePerPlan(qint64 dateTime, qint64 planId);
    // Tasks not done with from <= DateTime < to; unordered.
    std::vector<PlanTask> getActiveInRange(qint64 from, qint64 to);
    // Deletes, without deletion records, the tasks whose plan is gone; returns how many it found.
    int purgeOrphans();
    // Stores a new alarm id on the task without touching LastModified or any other column: the
    // reminder scheduler re-arms tasks without making them look changed to the push.
    bool updateScheduleIdNT(qint64 taskId, qint64 scheduleId);
};

} // namespace orbit
