/*
 * Carries out edits to plans and their tasks and reports each result as an Outcome. Edits of an
 * existing task hand a lambda to changeTask(), which loads the task and its plan, lets the lambda
 * check and write the task, then rebuilds the plan's derived fields from the rows read back and
 * commits. addTask() walks the same path itself, since there is no task to load yet. The lambdas
 * move the done and total counts by one; the other derived fields are computed afresh. The setters
 * for a plan's title, description and category bypass this, as no derived field depends on those.
 */
#include "core/plan/PlanTaskService.h"

#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/db/records/TodoEntry.h"
#include "core/plan/PlanModel.h"
#include "core/reminder/AlarmManager.h"
#include "core/undo/UndoCapture.h"

#include <algorithm>
#include <optional>

namespace orbit {

namespace {

PlanDao& plans() {
    return AppDatabase::instance().planDao();
}

PlanTaskDao& tasks() {
    return AppDatabase::instance().planTaskDao();
}

// Files the reminder under the task's id at its current dateTime, so both must be set before the
// call; callers keep the returned alarm id in scheduleId.
qint64 arm(const PlanTask& task) {
    return AlarmManager::instance().setAlarm(task.id, TodoEntry::kPlanTask,
                                             QDateTime::fromMSecsSinceEpoch(task.dateTime));
}

void cancel(const PlanTask& task) {
    AlarmManager::instance().cancelAlarm(task.id, TodoEntry::kPlanTask);
}

// The derived fields of a plan recomputed from its tasks as they stand after a change; the counts are
// kept by the operations, within 0 and the total, so a repeated toggle cannot run them past it.
void recompute(Plan& plan, const std::vector<PlanTask>& planTasks) {
    // The total is raised to 0 first because it is the upper bound of the next clamp, and
    // std::clamp needs a lower bound no greater than the upper one. With 3 done of a total of 2,
    // the done count becomes 2.
    plan.entryTotalNumber = std::max<qint64>(plan.entryTotalNumber, 0);
    plan.entryDoneNumber = std::clamp<qint64>(plan.entryDoneNumber, 0, plan.entryTotalNumber);
    plan.nextEventDateTime = PlanTaskService::nextEventOf(planTasks);
    plan.averageRate = PlanTaskService::averageRateOf(planTasks);
    plan.timeConsumed = PlanTaskService::timeConsumedOf(planTasks);
}

void replaceIfChanged(Plan& plan, const Plan& before) {
    if (!(plan == before))
        plans().replaceOne(plan);
}

// Runs `change` on the stored task and its plan inside one transaction; the plan's derived fields are
// recomputed from the tasks as they are afterwards.
template <class Change> PlanTaskService::Outcome changeTask(qint64 taskId, Change change) {
    // The early returns below leave before commit(), so only an outcome of changed gets that far.
    Transaction transaction;
    std::optional<PlanTask> task = tasks().getOne(taskId);
    if (!task)
        return PlanTaskService::Outcome::missing;
    std::optional<Plan> plan = plans().getOne(task->planId);
    if (!plan)
        return PlanTaskService::Outcome::missing;
    // The copy is taken before the callback runs, because the callback may already alter the
    // counts.
    const Plan before = *plan;
    const PlanTaskService::Outcome outcome = change(*task, *plan);
    if (outcome != PlanTaskService::Outcome::changed)
        return outcome;
    // Reads the tasks back from the database, so the callback must have written or deleted its row
    // by now; a change left only in the task object would not reach the plan's fields.
    recompute(*plan, tasks().getManyForPlan(plan->id));
    replaceIfChanged(*plan, before);
    transaction.commit();
    return outcome;
}

} // namespace

// Returns the first pending task it meets, not the smallest time, so the result depends on the
// input order. With 100 done, then 200 and 300 pending, it gives 200.
qint64 PlanTaskService::nextEventOf(const std::vector<PlanTask>& tasksInDueOrder) {
    for (const PlanTask& task : tasksInDueOrder)
        if (!task.isDone())
            return task.dateTime;
    return 0;
}

qint64 PlanTaskService::averageRateOf(const std::vector<PlanTask>& planTasks) {
    qint64 sum = 0;
    qint64 rated = 0;
    for (const PlanTask& task : planTasks) {
        // A rate of 0 means unrated and counts neither in the sum nor in the divisor: rates 4, 0
        // and 5 give 9 / 2 = 4.
        if (task.rate != 0) {
            sum += task.rate;
            ++rated;
        }
    }
    return rated == 0 ? 0 : sum / rated;
}

qint64 PlanTaskService::timeConsumedOf(const std::vector<PlanTask>& planTasks) {
    qint64 total = 0;
    for (const PlanTask& task : planTasks)
        total += task.millisecondsUsed;
    // Divides once, after summing, so that part minutes add up: two tasks of 90000 ms give 3
    // minutes, where rounding each one down would give 2.
    return total / 60000;
}

PlanTaskService::Outcome PlanTaskService::addTask(qint64 planId, const QDateTime& time, qint64* newTaskId) {
    Transaction transaction;
    std::optional<Plan> plan = plans().getOne(planId);
    if (!plan)
        return Outcome::missing;
    const qint64 due = time.toMSecsSinceEpoch();
    if (tasks().countTasksByDateTimePerPlan(due, planId) != 0)
        return Outcome::duplicateTime;
    const Plan before = *plan;
    PlanTask task = PlanTask::make({.dateTime = due, .id = PlanModel::genNewId(), .planId = planId});
    // Arming comes before the insert so that the row is written once, with its alarm id already in
    // it. This works because the task's id is generated here and not by the database.
    task.scheduleId = arm(task);
    tasks().insertOne(task);
    // Lifts a negative stored total to 0 before adding, so -1 becomes 1 and the new task is
    // counted.
    plan->entryTotalNumber = std::max<qint64>(plan->entryTotalNumber, 0) + 1;
    recompute(*plan, tasks().getManyForPlan(planId));
    replaceIfChanged(*plan, before);
    transaction.commit();
    // Filled only after the commit; on any other outcome the caller's variable keeps its old
    // value.
    if (newTaskId)
        *newTaskId = task.id;
    return Outcome::changed;
}

PlanTaskService::Outcome PlanTaskService::setDone(qint64 taskId, bool done) {
    return changeTask(taskId, [done](PlanTask& task, Plan& plan) {
        // Also protects the count: marking a done task done again stops here, before
        // entryDoneNumber moves a second time.
        if (task.isDone() == done)
            return Outcome::unchanged;
        if (done) {
            cancel(task);
            task.scheduleId = 0;
            task.eventId = 0;
            task.reminderId = 0;
            task.notificationUUID.clear();
            plan.entryDoneNumber += 1;
        } else {
            task.scheduleId = arm(task);
            plan.entryDoneNumber -= 1;
        }
        tasks().replaceOne(task);
        return Outcome::changed;
    });
}

PlanTaskService::Outcome PlanTaskService::deleteTask(qint64 taskId, UndoAction* undo) {
    UndoCapture capture(undo, UndoAction::Kind::taskDeleted);
    const Outcome outcome = changeTask(taskId, [](PlanTask& task, Plan& plan) {
        // Counts the stored rows rather than trusting entryTotalNumber, which is a kept count and
        // could differ from them.
        if (tasks().getManyForPlan(plan.id).size() <= 1)
            return Outcome::refused;
        cancel(task);
        // A done task leaves both counts: 2 done of 3 becomes 1 of 2. A pending one lowers only
        // the total, giving 2 of 2.
        if (task.isDone())
            plan.entryDoneNumber -= 1;
        plan.entryTotalNumber -= 1;
        tasks().deleteOne(task);
        return Outcome::changed;
    });
    // The capture is opened before the task is touched and finished only once changeTask() has
    // committed; a refused or missing task leaves it unfinished.
    if (outcome == Outcome::changed)
        capture.finish();
    return outcome;
}

PlanTaskService::Outcome PlanTaskService::reschedule(qint64 taskId, const QDateTime& time) {
    const qint64 due = time.toMSecsSinceEpoch();
    return changeTask(taskId, [due](PlanTask& task, Plan&) {
        // Must come before the duplicate check: the task's own row is due at this time and would
        // be counted as a clash with itself.
        if (task.dateTime == due)
            return Outcome::unchanged;
        if (tasks().countTasksByDateTimePerPlan(due, task.planId) != 0)
            return Outcome::duplicateTime;
        task.dateTime = due;
        if (!task.isDone()) {
            // Cancel first, then arm: cancelling removes every pending entry of the task, so in
            // the reverse order it would take the new reminder too. arm() reads dateTime, which is
            // why that is set above.
            cancel(task);
            task.scheduleId = arm(task);
        }
        tasks().replaceOne(task);
        return Outcome::changed;
    });
}

PlanTaskService::Outcome PlanTaskService::setRate(qint64 taskId, int rate) {
    // 0 is accepted and takes the rating back, which drops the task out of the plan's average.
    if (rate < 0 || rate > 5)
        return Outcome::refused;
    return changeTask(taskId, [rate](PlanTask& task, Plan&) {
        if (task.rate == rate)
            return Outcome::unchanged;
        task.rate = rate;
        tasks().replaceOne(task);
        return Outcome::changed;
    });
}

PlanTaskService::Outcome PlanTaskService::setTimeUsed(qint64 taskId, qint64 milliseconds) {
    if (milliseconds < 0)
        return Outcome::refused;
    return changeTask(taskId, [milliseconds](PlanTask& task, Plan&) {
        if (task.millisecondsUsed == milliseconds)
            return Outcome::unchanged;
        task.millisecondsUsed = milliseconds;
        tasks().replaceOne(task);
        return Outcome::changed;
    });
}

PlanTaskService::Outcome PlanTaskService::setComment(qint64 taskId, const QString& text) {
    // Capturing the text by reference is enough because changeTask() runs the callback before it
    // returns.
    return changeTask(taskId, [&text](PlanTask& task, Plan&) {
        if (task.commentText() == text)
            return Outcome::unchanged;
        task.comment = text;
        tasks().replaceOne(task);
        return Outcome::changed;
    });
}

PlanTaskService::Outcome PlanTaskService::setPlanTitle(qint64 planId, const QString& title) {
    // Trimming serves only this test; a title with spaces around it is compared and stored with
    // them.
    if (title.trimmed().isEmpty())
        return Outcome::refused;
    std::optional<Plan> plan = plans().getOne(planId);
    if (!plan)
        return Outcome::missing;
    if (plan->title == title)
        return Outcome::unchanged;
    plan->title = title;
    plans().replaceOne(*plan);
    return Outcome::changed;
}

PlanTaskService::Outcome PlanTaskService::setPlanDescription(qint64 planId, const QString& text) {
    std::optional<Plan> plan = plans().getOne(planId);
    if (!plan)
        return Outcome::missing;
    if (plan->descriptionText() == text)
        return Outcome::unchanged;
    plan->description = text;
    plans().replaceOne(*plan);
    return Outcome::changed;
}

PlanTaskService::Outcome PlanTaskService::setPlanCategory(qint64 planId, qint64 categoryId) {
    std::optional<Plan> plan = plans().getOne(planId);
    if (!plan)
        return Outcome::missing;
    if (plan->category == categoryId)
        return Outcome::unchanged;
    plan->category = categoryId;
    plans().replaceOne(*plan);
    return Outcome::changed;
}

} // namespace orbit
