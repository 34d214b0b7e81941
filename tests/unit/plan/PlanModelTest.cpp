/*
 * Creates, copies, filters and deletes plans through the model, then checks both the model's own
 * state and the rows left in the database. Creating a plan writes a plan row, its task rows and
 * one reminder entry per task, so several checks read the three DAOs side by side. Selection,
 * status filter and category filter live in the model and affect one another, which is why the
 * tests change them in a fixed order and count the changed signals.
 */
#include "core/plan/PlanModel.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/PlanCategoryDao.h"
#include "core/db/dao/PlanDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "support/PlanRecords.h"
#include "support/TestHome.h"

#include <set>

#include <gtest/gtest.h>

using namespace orbit;

namespace {

// Built without naming a time zone, so the value is in the local zone of the process.
QDateTime local(int y, int m, int d, int h, int min) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

class PlanModelTest : public ::testing::Test {
protected:
    test::TestHome home;
    // Later than any clock other tests use, so genNewId hands out the clock's time.
    ScopedFakeClock clock{4102444800000};
    AppDatabase& db = AppDatabase::instance();
    // The handle keeps the model alive; the reference below is valid only as long as the handle
    // holds it.
    PlanModel::Handle handle = PlanModel::fresh();
    PlanModel& model = *handle;

    std::vector<QDateTime> dueTimes(qint64 planId) {
        std::vector<QDateTime> out;
        for (const auto& t : db.planTaskDao().getManyForPlan(planId))
            out.push_back(QDateTime::fromMSecsSinceEpoch(t.dateTime));
        return out;
    }
    // The model's create methods return a rowid and not a value of the Id column, so the plan's id
    // is looked up here before the DAOs can be asked for it.
    qint64 planIdOfRow(qint64 rowId) {
        return db.connection().queryInt("SELECT Id FROM Plans WHERE rowid = " + std::to_string(rowId));
    }
};

} // namespace

TEST_F(PlanModelTest, classicScheduleHasSixTasksAtTheExactDueTimes) {
    const qint64 row = model.createEbbinghausPlan(true, local(2024, 1, 10, 9, 0), "classic");
    const qint64 planId = planIdOfRow(row);
    const auto plan = db.planDao().getOne(planId);
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->entryTotalNumber, 6);
    EXPECT_EQ(plan->entryDoneNumber, 0);
    EXPECT_EQ(plan->nextEventDateTime, local(2024, 1, 10, 9, 0).toMSecsSinceEpoch());
    EXPECT_EQ(plan->category, 1);
    EXPECT_EQ(plan->notifyEnabled, 1);
    EXPECT_EQ(plan->title, "classic");
    // The tasks fall 0, 1, 3, 7, 14 and 29 days after the start, each at 9:00; 10 January plus 29
    // days is 8 February.
    const std::vector<QDateTime> expected{local(2024, 1, 10, 9, 0), local(2024, 1, 11, 9, 0), local(2024, 1, 13, 9, 0),
                                          local(2024, 1, 17, 9, 0), local(2024, 1, 24, 9, 0), local(2024, 2, 8, 9, 0)};
    EXPECT_EQ(dueTimes(planId), expected);
}

TEST_F(PlanModelTest, extendedScheduleAddsFixedDurations) {
    // Started before the spring change: the later tasks keep their fixed offsets, so their local clock
    // time moves one hour forward.
    const QDateTime start = local(2024, 3, 20, 9, 0);
    const qint64 planId = planIdOfRow(model.createEbbinghausPlan(false, start, "extended"));
    const auto tasks = db.planTaskDao().getManyForPlan(planId);
    ASSERT_EQ(tasks.size(), 12u);
    const qint64 minute = 60000, hour = 60 * minute, day = 24 * hour;
    // Each offset is the running sum of the gaps between tasks: 5 minutes, 30 minutes, 12 hours,
    // then 1, 2, 4, 7, 15, 30, 90 and 180 days. The fifth task, for example, lies 1 day, 12 hours
    // and 35 minutes after the start.
    const qint64 offsets[] = {0,
                              5 * minute,
                              35 * minute,
                              12 * hour + 35 * minute,
                              day + 12 * hour + 35 * minute,
                              3 * day + 12 * hour + 35 * minute,
                              7 * day + 12 * hour + 35 * minute,
                              14 * day + 12 * hour + 35 * minute,
                              29 * day + 12 * hour + 35 * minute,
                              59 * day + 12 * hour + 35 * minute,
                              149 * day + 12 * hour + 35 * minute,
                              329 * day + 12 * hour + 35 * minute};
    for (std::size_t i = 0; i < tasks.size(); ++i)
        EXPECT_EQ(tasks[i].dateTime - start.toMSecsSinceEpoch(), offsets[i]) << i;
    // 29 days, 12 hours and 35 minutes after 20 March 9:00 would read 18 April 21:35 on an
    // unchanged clock; 22:35 includes the hour the clock moved forward. The expectation needs a
    // local zone whose spring change falls between those two dates.
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(tasks[8].dateTime), local(2024, 4, 18, 22, 35));
    EXPECT_EQ(db.planDao().getOne(planId)->entryTotalNumber, 12);
}

