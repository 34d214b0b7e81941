/*
 * Runs the service's operations on tasks and plans and checks that the plan's summary fields and
 * the reminders stay in line with the task rows. The fixture builds one plan with three pending
 * tasks; the operations address tasks and plans by id and report what happened as an Outcome. A
 * table of step sequences covers checking, deleting and rescheduling, each run on a new fixture
 * and judged by the state at its end. The other tests cover adding, rating, time used, texts and
 * plans that are gone.
 */
#include "core/plan/PlanTaskService.h"

#include "core/base/FakeClock.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/plan/PlanModel.h"
#include "support/TestHome.h"

#include <functional>

#include <gtest/gtest.h>

using namespace orbit;
using Outcome = PlanTaskService::Outcome;

namespace {

QDateTime local(int d, int h) {
    return QDateTime(QDate(2024, 3, d), QTime(h, 0));
}

class PlanTaskServiceTest : public ::testing::Test {
protected:
    test::TestHome home;
    // By this clock the due dates of March 2024 are long past, and pending tasks get their
    // reminders all the same.
    ScopedFakeClock clock{4102444800000};
    AppDatabase& db = AppDatabase::instance();
    PlanModel::Handle model = PlanModel::fresh();

    // A custom plan with three pending, armed tasks due on the 4th, 5th and 6th at 9:00.
    qint64 planId = 0;
    // Filled in the order the DAO returns the tasks, which the cases rely on: index 0 is the 4th,
    // 1 the 5th and 2 the 6th.
    std::vector<qint64> taskIds;

    void SetUp() override {
        // The custom plan brings the task of the 4th with it; the service adds the other two.
        const qint64 row = model->createCustomPlan(local(4, 9), QStringLiteral("plan"));
        planId = db.connection().queryInt("SELECT Id FROM Plans WHERE rowid = " + std::to_string(row));
        for (int day : {5, 6})
            ASSERT_EQ(PlanTaskService::addTask(planId, local(day, 9)), Outcome::changed);
        for (const PlanTask& task : db.planTaskDao().getManyForPlan(planId))
            taskIds.push_back(task.id);
        ASSERT_EQ(taskIds.size(), 3u);
    }

    // Read anew on each call, so a test sees the state after the latest operation. The row must
    // still exist.
    Plan plan() { return *db.planDao().getOne(planId); }
    PlanTask task(int index) { return *db.planTaskDao().getOne(taskIds[std::size_t(index)]); }
    // Counts the entries of the whole database, which equals this plan's reminders only while no
    // other plan has any.
    qint64 armed() { return db.todoEntryDao().count(); }
};

// One step of a case: the operation and the outcome it must give.
struct Step {
    // Gets the ids when it runs, because the cases are built before a fixture has created its
    // tasks.
    std::function<Outcome(const std::vector<qint64>& taskIds)> run;
    Outcome outcome;
};

// The numbers are the expected state after the last step: done and total as stored in the plan,
// and armed as the count of reminder entries.
struct TaskCase {
    const char* name;
    std::vector<Step> steps;
    qint64 done;
    qint64 total;
    int nextDay; // day of March at 9:00 of the next event; 0: none
    qint64 armed;
};

Step check(int index, bool done, Outcome outcome = Outcome::changed) {
    // Captures by value, because the step runs after this function has returned.
    return {[=](const std::vector<qint64>& ids) { return PlanTaskService::setDone(ids[std::size_t(index)], done); },
            outcome};
}

Step remove(int index, Outcome outcome = Outcome::changed) {
    return {[=](const std::vector<qint64>& ids) { return PlanTaskService::deleteTask(ids[std::size_t(index)]); },
            outcome};
}

Step moveTo(int index, int day, int hour, Outcome outcome = Outcome::changed) {
    return {[=](const std::vector<qint64>& ids) {
                return PlanTaskService::reschedule(ids[std::size_t(index)], local(day, hour));
            },
            outcome};
}

class TaskOperations : public PlanTaskServiceTest, public ::testing::WithParamInterface<TaskCase> {};

} // namespace

TEST_P(TaskOperations, keepThePlanInStepWithItsTasks) {
    const TaskCase& c = GetParam();
    for (const Step& step : c.steps)
        EXPECT_EQ(step.run(taskIds), step.outcome);
    const Plan p = plan();
    EXPECT_EQ(p.entryDoneNumber, c.done);
    EXPECT_EQ(p.entryTotalNumber, c.total);
    EXPECT_EQ(p.nextEventDateTime, c.nextDay == 0 ? 0 : local(c.nextDay, 9).toMSecsSinceEpoch());
    EXPECT_EQ(armed(), c.armed);
    // Every pending task has exactly its reminder at its own time; a done one has none.
    for (const PlanTask& t : db.planTaskDao().getManyForPlan(planId)) {
        // Searched by task id and not by alarm id, so a reminder left over under an old alarm
        // would show up as well.
        const auto entries = db.todoEntryDao().getForEntry(TodoEntry::kPlanTask, t.id);
        if (t.isDone()) {
            EXPECT_TRUE(entries.empty()) << t.id;
        } else {
            ASSERT_EQ(entries.size(), 1u) << t.id;
            EXPECT_EQ(entries[0].alarmId, t.scheduleId);
            EXPECT_EQ(entries[0].remindTime, t.dateTime);
        }
    }
}

