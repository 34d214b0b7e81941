/*
 * Seeds plans, tasks and categories straight into the database and checks what the DAOs read back:
 * filtered lists, live queries, time ranges, purges and deletion records. The fixture's helpers
 * write rows with ids, counters and order keys chosen by hand, so a case can hold states such as
 * more tasks done than planned. Plan lists are compared as ids in order. Live queries are tested
 * by writing first and then running the event loop, because a listener gets its next list only
 * when changes are delivered.
 */
#include "core/db/dao/PlanDao.h"
#include "core/db/AppDatabase.h"
#include "core/db/ChangeHub.h"
#include "core/db/dao/DeletionDao.h"
#include "core/db/dao/PlanCategoryDao.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/db/records/Deletion.h"
#include "support/PlanRecords.h"
#include "support/StoredRecord.h"
#include "support/TestHome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>

using namespace orbit;

namespace {

using test::addTask;

class PlanDaoTest : public ::testing::Test {
protected:
    test::TestHome home;
    ScopedFakeClock clock{1700000000000};
    AppDatabase& db = AppDatabase::instance();

    // The id doubles as the title, and the done and total counters are given directly, without
    // task rows behind them. The next event is 0 for every plan, so it cannot influence the order
    // checks.
    Plan addPlan(qint64 id, qint64 category, qint64 done, qint64 total, qint64 customOrder = 0) {
        return test::stored(Plan::make({.id = id,
                                        .nextEventDateTime = 0,
                                        .title = QString::number(id),
                                        .category = category,
                                        .customOrder = customOrder,
                                        .entryDoneNumber = done,
                                        .entryTotalNumber = total}));
    }
    static std::vector<qint64> ids(const std::vector<Plan>& plans) {
        std::vector<qint64> out;
        for (const auto& p : plans)
            out.push_back(p.id);
        return out;
    }
    static std::vector<qint64> ids(const std::vector<PlanTask>& tasks) {
        std::vector<qint64> out;
        for (const auto& t : tasks)
            out.push_back(t.id);
        return out;
    }
    qint64 deletions(int type) {
        return db.connection().queryInt("SELECT COUNT(*) FROM Deletions WHERE Type = " + std::to_string(type));
    }
};

} // namespace

// A plan counts as working while done is below total and as completed otherwise: 0 of 0 and 3 of 2
// are both completed. The order key outranks the id, so plan 14 with key -1 leads the full list
// and plan 5 with key 1 ends it despite the smallest id.
TEST_F(PlanDaoTest, filtersAndOrderOfThePlanList) {
    test::stored(PlanCategory::makeFromArgb(0xFF2196F3, 7, QStringLiteral("seven")));
    addPlan(10, 1, 0, 2);     // working, not categorized
    addPlan(11, 7, 2, 2);     // completed, category 7
    addPlan(12, 7, 1, 3);     // working, category 7
    addPlan(13, 1, 0, 0);     // no tasks: completed
    addPlan(5, 1, 3, 2, 1);   // completed, larger order key
    addPlan(14, 1, 1, 5, -1); // working, smallest order key

    struct Case {
        int status;
        qint64 category;
        std::vector<qint64> expected;
    };
    // Status 0 takes every plan, 1 the working and 2 the completed ones; category 0 takes every
    // category. With status 1 and category 1, plans 14 and 10 remain: 13 drops out as completed
    // and 12 as category 7.
    const Case cases[] = {
        {0, 0, {14, 10, 11, 12, 13, 5}},
        {0, 7, {11, 12}},
        {1, 0, {14, 10, 12}},
        {2, 0, {11, 13, 5}},
        {1, 1, {14, 10}},
        {0, -3, {}},
        {9, 0, {14, 10, 11, 12, 13, 5}}, // an unknown status means all
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(db.planDao().getAll(c.status, c.category)), c.expected) << c.status << "/" << c.category;

    EXPECT_EQ(db.planDao().count(1), 3); // every category
    EXPECT_EQ(db.planDao().count(2), 3);
    EXPECT_EQ(db.planDao().count(0), 6);
}

