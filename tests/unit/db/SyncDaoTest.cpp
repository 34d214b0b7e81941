/*
 * Checks the sync rules of the DAOs against the application database: stamping of LastModified,
 * recorded deletions, paging of changed rows, the SyncCaches exclusion and the newer-wins merge.
 * The fixture holds the clock still, so expected stamps are exact numbers. Rows reach the table by
 * two paths: insertOne and replaceOne write the clock's time into the record, while upsertIfNewer
 * keeps the stamp it is given, which is why putAt uses it. The tests run on PlanCategories except
 * the last, which uses KbCards.
 */
#include "DbTestUtil.h"

#include "core/base/FakeClock.h"
#include "core/db/dao/DeletionDao.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/PlanCategoryDao.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orbit;
using orbit::test::count;
using orbit::test::db;

namespace {

class SyncDaoTest : public ::testing::Test {
protected:
    test::TestHome home;
    ScopedFakeClock clock{1700000000000};
    // Members initialise in declaration order, so home and the fake clock are in place before the
    // DAO is fetched from the AppDatabase singleton.
    PlanCategoryDao& dao = AppDatabase::instance().planCategoryDao();

    PlanCategory category(qint64 id, const QString& name = QStringLiteral("c")) {
        return PlanCategory::makeFromArgb(0xFF2196F3, id, name);
    }

    // Inserts a row with an exact LastModified, as a pulled record would arrive.
    void putAt(qint64 id, qint64 lastModified) {
        PlanCategory c = category(id);
        c.lastModified = lastModified;
        // A refused upsert fails here, for example when the id already has an equal or newer
        // stamp. The assertion leaves only putAt; the calling test goes on.
        ASSERT_TRUE(dao.upsertIfNewer(c));
    }