TEST_F(PlanModelTest, everyTaskGetsItsOwnAlarmAtItsDueTime) {
    const qint64 planId = planIdOfRow(model.createEbbinghausPlan(true, local(2024, 1, 10, 9, 0), "p"));
    const auto tasks = db.planTaskDao().getManyForPlan(planId);
    std::set<qint64> alarmIds;
    for (const auto& t : tasks) {
        EXPECT_GT(t.scheduleId, 0);
        // The set drops duplicates, so matching its size with the number of tasks below proves
        // that no two tasks share an alarm.
        alarmIds.insert(t.scheduleId);
        const auto entry = db.todoEntryDao().getOne(t.scheduleId, t.id, 1);
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->remindTime, t.dateTime);
    }
    EXPECT_EQ(alarmIds.size(), tasks.size());
    EXPECT_EQ(*alarmIds.begin(), 1); // a fresh installation starts at 1
    EXPECT_EQ(db.todoEntryDao().count(), 6);
}

// Ids come from the clock but do not repeat: when the clock has not moved past the last id, the
// next one is the last plus one. With the first plan at n, its task gets n + 1, the second plan n
// + 2 and that plan's task n + 3.
TEST_F(PlanModelTest, idsWithinOneMillisecondStayUnique) {
    const qint64 now = clock->nowMs();
    const qint64 first = planIdOfRow(model.createCustomPlan(local(2024, 1, 10, 9, 0), "a"));
    const qint64 second = planIdOfRow(model.createCustomPlan(local(2024, 1, 10, 9, 0), "b"));
    EXPECT_GE(first, now);
    EXPECT_EQ(db.planTaskDao().getManyForPlan(first).front().id, first + 1);
    EXPECT_EQ(second, first + 2);
    EXPECT_EQ(db.planTaskDao().getManyForPlan(second).front().id, second + 1);
    // The step must be larger than the lead the counter has gained, or genNewId would go on
    // counting instead of returning the clock's time.
    clock->advance(10000000);
    EXPECT_EQ(PlanModel::genNewId(), clock->nowMs()); // the clock overtook the counter again
}

TEST_F(PlanModelTest, customPlanHasOneArmedTask) {
    int changed = 0;
    QObject::connect(&model, &PlanModel::changed, [&] { ++changed; });
    const QDateTime start = local(2024, 5, 1, 8, 30);
    const qint64 planId = planIdOfRow(model.createCustomPlan(start, "custom"));
    const auto tasks = db.planTaskDao().getManyForPlan(planId);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].dateTime, start.toMSecsSinceEpoch());
    EXPECT_EQ(tasks[0].comment, "");
    EXPECT_GT(tasks[0].scheduleId, 0);
    const auto plan = db.planDao().getOne(planId);
    EXPECT_EQ(plan->entryTotalNumber, 1);
    EXPECT_EQ(plan->customOrder, 0);
    EXPECT_EQ(model.selectedPlanId(), planId);
    // Creating writes a plan, a task and a reminder and also selects the plan, yet listeners hear
    // of it once.
    EXPECT_EQ(changed, 1);
}