// A plan whose category names no stored category shows as not categorized, so the not-categorized filter
// lists it, and its list follows the categories table: deleting a category moves its plans there.
TEST_F(PlanDaoTest, notCategorizedIncludesPlansOfMissingCategories) {
    test::stored(PlanCategory::makeFromArgb(0xFF2196F3, 7, QStringLiteral("seven")));
    addPlan(10, 1, 0, 2);
    addPlan(11, 7, 0, 2);
    addPlan(12, 8, 0, 2); // category 8 was never stored here
    addPlan(13, 0, 0, 2);
    // Plan 10 carries the id 1 itself; 12 and 13 carry 8 and 0, for which no category row exists.
    // Plan 11 stays out because category 7 is stored.
    EXPECT_EQ(ids(db.planDao().getAll(0, 1)), (std::vector<qint64>{10, 12, 13}));
    // Filtering by an id without a row still matches it exactly, so plan 12 is found under both 1
    // and 8.
    EXPECT_EQ(ids(db.planDao().getAll(0, 8)), (std::vector<qint64>{12}));

    auto notCategorized = db.planDao().watchFiltered(0, 1);
    std::vector<std::vector<qint64>> seen;
    notCategorized->listen([&](const std::vector<Plan>& list) { seen.push_back(ids(list)); });
    // Only the category row goes; plan 11 is not written. The second list can therefore arrive
    // only if the query also watches the categories table.
    db.planCategoryDao().deleteByIdUntracked(7);
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back(), (std::vector<qint64>{10, 11, 12, 13}));
}

TEST_F(PlanDaoTest, liveQueriesFollowTheirTables) {
    addPlan(1, 1, 0, 1);
    auto plans = db.planDao().watchFiltered(0, 0);
    std::vector<std::vector<qint64>> seen;
    plans->listen([&](const std::vector<Plan>& list) { seen.push_back(ids(list)); });
    auto one = db.planDao().watchOne(2);
    std::vector<std::size_t> oneSizes;
    one->listen([&](const std::vector<Plan>& list) { oneSizes.push_back(list.size()); });
    auto tasks = db.planTaskDao().watchForPlan(1);
    std::vector<std::vector<qint64>> taskLists;
    tasks->listen([&](const std::vector<PlanTask>& list) { taskLists.push_back(ids(list)); });
    auto categories = db.planCategoryDao().watchAll();
    std::vector<std::size_t> categoryCounts;
    categories->listen([&](const std::vector<PlanCategory>& list) { categoryCounts.push_back(list.size()); });

    // One plan and three tasks are written before anything is delivered, and the plan and task
    // listeners still get just one further list, since changes are gathered until delivery.
    addPlan(2, 1, 0, 1);
    addTask(21, 1, 300);
    addTask(20, 1, 100);
    addTask(30, 2, 50);
    ChangeHub::instance().deliverNow();
    QCoreApplication::processEvents();

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back(), (std::vector<qint64>{1, 2}));
    // Watching an id that does not exist yet delivers an empty list first, then a list of one once
    // plan 2 is stored.
    EXPECT_EQ(oneSizes, (std::vector<std::size_t>{0, 1}));
    ASSERT_EQ(taskLists.size(), 2u);
    EXPECT_EQ(taskLists.back(), (std::vector<qint64>{20, 21})); // by DateTime, this plan only
    EXPECT_EQ(categoryCounts.size(), 1u);                       // PlanCategories untouched

    PlanCategory older = PlanCategory::makeFromArgb(1, 100, "a");
    PlanCategory newer = PlanCategory::makeFromArgb(2, 200, "b");
    db.planCategoryDao().insertOne(older);
    db.planCategoryDao().insertOne(newer);
    ChangeHub::instance().deliverNow();
    QCoreApplication::processEvents();
    ASSERT_TRUE(categories->value().has_value());
    ASSERT_EQ(categories->value()->size(), 2u);
    EXPECT_EQ(categories->value()->front().id, 200); // newest first
}

