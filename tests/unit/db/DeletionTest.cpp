/*
 * Tests deletion records: how they are read from and written to JSON, how they are weighed against
 * a record's last change, and how a pulled one is applied to the tables. A local deletion goes
 * through a DAO's deleteOne, which stores a row dated by the clock. A pulled one goes through
 * Deletion::process, which removes the record but stores no row. Tests that use the database
 * create a TestHome first, and set a fake clock before writing where dates matter.
 */
#include "DbTestUtil.h"

#include "core/base/FakeClock.h"
#include "core/db/dao/DeletionDao.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/dao/PlanCategoryDao.h"
#include "core/db/dao/PlanDao.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

using namespace orbit;
using JsonValue = nlohmann::ordered_json;

TEST(Deletion, fromDataRejectsArraysWithAnUnsetMember) {
    test::TestHome home;
    // The members are type code, record id and date, in that order. A zero or an empty id counts
    // as unset, and a type code given as a string is refused, not converted.
    const std::vector<JsonValue> rejected{
        JsonValue::parse(R"([0, "5", 100])"), JsonValue::parse(R"([2, "", 100])"), JsonValue::parse(R"([2, "5", 0])"),
        JsonValue::parse("[]"), JsonValue::parse(R"(["2", "5", 9])"), JsonValue::parse(R"({"Type": 2})"),
        // dates with no 64-bit integer form
        JsonValue::parse(R"([2, "5", 1.8e26])"), JsonValue::parse(R"([2, "5", -1e19])"),
        JsonValue::parse(R"([2, "5", 9223372036854775808.0])")};
    for (const JsonValue& array : rejected)
        EXPECT_FALSE(Deletion::fromData(array).has_value()) << array.dump();
    // The fraction is cut off, so 100.7 becomes 100. Members after the third are ignored, as the
    // next check shows.
    EXPECT_EQ(Deletion::fromData(JsonValue::parse(R"([2, "5", 100.7])")), (Deletion{2, QStringLiteral("5"), 100}));
    EXPECT_EQ(Deletion::fromData(JsonValue::parse(R"([2, "5", 100, "extra"])")),
              (Deletion{2, QStringLiteral("5"), 100}));
    // The lowest 64-bit value is exactly -2^63, so this double still fits, while +2^63 in the
    // rejected list is one above the highest.
    EXPECT_EQ(Deletion::fromData(JsonValue::parse(R"([2, "5", -9223372036854775808.0])")),
              (Deletion{2, QStringLiteral("5"), std::numeric_limits<qint64>::min()}));
    EXPECT_TRUE(home.logText().contains("(E) Utils : cast() - failed with error = "));
}

TEST(Deletion, wireAndRowFormsRoundTrip) {
    const Deletion d{18, QStringLiteral("1700000000001"), 1700000000999};
    // The id travels as a string, while the type code and the date stay numbers.
    EXPECT_EQ(d.toData().dump(), R"([18,"1700000000001",1700000000999])");
    EXPECT_EQ(Deletion::fromData(d.toData()), d);
    EXPECT_EQ(Deletion::fromJson(d.toJson()), d);
}

TEST(Deletion, isDeletedComparesWithTheRecordsLastChange) {
    test::TestHome home;
    ScopedFakeClock clock(5000);
    Plan plan;
    plan.id = 20000000001;
    AppDatabase::instance().planDao().deleteOne(plan); // deletion dated 5000
    // A tie goes to the record: changed at 5000 and deleted at 5000, it counts as live. One
    // millisecond earlier, at 4999, it counts as deleted.
    plan.lastModified = 5000;
    EXPECT_FALSE(Deletion::isDeleted(plan));
    plan.lastModified = 4999;
    EXPECT_TRUE(Deletion::isDeleted(plan));
    // A deletion is matched by type as well as id, so the plan's deletion must not hit a category
    // with the same number.
    PlanCategory sameIdOtherType;
    sameIdOtherType.id = plan.id;
    EXPECT_FALSE(Deletion::isDeleted(sameIdOtherType));
}

