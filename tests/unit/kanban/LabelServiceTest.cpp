/*
 * Checks the rules LabelService puts on top of the label DAO: names are trimmed, blank names are
 * refused, edits without effect are not written, and copies are not attached twice. Each test
 * changes labels through the service and reads them back through the DAO, under a clock that moves
 * only when told to.
 */
#include "core/kanban/LabelService.h"

#include "core/base/FakeClock.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbLabelDao.h"
#include "support/KanbanRecords.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace orbit;

namespace {

constexpr qint64 kNow = 1765000000000;

// The unqualified addLabel() calls use the KanbanRecords helper to prepare data, not the service
// under test.
class LabelServiceTest : public ::testing::Test, protected test::KanbanRecords {
protected:
    test::TestHome home;
    ScopedFakeClock clock{kNow};
    KbLabelDao& dao = AppDatabase::instance().kbLabelDao();
};

TEST_F(LabelServiceTest, newLabelsAreTrimmedAndTakeDistinctIds) {
    const std::optional<KbLabel> first =
        LabelService::addLabel(7, QStringLiteral("  urgent "), LabelService::kDefaultColor);
    // The clock has not moved since the first label, so an id taken from the time alone would
    // collide.
    const std::optional<KbLabel> second = LabelService::addLabel(7, QStringLiteral("later"), 0xFF2196F3);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id, second->id) << "made in the same millisecond";
    const std::optional<KbLabel> stored = dao.getOne(first->id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, QStringLiteral("urgent"));
    EXPECT_EQ(stored->ownerId, 7);
    EXPECT_EQ(stored->type, 0);
    EXPECT_EQ(stored->color, 0x73000000);
    // Nothing is left after trimming, so no label is made and the owner still has two.
    EXPECT_FALSE(LabelService::addLabel(7, QStringLiteral("   "), 0xFF000000));
    EXPECT_EQ(dao.getAllForOwner(7).size(), 2u);
}

TEST_F(LabelServiceTest, editingWritesOnlyARealChange) {
    const KbLabel label = addLabel(7, QStringLiteral("urgent"));
    // Without this step a needless write would leave the same stamp and pass unnoticed.
    clock->advance(1000);
    EXPECT_FALSE(LabelService::editLabel(label.id, QStringLiteral(" urgent "), label.color));
    EXPECT_EQ(dao.getOne(label.id)->lastModified, label.lastModified);
    // An empty name is refused even though the colour differs.
    EXPECT_FALSE(LabelService::editLabel(label.id, QString(), 0xFF2196F3));
    EXPECT_TRUE(LabelService::editLabel(label.id, QStringLiteral("soon"), 0xFF2196F3));
    EXPECT_EQ(dao.getOne(label.id)->name, QStringLiteral("soon"));
    EXPECT_EQ(dao.getOne(label.id)->color, 0xFF2196F3);
}

TEST_F(LabelServiceTest, aRecentLabelIsAttachedOnceAndTheOriginalStays) {
    const KbLabel other = addLabel(8, QStringLiteral("urgent"));
    const std::optional<KbLabel> copy = LabelService::attachCopy(7, other);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(LabelService::attachCopy(7, other)) << "a double click attaches one copy";
    const std::vector<KbLabel> mine = dao.getAllForOwner(7);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].name, other.name);
    EXPECT_EQ(mine[0].color, other.color);
    // The copy takes the default order of a new label and an id of its own.
    EXPECT_EQ(mine[0].customOrder, 2147483647);
    EXPECT_NE(mine[0].id, other.id);
    EXPECT_EQ(*dao.getOne(other.id), other);
}

TEST_F(LabelServiceTest, deletingLeavesADeletionRecord) {
    const KbLabel label = addLabel(7, QStringLiteral("urgent"));
    LabelService::deleteLabel(label.id);
    EXPECT_FALSE(dao.getOne(label.id));
    EXPECT_EQ(AppDatabase::instance().connection().queryInt("SELECT COUNT(*) FROM Deletions WHERE Type = 15"), 1);
}

} // namespace