TEST_F(PlanModelTest, filtersAndSelection) {
    int changed = 0;
    QObject::connect(&model, &PlanModel::changed, [&] { ++changed; });
    EXPECT_EQ(model.selectedPlanId(), PlanModel::kNoSelection);
    EXPECT_EQ(model.statusFilter(), 1);
    EXPECT_EQ(model.categoryFilter(), 0);

    std::vector<Plan> list{test::addPlan(10, "a"), test::addPlan(20, "b"), test::addPlan(30, "c")};
    const quint64 key0 = model.selectionKey();
    // The list has positions 0 to 2. An index outside is ignored without a signal, so the count
    // stays at 0.
    model.selectIndex(list, 3); // out of range
    model.selectIndex(list, -1);
    EXPECT_EQ(changed, 0);
    model.selectIndex(list, 2);
    EXPECT_EQ(model.selectedPlanId(), 30);
    const quint64 key1 = model.selectionKey();
    EXPECT_NE(key1, key0);
    model.selectPlan(30); // already selected
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(model.selectionKey(), key1);

    model.setPlanCategoryFilter(7);
    EXPECT_EQ(model.selectedPlanId(), 30); // the category keeps the selection
    model.setPlanCategoryFilter(7);
    // Two signals so far: one for the selection and one for the first category change. Setting 7
    // again is silent.
    EXPECT_EQ(changed, 2);

    model.setPlanStatusFilter(1); // unchanged
    EXPECT_EQ(changed, 2);
    // A status change drops the selection, and both changes together make one signal.
    model.setPlanStatusFilter(2);
    EXPECT_EQ(model.selectedPlanId(), PlanModel::kNoSelection);
    EXPECT_EQ(changed, 3);

    // After this the model reference must not be used, so the checks below go through a new
    // handle.
    handle.reset(); // the last holder lets go: the next model starts from the initial state
    const PlanModel::Handle fresh = PlanModel::current();
    EXPECT_EQ(fresh->statusFilter(), 1);
    EXPECT_EQ(fresh->categoryFilter(), 0);
    EXPECT_EQ(fresh->selectedPlanId(), PlanModel::kNoSelection);
}

// A new plan is opened by its id when the filters list it, and nothing is opened when they hide it
// (opening "the last position" would land on another plan under a filter or a custom order).
TEST_F(PlanModelTest, aNewPlanIsOpenedOnlyWhenListed) {
    Plan first = test::addPlan(5, "first"); // listed after the new ones only by order key
    // The order key of 100 sorts this plan behind new plans, whose key is 0. With 0 of 1 tasks
    // done it counts as working and passes the initial status filter, so a model that picked the
    // last position would select this plan instead of the new one.
    first.customOrder = 100;
    first.entryTotalNumber = 1;
    db.planDao().replaceOne(first);
    const qint64 id = planIdOfRow(model.createCustomPlan(local(2024, 1, 9, 9, 0), "new"));
    EXPECT_EQ(model.selectedPlanId(), id);

    model.setPlanStatusFilter(2); // completed: a new plan is working
    planIdOfRow(model.createCustomPlan(local(2024, 1, 9, 10, 0), "hidden"));
    EXPECT_EQ(model.selectedPlanId(), PlanModel::kNoSelection);

    model.setPlanStatusFilter(0);
    model.setPlanCategoryFilter(1);
    const qint64 shown = planIdOfRow(model.createCustomPlan(local(2024, 1, 9, 11, 0), "not categorized"));
    EXPECT_EQ(model.selectedPlanId(), shown);
}

