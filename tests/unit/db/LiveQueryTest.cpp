/*
 * Checks when a live query runs again and when its listener hears of it. Written tables are noted
 * as rows change, and the queries that name them run again when the event loop turns, so the tests
 * write, turn, and then look. runCount() counts runs while the collected values count deliveries;
 * the two differ when a run gives the same result as before. Where runs or deliveries are counted,
 * the database is usually opened and the loop turned once beforehand, so that earlier writes are
 * not mistaken for new ones.
 */
#include "DbTestUtil.h"

#include "core/base/FakeClock.h"
#include "core/db/ChangeHub.h"
#include "core/db/LiveQuery.h"
#include "core/db/Transaction.h"
#include "core/db/dao/DeletionDao.h"
#include "core/db/dao/PlanCategoryDao.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace orbit;
using orbit::test::count;
using orbit::test::db;

namespace {

class LiveQueryTest : public ::testing::Test {
protected:
    test::TestHome home;
    ScopedFakeClock clock{1000};
    PlanCategoryDao& dao = AppDatabase::instance().planCategoryDao();

    // The one name serves both as the table to watch and as the table to count. The lambda takes a
    // copy, because it runs again long after this call has returned.
    LiveQueryPtr<qint64> countQuery(const QString& table) {
        return makeLiveQuery<qint64>({table}, [table] { return count(table.toStdString()); });
    }

    void insertCategory(qint64 id) {
        PlanCategory c;
        c.id = id;
        dao.insertOne(c);
    }