    std::vector<qint64> ids(const std::vector<PlanCategory>& rows) {
        std::vector<qint64> out;
        for (const auto& r : rows)
            out.push_back(r.id);
        return out;
    }
};

TEST_F(SyncDaoTest, insertAndReplaceStampTheCallersRecord) {
    PlanCategory c = category(20000000001);
    // The stamp is written back into c, so the whole-record comparison with the stored row holds
    // without reading c again.
    dao.insertOne(c);
    EXPECT_EQ(c.lastModified, 1700000000000);
    EXPECT_EQ(dao.getOne(c.id), c);

    clock->advance(5);
    c.name = QStringLiteral("renamed");
    EXPECT_TRUE(dao.replaceOne(c));
    EXPECT_EQ(c.lastModified, 1700000000005);
    EXPECT_EQ(dao.getOne(c.id), c);
}

TEST_F(SyncDaoTest, insertOfAnExistingIdFailsAndReplaceOfAMissingRowCreatesNothing) {
    PlanCategory c = category(20000000001);
    dao.insertOne(c);
    PlanCategory again = category(20000000001, QStringLiteral("other"));
    EXPECT_ANY_THROW(dao.insertOne(again));
    EXPECT_EQ(dao.getOne(c.id)->name, QStringLiteral("c"));

    PlanCategory ghost = category(20000000002);
    EXPECT_FALSE(dao.replaceOne(ghost));
    EXPECT_FALSE(dao.getOne(ghost.id).has_value());
}

TEST_F(SyncDaoTest, deleteOneRecordsTheDeletionEvenWithoutARow) {
    PlanCategory c = category(20000000001);
    dao.insertOne(c);
    clock->advance(10);
    // The return value counts removed rows, 1 and then 0, but both calls leave a deletion record.
    EXPECT_EQ(dao.deleteOne(c), 1);
    EXPECT_EQ(dao.deleteOne(category(20000000009)), 0);

    const auto deletions = AppDatabase::instance().deletionDao().getChangedPage(0);
    ASSERT_EQ(deletions.size(), 2u);
    // The record id is kept as text, and the stamp is the clock after its advance: 1700000000000 +
    // 10.
    EXPECT_EQ(deletions[0], (Deletion{1, QStringLiteral("20000000001"), 1700000000010}));
    EXPECT_EQ(deletions[1].id, QStringLiteral("20000000009"));
    EXPECT_EQ(count("PlanCategories"), 0);
}

TEST_F(SyncDaoTest, changedRowsPageWithoutSkipsOrRepeatsAcrossEqualStamps) {
    // Seven rows share one stamp; pages of three must walk them by Id.
    for (qint64 id = 1; id <= 7; ++id)
        putAt(30000000000 + id, 500);
    putAt(30000000100, 400);
    putAt(30000000200, 600);
    putAt(30000000300, 0); // never stamped: never pushed

    std::vector<qint64> seen;
    const PlanCategory* after = nullptr;
    std::vector<PlanCategory> page;
    int pages = 0;
    do {
        // The cursor points into the page being replaced. That works because the call has finished
        // with it before the assignment discards the old rows; afterwards the pointer is stale
        // until it is set again below.
        page = dao.getChangedPage(3, after, 0);
        for (const auto& r : page)
            seen.push_back(r.id);
        after = page.empty() ? nullptr : &page.back();
        // Stops the loop if the cursor does not move forward. The normal run takes four pages:
        // 100, 1, 2; then 3, 4, 5; then 6, 7, 200; then an empty one, because nine rows fill three
        // pages exactly.
        ASSERT_LT(++pages, 10);
    } while (page.size() == 3);

    std::vector<qint64> expected{30000000100};
    for (qint64 id = 1; id <= 7; ++id)
        expected.push_back(30000000000 + id);
    expected.push_back(30000000200);
    EXPECT_EQ(seen, expected);
}

TEST_F(SyncDaoTest, countAndPageUseTheirDifferentBounds) {
    putAt(30000000001, 100); // equal to the point: counted, not returned
    putAt(30000000002, 101);
    putAt(30000000003, std::numeric_limits<qint64>::max()); // returned, not counted
    // The count includes the lower bound and leaves out the maximum stamp, so it sees 100 and 101.
    // The page starts strictly after 100 and has no such upper limit, so it returns 101 and the
    // maximum.
    EXPECT_EQ(dao.countChanged(100), 2);
    EXPECT_EQ(ids(dao.getChangedPage(10, nullptr, 100)), (std::vector<qint64>{30000000002, 30000000003}));
}

TEST_F(SyncDaoTest, syncCacheRowsKeepTheirRecordsOutOfThePush) {
    putAt(30000000001, 100);
    putAt(30000000002, 100);
    db().exec("INSERT INTO SyncCaches (Uid, RType, RId, RAction) VALUES ('a', 1, 30000000001, 1)");
    db().exec("INSERT INTO SyncCaches (Uid, RType, RId, RAction) VALUES ('b', 2, 30000000002, 1)"); // other type
    // An entry shields a record only when both type and id match. Row 2 has an entry under type 2,
    // so it is still pushed.
    EXPECT_EQ(ids(dao.getChangedPage(10, nullptr, 0)), std::vector<qint64>{30000000002});
    EXPECT_EQ(dao.countChanged(0), 1);
    EXPECT_EQ(SyncCacheDao::deleteAll(), 2);
    // With the cache emptied, the shielded row counts as changed again; its own stamp was not
    // touched.
    EXPECT_EQ(dao.countChanged(0), 2);
}

TEST_F(SyncDaoTest, upsertIfNewerAppliesNewerWinsAndRecordedDeletions) {
    putAt(30000000001, 1000);

    PlanCategory same = category(30000000001, QStringLiteral("same stamp"));
    same.lastModified = 1000;
    EXPECT_FALSE(dao.upsertIfNewer(same)) << "equal stamps keep the local row";
    EXPECT_EQ(dao.getOne(same.id)->name, QStringLiteral("c"));

    PlanCategory older = same;
    older.lastModified = 999;
    EXPECT_FALSE(dao.upsertIfNewer(older));

    PlanCategory newer = category(30000000001, QStringLiteral("newer"));
    newer.iconTint = 7;
    newer.lastModified = 1001;
    EXPECT_TRUE(dao.upsertIfNewer(newer));
    EXPECT_EQ(dao.getOne(newer.id), newer) << "every column, LastModified included";

    // A local deletion at 2000 refuses copies last changed before it, even with no row left.
    clock->set(2000);
    // The clock has been set back to 2000, so the deletion carries that stamp. It is compared with
    // the incoming stamp: 1999 is refused, 2000 is accepted.
    dao.deleteOne(newer);
    PlanCategory stale = category(30000000001, QStringLiteral("stale"));
    stale.lastModified = 1999;
    EXPECT_FALSE(dao.upsertIfNewer(stale));
    stale.lastModified = 2000;
    EXPECT_TRUE(dao.upsertIfNewer(stale)) << "a copy changed at or after the deletion comes back";
}

TEST_F(SyncDaoTest, theContractHoldsForAWideTableToo) {
    KbCardDao& cards = AppDatabase::instance().kbCardDao();
    KbCard card;
    card.id = 40000000001;
    card.name = QStringLiteral("card");
    // Quotes and SQL text must come back unchanged, which fails if the value is pasted unescaped
    // into a statement.
    card.description = QStringLiteral("O'Brien; DROP TABLE KbCards; --");
    // Larger than a signed 32-bit integer can hold (2147483647), so the round trip also covers
    // 64-bit column access.
    card.frameColor = 4282435071;
    card.customOrder = 16777215;
    card.doneDate = 123;
    cards.insertOne(card);
    EXPECT_EQ(cards.getOne(card.id), card);
    EXPECT_EQ(cards.getChangedPage(500, nullptr, 0).size(), 1u);
    EXPECT_EQ(cards.deleteByIdUntracked(card.id), 1);
    EXPECT_EQ(AppDatabase::instance().deletionDao().countChanged(0), 0) << "untracked deletes leave no record";
}

} // namespace