TEST_F(PlanModelTest, categoryWritesTrimNamesAndResetTheirFilter) {
    // A name is trimmed before it is judged, so one made of spaces counts as empty and nothing is
    // stored.
    EXPECT_FALSE(model.addCategory(0xFF2196F3, "   "));
    EXPECT_TRUE(model.addCategory(0xFF2196F3, "  Maths "));
    const auto stored = db.planCategoryDao().getAll();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].name, "Maths");
    EXPECT_EQ(stored[0].iconTint, 0xFF2196F3);
    const qint64 id = stored[0].id;

    model.setPlanCategoryFilter(id);
    const qint64 stamp = db.planCategoryDao().getOne(id)->lastModified;
    clock->advance(1000);
    EXPECT_FALSE(model.editCategory(id, 0xFFF44336, " "));
    EXPECT_EQ(model.categoryFilter(), id); // refused: nothing changes
    EXPECT_TRUE(model.editCategory(id, 0xFF2196F3, "Maths"));
    EXPECT_EQ(db.planCategoryDao().getOne(id)->lastModified, stamp); // unchanged, not written
    // An accepted edit resets the filter even when nothing had to be written, while the refused
    // one above left it alone.
    EXPECT_EQ(model.categoryFilter(), 0);

    model.setPlanCategoryFilter(id);
    model.deleteCategory(id + 1); // another one: the filter stays
    EXPECT_EQ(model.categoryFilter(), id);
    model.deleteCategory(id);
    EXPECT_EQ(model.categoryFilter(), 0);
    EXPECT_FALSE(db.planCategoryDao().getOne(id).has_value());

    // A sync that takes the filtered category away resets the filter as well.
    model.setPlanCategoryFilter(77);
    // The list passed in stands for the categories that still exist: the filter holds while its id
    // is in it and falls back to 0 once it is not.
    model.categoriesUpdated({PlanCategory::makeFromArgb(1, 77, "x")});
    EXPECT_EQ(model.categoryFilter(), 77);
    model.categoriesUpdated({});
    EXPECT_EQ(model.categoryFilter(), 0);
    model.setPlanCategoryFilter(1); // the pseudo-category never goes
    model.categoriesUpdated({});
    EXPECT_EQ(model.categoryFilter(), 1);
}

TEST_F(PlanModelTest, deletingAPlanCancelsRemindersAndRecordsEveryDeletion) {
    const qint64 keep = planIdOfRow(model.createCustomPlan(local(2024, 1, 9, 9, 0), "keep"));
    const qint64 planId = planIdOfRow(model.createEbbinghausPlan(true, local(2024, 1, 10, 9, 0), "gone"));
    // One task done already: it has no alarm to cancel.
    auto tasks = db.planTaskDao().getManyForPlan(planId);
    // The entry is found by scheduleId, so it has to go before that field is cleared to 0.
    db.todoEntryDao().deleteByAlarmId(tasks[0].scheduleId);
    tasks[0].scheduleId = 0;
    db.planTaskDao().replaceOne(tasks[0]);
    EXPECT_EQ(db.todoEntryDao().count(), 6); // 5 of this plan + 1 of the other

    std::vector<Plan> list = db.planDao().getAll(0, 0);
    ASSERT_EQ(list.size(), 2u);
    model.selectPlan(planId);
    int changed = 0;
    QObject::connect(&model, &PlanModel::changed, [&] { ++changed; });
    // The index refers to the caller's list, which the call also shortens. The plan to delete sits
    // at 1 because the other one has both the earlier date and the lower id.
    EXPECT_EQ(model.deletePlanAt(list, 1), 1);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, keep);
    EXPECT_EQ(model.selectedPlanId(), PlanModel::kNoSelection);
    EXPECT_EQ(changed, 1);

    EXPECT_EQ(db.todoEntryDao().count(), 1);
    EXPECT_TRUE(db.planTaskDao().getManyForPlan(planId).empty());
    EXPECT_FALSE(db.planDao().getOne(planId).has_value());
    // One record per task, the done one included, although it had no reminder left.
    EXPECT_EQ(db.connection().queryInt("SELECT COUNT(*) FROM Deletions WHERE Type = 18"), 6);
    EXPECT_EQ(db.connection().queryInt("SELECT COUNT(*) FROM Deletions WHERE Type = 2 AND Id = '" +
                                       std::to_string(planId) + "'"),
              1);
}

TEST_F(PlanModelTest, deletingAtABadIndexLogsAndChangesNothing) {
    model.createCustomPlan(local(2024, 1, 9, 9, 0), "keep");
    std::vector<Plan> list = db.planDao().getAll(0, 0);
    for (qint64 index : {qint64(list.size()), qint64(-1)}) {
        EXPECT_EQ(model.deletePlanAt(list, index), 0);
        EXPECT_TRUE(home.logText().contains(
            QStringLiteral("deletePlanAt() - %1 out of range for planList.length = 1").arg(index)))
            << index;
    }
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(db.planDao().count(0), 1);
}