TEST_F(PlanDaoTest, taskQueries) {
    addPlan(1, 1, 0, 3);
    addPlan(2, 1, 0, 1);
    addTask(11, 1, 1000);
    addTask(12, 1, 2000, 0); // done
    addTask(13, 1, 3000, 5);
    addTask(21, 2, 1000);

    // Matches the exact time within one plan: task 21 is also due at 1000 but belongs to plan 2,
    // so the count is 1.
    EXPECT_EQ(db.planTaskDao().countTasksByDateTimePerPlan(1000, 1), 1);
    EXPECT_EQ(db.planTaskDao().countTasksByDateTimePerPlan(1001, 1), 0);
    EXPECT_EQ(db.planTaskDao().countTasksByDateTimePerPlan(1000, 3), 0);

    struct Range {
        qint64 from, to;
        std::vector<qint64> expected;
    };
    const Range ranges[] = {
        {1000, 1000, {}},
        {1000, 3000, {11, 21}}, // 3000 is the open end; 2000 is done
        {1000, 3001, {11, 13, 21}},
        {1001, 4000, {13}},
    };
    for (const auto& r : ranges) {
        // Sorted by id first, so the check covers which tasks are found and not their order.
        auto found = ids(db.planTaskDao().getActiveInRange(r.from, r.to));
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, r.expected) << r.from << ".." << r.to;
    }

    EXPECT_EQ(db.planTaskDao().getParent(13)->id, 1);
    EXPECT_FALSE(db.planTaskDao().getParent(99).has_value());
    addTask(31, 3, 1000); // plan 3 does not exist
    EXPECT_FALSE(db.planTaskDao().getParent(31).has_value());
}

TEST_F(PlanDaoTest, purgesRemoveWithoutDeletionRecords) {
    addPlan(1, 1, 0, 1);
    addTask(11, 1, 1000);
    EXPECT_EQ(db.planDao().purgeChildless(), 0);
    EXPECT_EQ(db.planTaskDao().purgeOrphans(), 0);

    addPlan(2, 1, 0, 0);  // childless
    addPlan(3, 1, 0, 0);  // childless
    addTask(41, 4, 1000); // orphan
    // Plans 2 and 3 have no task and go; plan 1 stays because of task 11. The purge of tasks then
    // takes only 41, whose plan 4 does not exist.
    EXPECT_EQ(db.planDao().purgeChildless(), 2);
    EXPECT_EQ(db.planTaskDao().purgeOrphans(), 1);
    EXPECT_EQ(ids(db.planDao().getAll(0, 0)), (std::vector<qint64>{1}));
    EXPECT_FALSE(db.planTaskDao().getOne(41).has_value());
    EXPECT_EQ(db.connection().queryInt("SELECT COUNT(*) FROM Deletions"), 0);
}

TEST_F(PlanDaoTest, deletionsOfThePlanTablesAreRecordedAndApplied) {
    PlanCategory category = PlanCategory::makeFromArgb(1, 100, "c");
    db.planCategoryDao().insertOne(category);
    Plan plan = addPlan(200, 100, 0, 1);
    PlanTask task = addTask(300, 200, 1000);

    // Local deletions record the type code and the id as text, and keep older copies out.
    clock->advance(5);
    EXPECT_EQ(db.planTaskDao().deleteOne(task), 1);
    EXPECT_EQ(db.connection().queryInt("SELECT COUNT(*) FROM Deletions WHERE Type = 18 AND Id = '300'"), 1);
    // The copy in hand dates from before the deletion, so the deletion record wins and the copy is
    // turned away.
    EXPECT_FALSE(db.planTaskDao().upsertIfNewer(task));
    EXPECT_FALSE(db.planTaskDao().getOne(300).has_value());
    clock->advance(5);
    // Puts the task back so that the pulled deletion below has a row to remove.
    db.planTaskDao().insertOne(task);

    // Pulled deletions (dated after the local copies, which a later copy would outlive) remove the row of
    // the matching table only, without a new deletion record.
    struct Case {
        int type;
        qint64 id;
    };
    const Case cases[] = {{18, 300}, {2, 200}, {1, 100}};
    // The local delete above already left a record, so the later count is compared with this value
    // and not with zero.
    const qint64 before = db.connection().queryInt("SELECT COUNT(*) FROM Deletions");
    for (const auto& c : cases) {
        const auto d =
            Deletion::fromData(nlohmann::ordered_json::array({c.type, std::to_string(c.id), clock->nowMs() + 1}));
        ASSERT_TRUE(d.has_value());
        Deletion::process(*d);
    }
    EXPECT_FALSE(db.planTaskDao().getOne(300).has_value());
    EXPECT_FALSE(db.planDao().getOne(200).has_value());
    EXPECT_FALSE(db.planCategoryDao().getOne(100).has_value());
    EXPECT_EQ(db.connection().queryInt("SELECT COUNT(*) FROM Deletions"), before);
    (void)plan;
    (void)category;
}