// The next event is the earliest pending task. Checking the 4th moves it to the 5th and leaves 2
// reminders; checking the 6th leaves it on the 4th. In deleteDownToOne the third removal is
// refused, because a plan keeps at least one task, so total stays 1 and the next event is the 6th.
// Moving a done task to the 8th keeps it done and adds no reminder. A move onto another task's
// time is rejected, while a move to its own time is merely unchanged.
INSTANTIATE_TEST_SUITE_P(
    PlanTaskService, TaskOperations,
    ::testing::Values(TaskCase{"nothing", {}, 0, 3, 4, 3}, TaskCase{"checkFirst", {check(0, true)}, 1, 3, 5, 2},
                      TaskCase{"checkLast", {check(2, true)}, 1, 3, 4, 2},
                      TaskCase{"checkAll", {check(0, true), check(1, true), check(2, true)}, 3, 3, 0, 0},
                      TaskCase{"doubleCheck", {check(0, true), check(0, true, Outcome::unchanged)}, 1, 3, 5, 2},
                      TaskCase{"checkThenUncheck", {check(0, true), check(0, false)}, 0, 3, 4, 3},
                      TaskCase{"uncheckPending", {check(1, false, Outcome::unchanged)}, 0, 3, 4, 3},
                      TaskCase{"deleteNextEvent", {remove(0)}, 0, 2, 5, 2},
                      TaskCase{"deleteDone", {check(0, true), remove(0)}, 0, 2, 5, 2},
                      TaskCase{"deleteDownToOne", {remove(0), remove(1), remove(2, Outcome::refused)}, 0, 1, 6, 1},
                      TaskCase{"rescheduleFirstLast", {moveTo(0, 7, 9)}, 0, 3, 5, 3},
                      TaskCase{"rescheduleEarlier", {moveTo(2, 3, 9)}, 0, 3, 3, 3},
                      TaskCase{"rescheduleDoneStaysDone", {check(0, true), moveTo(0, 8, 9)}, 1, 3, 5, 2},
                      TaskCase{"rescheduleOntoAnother", {moveTo(0, 5, 9, Outcome::duplicateTime)}, 0, 3, 4, 3},
                      TaskCase{"rescheduleToItsOwnTime", {moveTo(0, 4, 9, Outcome::unchanged)}, 0, 3, 4, 3}),
    [](const ::testing::TestParamInfo<TaskCase>& info) { return std::string(info.param.name); });

TEST_F(PlanTaskServiceTest, addingKeepsTimesUniqueAndMovesTheNextEvent) {
    EXPECT_EQ(PlanTaskService::addTask(planId, local(5, 9)), Outcome::duplicateTime);
    EXPECT_EQ(plan().entryTotalNumber, 3);
    qint64 newId = 0;
    // Earlier than the next event, in the past even: it becomes the next event.
    EXPECT_EQ(PlanTaskService::addTask(planId, local(1, 9), &newId), Outcome::changed);
    EXPECT_EQ(plan().entryTotalNumber, 4);
    EXPECT_EQ(plan().nextEventDateTime, local(1, 9).toMSecsSinceEpoch());
    EXPECT_GT(db.planTaskDao().getOne(newId)->scheduleId, 0);
    // A plan id that matches no row is reported as missing.
    EXPECT_EQ(PlanTaskService::addTask(planId + 999, local(9, 9)), Outcome::missing);
}

TEST_F(PlanTaskServiceTest, ratesAverageOverRatedTasks) {
    EXPECT_EQ(PlanTaskService::setRate(taskIds[0], 3), Outcome::changed);
    // 0 means not rated, which this task is already. Such tasks are left out of the average:
    // counted in, (3 + 0 + 4) / 3 would give 2 below.
    EXPECT_EQ(PlanTaskService::setRate(taskIds[1], 0), Outcome::unchanged);
    EXPECT_EQ(PlanTaskService::setRate(taskIds[2], 4), Outcome::changed);
    EXPECT_EQ(plan().averageRate, 3); // (3 + 4) / 2, truncated
    EXPECT_EQ(PlanTaskService::setRate(taskIds[0], 0), Outcome::changed);
    EXPECT_EQ(PlanTaskService::setRate(taskIds[2], 0), Outcome::changed);
    EXPECT_EQ(plan().averageRate, 0);
    EXPECT_EQ(PlanTaskService::setRate(taskIds[2], 6), Outcome::refused);
}