// The two pseudo-categories use the ids that the category filter treats specially: 0 for all and 1
// for not categorized.
TEST_F(PlanModelTest, categoriesAndPseudoCategories) {
    EXPECT_EQ(PlanModel::categoryAll().id, 0);
    EXPECT_EQ(PlanModel::categoryAll().iconTint, 0xFF9E9E9ELL);
    EXPECT_EQ(PlanModel::categoryAll().name, "All categories");
    EXPECT_EQ(PlanModel::categoryNone().id, 1);
    EXPECT_EQ(PlanModel::categoryNone().iconTint, 0xB2000000LL);
    EXPECT_EQ(PlanModel::categoryNone().name, "Not categorized");
    const std::vector<PlanCategory> categories{PlanCategory::makeFromArgb(5, 50, "a"),
                                               PlanCategory::makeFromArgb(6, 60, "b")};
    EXPECT_EQ(PlanModel::getCategory(categories, 60).name, "b");
    EXPECT_EQ(PlanModel::getCategory(categories, 70), PlanModel::categoryNone());
    // Id 0 is not resolved to the all-categories entry: an id that is not in the list becomes not
    // categorized.
    EXPECT_EQ(PlanModel::getCategory({}, 0), PlanModel::categoryNone());
}

TEST_F(PlanModelTest, aPlanBasedOnAnotherKeepsTheSpacing) {
    const qint64 oldId = planIdOfRow(model.createEbbinghausPlan(true, local(2024, 1, 10, 9, 0), "review"));
    auto oldTasks = db.planTaskDao().getManyForPlan(oldId);
    oldTasks[1].scheduleId = 0; // done, rated, with text
    oldTasks[1].rate = 4;
    oldTasks[1].comment = "<b>read</b>";
    oldTasks[1].millisecondsUsed = 120000;
    db.planTaskDao().replaceOne(oldTasks[1]);
    Plan old = *db.planDao().getOne(oldId);
    old.entryDoneNumber = 1;
    old.entryTotalNumber = 9; // lagging behind its tasks, as after a partial sync
    old.averageRate = 4;
    old.category = 9;
    old.customOrder = 3;
    db.planDao().replaceOne(old);

    const QDateTime start = local(2024, 2, 1, 11, 0);
    const qint64 newId = planIdOfRow(model.createPlanBasedOn(old, start));
    const auto plan = db.planDao().getOne(newId);
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->title, "* review");
    EXPECT_EQ(plan->category, 9);
    EXPECT_EQ(plan->entryTotalNumber, 6); // the tasks copied, not the old total
    EXPECT_EQ(plan->entryDoneNumber, 0);
    EXPECT_EQ(plan->averageRate, 4); // follows the copied rates
    EXPECT_EQ(plan->customOrder, 0);
    EXPECT_EQ(plan->nextEventDateTime, start.toMSecsSinceEpoch());

    const auto tasks = db.planTaskDao().getManyForPlan(newId);
    ASSERT_EQ(tasks.size(), oldTasks.size());
    // The distance from the first old task to the new start is added to each task, so the gaps
    // stay as they were. From 10 January 9:00 to 1 February 11:00 is 22 days and 2 hours, which
    // takes the second task from 11 January 9:00 to 2 February 11:00.
    const qint64 shift = start.toMSecsSinceEpoch() - oldTasks[0].dateTime;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        EXPECT_EQ(tasks[i].dateTime, oldTasks[i].dateTime + shift);
        EXPECT_GT(tasks[i].scheduleId, 0); // pending again, with a reminder
        EXPECT_TRUE(db.todoEntryDao().getOne(tasks[i].scheduleId, tasks[i].id, 1).has_value());
    }
    EXPECT_EQ(tasks[1].rate, 4);
    EXPECT_EQ(tasks[1].comment, "<b>read</b>");
    EXPECT_EQ(tasks[1].millisecondsUsed, 0);

    const Plan empty = test::addPlan(1, "empty");
    // A plan without tasks cannot be copied: the result is 0 and no plan is added. The count of 3
    // is the old plan, its copy and the empty one.
    EXPECT_EQ(model.createPlanBasedOn(empty, start), 0);
    EXPECT_EQ(db.planDao().count(0), 3);
}
