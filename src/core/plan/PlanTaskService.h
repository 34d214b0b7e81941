#pragma once

#include "core/db/records/Plan.h"
#include "core/db/records/PlanTask.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace orbit {

struct UndoAction;

// Every change to a plan's tasks or to a plan's own texts, for the plan screens, the editor sheet, the
// calendar and the command line alike. Each operation reads the task and the plan that owns it (the plan
// of task.planId, never one a screen has open) afresh by id, applies the change and keeps the plan's
// totals, next event, average rate and time used in step, all in one transaction with the task's
// reminder. A change that changes nothing writes nothing: a fresh stamp on an unchanged record would
// beat an edit another device has not pushed yet. UI thread; database failures throw.
class PlanTaskService {
public:
    enum class Outcome {
        changed,
        unchanged,
        // Another task of the plan is due at exactly that time.
        duplicateTime,
        // The task or its plan no longer exists.
        missing,
        // Not allowed: an empty title, deleting the last task of a plan, a rate outside 0–5.
        refused,
    };

    // A new pending task of the plan at `time` (seconds are the caller's), armed.
    static Outcome addTask(qint64 planId, const QDateTime& time, qint64* newTaskId = nullptr);
    // Marks the task done (its reminder cancelled) or not done (armed again, also for a past time).
    static Outcome setDone(qint64 taskId, bool done);
    // The last task of a plan is never deleted. Given `undo`, a deletion fills it with what takes it back.
    static Outcome deleteTask(qint64 taskId, UndoAction* undo = nullptr);
    // A done task keeps its done state and arms nothing; a pending one is armed for the new time.
    static Outcome reschedule(qint64 taskId, const QDateTime& time);
    static Outcome setRate(qint64 taskId, int rate);
    static Outcome setTimeUsed(qint64 taskId, qint64 milliseconds);
    // Stores the comment as plain text when it differs from what the task shows.
    static Outcome setComment(qint64 taskId, const QString& text);
    // A title of spaces is refused; otherwise stored as typed when it differs.
    static Outcome setPlanTitle(qint64 planId, const QString& title);
    // Stores the description as plain text when it differs from what the plan shows.
    static Outcome setPlanDescription(qint64 planId, const QString& text);
    static Outcome setPlanCategory(qint64 planId, qint64 categoryId);

    // The due time of the first pending task in due order, 0 when every task is done.
    static qint64 nextEventOf(const std::vector<PlanTask>& tasksInDueOrder);
    // The truncated mean of the non-zero rates, 0 when no task is rated.
    static qint64 averageRateOf(const std::vector<PlanTask>& tasks);
    // The tasks' time used in whole minutes, truncated.
    static qint64 timeConsumedOf(const std::vector<PlanTask>& tasks);
};

} // namespace orbit