TEST_F(PlanTaskServiceTest, timeUsedSumsToWholeMinutes) {
    EXPECT_EQ(PlanTaskService::setTimeUsed(taskIds[0], 90000), Outcome::changed);
    EXPECT_EQ(PlanTaskService::setTimeUsed(taskIds[1], 45000), Outcome::changed);
    // The milliseconds are summed before the cut to minutes. Cutting each task first would give 1
    // + 0 = 1.
    EXPECT_EQ(plan().timeConsumed, 2); // 135 000 ms
    EXPECT_EQ(task(0).millisecondsUsed, 90000);
    EXPECT_EQ(PlanTaskService::setTimeUsed(taskIds[0], 90000), Outcome::unchanged);
}

// Nothing is written for a change that changes nothing: a fresh stamp would beat an edit from another
// device that has not been pulled yet.
TEST_F(PlanTaskServiceTest, unchangedValuesKeepTheirStamps) {
    ASSERT_EQ(PlanTaskService::setComment(taskIds[0], QStringLiteral("read <b>ch. 1</b>")), Outcome::changed);
    ASSERT_EQ(PlanTaskService::setPlanDescription(planId, QStringLiteral("notes")), Outcome::changed);
    const qint64 taskStamp = task(0).lastModified;
    const qint64 planStamp = plan().lastModified;
    // Without this step a needless write could carry the same stamp and go unnoticed.
    clock->advance(5000);
    // The new text is compared with the plain form of the stored comment, so handing back what
    // commentText returns leaves the markup in place.
    EXPECT_EQ(PlanTaskService::setComment(taskIds[0], task(0).commentText()), Outcome::unchanged);
    EXPECT_EQ(PlanTaskService::setPlanTitle(planId, QStringLiteral("plan")), Outcome::unchanged);
    EXPECT_EQ(PlanTaskService::setPlanDescription(planId, QStringLiteral("notes")), Outcome::unchanged);
    EXPECT_EQ(PlanTaskService::setPlanCategory(planId, 1), Outcome::unchanged);
    EXPECT_EQ(task(0).lastModified, taskStamp);
    EXPECT_EQ(plan().lastModified, planStamp);
}

TEST_F(PlanTaskServiceTest, titlesOfSpacesAreRefusedAndMarkupIsReplaced) {
    EXPECT_EQ(PlanTaskService::setPlanTitle(planId, QString()), Outcome::refused);
    EXPECT_EQ(PlanTaskService::setPlanTitle(planId, QStringLiteral("   ")), Outcome::refused);
    EXPECT_EQ(plan().title, QStringLiteral("plan"));
    EXPECT_EQ(PlanTaskService::setPlanTitle(planId, QStringLiteral(" Spanish ")), Outcome::changed);
    EXPECT_EQ(plan().title, QStringLiteral(" Spanish ")); // stored as typed

    // Written through the DAO to get markup into the description; the service call below replaces
    // it entirely.
    Plan p = plan();
    p.description = QStringLiteral("<p>old</p>");
    db.planDao().replaceOne(p);
    EXPECT_EQ(PlanTaskService::setPlanDescription(planId, QStringLiteral("new text")), Outcome::changed);
    EXPECT_EQ(plan().description, QStringLiteral("new text"));
}

// Every operation works on the plan that owns the task, whatever plan a screen has open.
TEST_F(PlanTaskServiceTest, operationsChangeTheOwningPlanOnly) {
    const qint64 otherRow = model->createCustomPlan(local(10, 9), QStringLiteral("other"));
    const qint64 otherId = db.connection().queryInt("SELECT Id FROM Plans WHERE rowid = " + std::to_string(otherRow));
    // Kept to compare the whole record, so a changed field of the other plan shows even if its
    // counters still match.
    const Plan before = *db.planDao().getOne(otherId);
    EXPECT_EQ(PlanTaskService::setDone(taskIds[0], true), Outcome::changed);
    EXPECT_EQ(PlanTaskService::setRate(taskIds[1], 5), Outcome::changed);
    EXPECT_EQ(*db.planDao().getOne(otherId), before);
    EXPECT_EQ(plan().entryDoneNumber, 1);
    EXPECT_EQ(plan().averageRate, 5);
}

TEST_F(PlanTaskServiceTest, aTaskOfAPlanThatIsGoneChangesNothing) {
    std::vector<Plan> list{plan()};
    // Deleting the plan takes its tasks along, so the ids saved in SetUp no longer lead to a row.
    model->deletePlanAt(list, 0);
    EXPECT_EQ(PlanTaskService::setDone(taskIds[0], true), Outcome::missing);
    EXPECT_EQ(PlanTaskService::setRate(taskIds[0], 2), Outcome::missing);
    EXPECT_EQ(PlanTaskService::setPlanTitle(planId, QStringLiteral("x")), Outcome::missing);
}