TEST(Deletion, countChangedExcludesADeletionAtThePoint) {
    test::TestHome home;
    ScopedFakeClock clock(100);
    PlanCategory c;
    c.id = 20000000001;
    AppDatabase::instance().planCategoryDao().deleteOne(c);
    DeletionDao& deletions = AppDatabase::instance().deletionDao();
    EXPECT_EQ(deletions.countChanged(100), 0);
    EXPECT_EQ(deletions.countChanged(99), 1);
    // The first argument is the upper bound and is included; the second is the lower bound and is
    // not. The date 100 lies after 99 and up to 100, but not after 0 and up to 99.
    EXPECT_EQ(deletions.count(100, 99), 1);
    EXPECT_EQ(deletions.count(99, 0), 0);
    EXPECT_EQ(DeletionDao::deleteAll(), 1);
    EXPECT_EQ(deletions.countChanged(0), 0);
}

// A pulled deletion removes a copy older than itself; a copy changed at or after it (a change not pushed
// yet, a record taken back) stays, as the server keeps it once it arrives.
class DeletionProcessByStamp : public ::testing::TestWithParam<std::tuple<qint64, bool>> {};

TEST_P(DeletionProcessByStamp, deletesOnlyACopyOlderThanTheDeletion) {
    const auto [lastModified, kept] = GetParam();
    test::TestHome home;
    // The card's lastModified is not set by hand: insertOne takes it from the clock, so this value
    // is what gets compared with the deletion's 200.
    ScopedFakeClock clock(lastModified);
    KbCard card;
    card.id = 30000000004;
    AppDatabase::instance().kbCardDao().insertOne(card);
    Deletion::process(Deletion{KbCard::kTypeCode, QStringLiteral("30000000004"), 200});
    EXPECT_EQ(AppDatabase::instance().kbCardDao().getOne(card.id).has_value(), kept);
}

INSTANTIATE_TEST_SUITE_P(Stamps, DeletionProcessByStamp,
                         ::testing::Values(std::tuple<qint64, bool>{199, false}, std::tuple<qint64, bool>{200, true},
                                           std::tuple<qint64, bool>{201, true}));

TEST(Deletion, processDeletesInTheTableOfItsTypeOnly) {
    test::TestHome home;
    // Everything is inserted at 100, before the deletions dated 200, so a record that survives
    // does so because of its type and not its age.
    ScopedFakeClock clock(100);
    KbComment comment;
    comment.id = 30000000001;
    AppDatabase::instance().kbCommentDao().insertOne(comment);
    KbChecklistItem item;
    item.id = 30000000001; // same id, other table
    AppDatabase::instance().kbChecklistItemDao().insertOne(item);
    PlanCategory category;
    category.id = 30000000002;
    AppDatabase::instance().planCategoryDao().insertOne(category);
    KbCard card;
    card.id = 30000000003;
    AppDatabase::instance().kbCardDao().insertOne(card);

    // Code 14 reaches the comments and code 1 the plan categories. The result of fromData is
    // dereferenced unchecked because these arrays are well formed.
    Deletion::process(*Deletion::fromData(JsonValue::parse(R"([14, "30000000001", 200])")));
    Deletion::process(*Deletion::fromData(JsonValue::parse(R"([1, "30000000002", 200])")));
    Deletion::process(*Deletion::fromData(JsonValue::parse(R"([7, "30000000001", 200])"))); // no table: nothing
    // 2^32 + 11: the low bits spell KbCard's code, but the code is unknown
    Deletion::process(*Deletion::fromData(JsonValue::parse(R"([4294967307, "30000000003", 200])")));

    EXPECT_FALSE(AppDatabase::instance().kbCommentDao().getOne(30000000001));
    EXPECT_TRUE(AppDatabase::instance().kbChecklistItemDao().getOne(30000000001));
    EXPECT_FALSE(AppDatabase::instance().planCategoryDao().getOne(30000000002));
    // If the code were narrowed to 32 bits, 4294967307 would turn into 11 and this card would be
    // gone.
    EXPECT_TRUE(AppDatabase::instance().kbCardDao().getOne(30000000003));
    EXPECT_EQ(AppDatabase::instance().deletionDao().countChanged(0), 0) << "a pulled deletion is not stored";
}

TEST(Deletion, processLogsAnIdThatIsNotANumberAndGoesOn) {
    test::TestHome home;
    // The id starts with digits, so reading it as 12 must count as a failure too. The log check is
    // reached only if process() returns instead of throwing.
    Deletion::process(Deletion{2, QStringLiteral("12ab"), 100});
    EXPECT_TRUE(home.logText().contains("(E) Deletion : process() - failed with error = "));
}