    // Handles the pending events, among them the notice that tables have changed.
    static void turn() { QCoreApplication::processEvents(); }
};

TEST_F(LiveQueryTest, deliversAtOnceThenOnceForManyWrites) {
    db(); // the schema exists before the query is counted
    // Clears the notifications left from creating the schema, which would otherwise cause an extra
    // run.
    turn();
    auto query = countQuery("PlanCategories");
    std::vector<qint64> seen;
    // The first run happens inside listen(), so the 0 is there without a turn.
    query->listen([&](const qint64& n) { seen.push_back(n); });
    EXPECT_EQ(seen, std::vector<qint64>{0});

    for (qint64 id = 1; id <= 5; ++id)
        insertCategory(20000000000 + id);
    EXPECT_EQ(seen.size(), 1u) << "nothing is delivered before the event loop turns";
    turn();
    EXPECT_EQ(seen, (std::vector<qint64>{0, 5}));
    // One run for listen() and one for all five inserts together.
    EXPECT_EQ(query->runCount(), 2);
}

TEST_F(LiveQueryTest, aQueryOnAnUntouchedTableDoesNotRunAgain) {
    db();
    turn();
    auto plans = countQuery("Plans");
    plans->listen([](const qint64&) {});
    insertCategory(20000000001);
    turn();
    // The single run is the one made by listen(); the insert wrote to PlanCategories, which this
    // query does not name.
    EXPECT_EQ(plans->runCount(), 1);
}

TEST_F(LiveQueryTest, aRolledBackTransactionChangesNothingAndACommittedOneNotifiesOnce) {
    db();
    turn();
    auto query = countQuery("PlanCategories");
    query->listen([](const qint64&) {});
    {
        // Leaving the scope without commit() rolls the work back.
        Transaction transaction;
        insertCategory(20000000001);
        insertCategory(20000000002);
    } // not committed
    turn();
    EXPECT_EQ(count("PlanCategories"), 0);
    // Rows were written and then undone, so not even a run with an unchanged result takes place.
    EXPECT_EQ(query->runCount(), 1);

    {
        Transaction outer;
        insertCategory(20000000003);
        {
            Transaction inner;
            insertCategory(20000000004);
        } // the inner savepoint is undone, the outer work stays
        outer.commit();
    }
    turn();
    EXPECT_EQ(count("PlanCategories"), 1);
    EXPECT_EQ(*query->value(), 1);
    // The first run plus one for the outer commit. The inner rollback neither adds a run nor
    // cancels the notice of the outer insert.
    EXPECT_EQ(query->runCount(), 2);
}

// The connection reports a table once per run of rows written to it; a later commit to the same table, after
// one reported or one rolled back, is a change of its own. (A table without triggers: the record tables'
// search triggers write another table after each row, which would hide a run not ended.)
TEST_F(LiveQueryTest, everyCommitToTheSameTableIsReported) {
    db().exec("CREATE TABLE scratch (x INTEGER)");
    // Keeps the creation of the table from counting as a change to it.
    turn();
    auto query = countQuery("scratch");
    std::vector<qint64> seen;
    query->listen([&](const qint64& n) { seen.push_back(n); });
    db().exec("INSERT INTO scratch VALUES (1)");
    turn();
    db().exec("INSERT INTO scratch VALUES (2)");
    turn();
    {
        Transaction transaction;
        db().exec("INSERT INTO scratch VALUES (3)");
    } // rolled back
    turn();
    db().exec("INSERT INTO scratch VALUES (4)");
    turn();
    {
        Transaction transaction;
        db().exec("INSERT INTO scratch VALUES (5)");
        db().exec("INSERT INTO scratch VALUES (6)");
        transaction.commit();
    }
    turn();
    // The values are the row counts: 0 at the start, 1 and 2 after the first two inserts, nothing
    // for the rolled back row, 3 after the insert of 4, and 5 after the commit of two rows. A 4
    // would mean that the last transaction was delivered half done.
    EXPECT_EQ(seen, (std::vector<qint64>{0, 1, 2, 3, 5}));
}

TEST_F(LiveQueryTest, anUnconditionalDeleteIsReported) {
    PlanCategory c;
    c.id = 20000000001;
    // Deleting leaves a row in Deletions even though this category was never inserted, which gives
    // the query its starting count of 1.
    dao.deleteOne(c);
    turn();
    auto query = countQuery("Deletions");
    std::vector<qint64> seen;
    query->listen([&](const qint64& n) { seen.push_back(n); });
    // SQLite can empty a table without visiting its rows when a DELETE has no WHERE clause, and
    // its update hook is then not called. The listener must hear of the change all the same.
    DeletionDao::deleteAll();
    turn();
    EXPECT_EQ(seen, (std::vector<qint64>{1, 0}));
}

TEST_F(LiveQueryTest, writesOfAWorkerThreadReachTheQueryOnTheUiThread) {
    db();
    turn();
    auto query = countQuery("PlanCategories");
    std::vector<qint64> seen;
    query->listen([&](const qint64& n) { seen.push_back(n); });
    QFuture<void> work = QtConcurrent::run([this] {
        // The worker gets its own connection to the same file.
        Transaction transaction;
        for (qint64 id = 1; id <= 100; ++id)
            insertCategory(20000000000 + id);
        transaction.commit();
        // Pool threads outlive the task, so the worker gives its connection back itself before it
        // ends.
        AppDatabase::instance().releaseConnection();
    });
    // Blocks this thread without handling events, so the listener gets the result in the turn
    // below, as one delivery for all 100 rows.
    work.waitForFinished();
    turn();
    EXPECT_EQ(seen, (std::vector<qint64>{0, 100}));
}

TEST_F(LiveQueryTest, anSqlErrorReachesTheListener) {
    // The statement fails when it is prepared, inside the first run made by listen(), so the error
    // callback is called without a turn.
    auto query = makeLiveQuery<qint64>({"PlanCategories"}, [] { return db().queryInt("SELECT nope FROM nowhere"); });
    QString error;
    bool gotValue = false;
    query->listen([&](const qint64&) { gotValue = true; }, [&](const QString& e) { error = e; });
    EXPECT_FALSE(gotValue);
    EXPECT_TRUE(error.contains("no such table")) << error.toStdString();
    EXPECT_TRUE(query->hasError());
}

TEST_F(LiveQueryTest, aDestroyedQueryIsNotRunAgain) {
    // Lives outside the inner scope, so it can still be read, and would still count a stray run,
    // after the query is gone.
    int runs = 0;
    {
        auto query = makeLiveQuery<qint64>({"PlanCategories"}, [&] { return qint64(++runs); });
        query->listen([](const qint64&) {});
    }
    insertCategory(20000000001);
    turn();
    EXPECT_EQ(runs, 1);
}

TEST_F(LiveQueryTest, aWriteThatLeavesTheResultAsItWasReachesNoListener) {
    db();
    turn();
    // The categories named "Work": other categories are written to the same table.
    auto query = makeLiveQuery<qint64>(
        {"PlanCategories"}, [] { return db().queryInt("SELECT COUNT(*) FROM PlanCategories WHERE Name = 'Work'"); });
    std::vector<qint64> seen;
    int updates = 0;
    // Counts the signal next to the listener, since both must stay silent when a run changes
    // nothing.
    QObject::connect(query.get(), &LiveQueryBase::updated, [&updates] { ++updates; });
    query->listen([&](const qint64& n) { seen.push_back(n); });
    EXPECT_EQ(updates, 1);

    // This category does not have the name "Work", so the count stays 0 although the watched table
    // was written.
    insertCategory(20000000001);
    turn();
    EXPECT_EQ(query->runCount(), 2) << "the query ran again";
    EXPECT_EQ(seen, std::vector<qint64>{0}) << "but its unchanged result was not delivered";
    EXPECT_EQ(updates, 1);

    PlanCategory work;
    work.id = 20000000002;
    work.name = QStringLiteral("Work");
    dao.insertOne(work);
    turn();
    EXPECT_EQ(seen, (std::vector<qint64>{0, 1}));
    EXPECT_EQ(updates, 2);
}

TEST_F(LiveQueryTest, theFirstGoodResultAfterAnErrorIsDeliveredEvenWhenUnchanged) {
    bool broken = false;
    auto query = makeLiveQuery<qint64>({"PlanCategories"}, [&broken]() -> qint64 {
        if (broken)
            throw std::runtime_error("database is locked");
        return 7;
    });
    std::vector<qint64> seen;
    QStringList errors;
    query->listen([&](const qint64& n) { seen.push_back(n); }, [&](const QString& e) { errors << e; });
    broken = true;
    // Runs the query at once, without a write or a turn of the event loop.
    query->refresh();
    // An error discards the earlier 7 instead of leaving it readable as if it were current.
    EXPECT_FALSE(query->value().has_value());
    broken = false;
    query->refresh();
    query->refresh();
    // The listener showed the error in between, so the same value is news again; then it is not.
    EXPECT_EQ(seen, (std::vector<qint64>{7, 7}));
    EXPECT_EQ(errors, QStringList{QStringLiteral("database is locked")});
}

TEST_F(LiveQueryTest, listeningAgainDeliversTheCurrentResult) {
    auto query = makeLiveQuery<qint64>({"PlanCategories"}, [] { return qint64(3); });
    int first = 0;
    int second = 0;
    query->listen([&](const qint64&) { ++first; });
    // A listener that comes later is given the result straight away, and the first one is not
    // called a second time for it.
    query->listen([&](const qint64&) { ++second; });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

} // namespace
