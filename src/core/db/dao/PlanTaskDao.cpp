/*
 * Reads the tasks of a plan, finds a task's plan, selects scheduled tasks by time and purges tasks
 * without a plan. ScheduleId 0 marks a task that the range query skips, and updateScheduleIdNT
 * writes that column on its own.
 */
#include "core/db/dao/PlanTaskDao.h"

#include "core/db/dao/PlanDao.h"

namespace orbit {

PlanTaskDao& AppDatabase::planTaskDao() {
    static PlanTaskDao dao;
    return dao;
}

std::vector<PlanTask> PlanTaskDao::getManyForPlan(qint64 planId) {
    // Tasks with the same DateTime come in no defined order, as there is no second sort key.
    auto stmt = conn().prepare("SELECT * FROM PlanTasks WHERE PlanId = ? ORDER BY DateTime ASC");
    stmt->bind(1, static_cast<int64_t>(planId));
    return readAll(*stmt);
}

LiveQueryPtr<std::vector<PlanTask>> PlanTaskDao::watchForPlan(qint64 planId) {
    return makeLiveQuery<std::vector<PlanTask>>({QStringLiteral("PlanTasks")},
                                                [this, planId] { return getManyForPlan(planId); });
}

// Takes two lookups, first the task and then the plan named by its planId, and is empty if the
// task does not exist.
std::optional<Plan> PlanTaskDao::getParent(qint64 taskId) {
    const auto task = getOne(taskId);
    if (!task)
        return std::nullopt;
    return AppDatabase::instance().planDao().getOne(task->planId);
}

qint64 PlanTaskDao::countTasksByDateTimePerPlan(qint64 dateTime, qint64 planId) {
    auto stmt = conn().prepare("SELECT COUNT(*) FROM PlanTasks WHERE PlanId = ? AND DateTime = ?");
    // The placeholders run in the opposite order to the parameters: the plan comes first, then the
    // time.
    stmt->bind(1, static_cast<int64_t>(planId));
    stmt->bind(2, static_cast<int64_t>(dateTime));
    stmt->executeStep();
    return stmt->getColumn(0).getInt64();
}

std::vector<PlanTask> PlanTaskDao::getActiveInRange(qint64 from, qint64 to) {
    // The range is half-open: a task exactly at to is left to the range that starts there.
    auto stmt = conn().prepare("SELECT * FROM PlanTasks WHERE ScheduleId <> 0 AND DateTime >= ? AND DateTime < ?");
    stmt->bind(1, static_cast<int64_t>(from));
    stmt->bind(2, static_cast<int64_t>(to));
    return readAll(*stmt);
}

int PlanTaskDao::purgeOrphans() {
    return purgeIds("SELECT PlanTasks.Id FROM PlanTasks LEFT OUTER JOIN Plans ON PlanTasks.PlanId = Plans.Id "
                    "WHERE Plans.Id IS NULL");
}

bool PlanTaskDao::updateScheduleIdNT(qint64 taskId, qint64 scheduleId) {
    Connection& c = conn();
    // Sets ScheduleId and no other column, so the statement leaves the task's modification time as
    // it was.
    auto stmt = c.prepare("UPDATE PlanTasks SET ScheduleId = ? WHERE Id = ?");
    stmt->bind(1, static_cast<int64_t>(scheduleId));
    stmt->bind(2, static_cast<int64_t>(taskId));
    stmt->exec();
    // SQLite counts matched rows even when the value stays the same, so false means that no task
    // has this id.
    return c.changes() > 0;
}

} // namespace orbit
