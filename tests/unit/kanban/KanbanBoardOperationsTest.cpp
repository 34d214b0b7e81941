// The operations the Kanban tab and the board call: kanban status and archive, kanban and list
// editing without no-op writes, card creation and the done toggle with its reminder.

#include "core/base/FakeClock.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/kanban/KanbanModel.h"
#include "support/KanbanRecords.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orbit;

namespace {

// Records are stored at kSetUp, and a test that looks for no-op writes moves the clock to kLater
// before the tested call. A stored lastModified of kSetUp therefore proves that nothing was
// written.
constexpr qint64 kSetUp = 1765000000000;
constexpr qint64 kLater = kSetUp + 60000;

class KanbanBoardOperationsTest : public ::testing::Test, protected test::KanbanRecords {
protected:
    // Members are built in this order, so home and the fake clock exist before db asks for the
    // database singleton.
    test::TestHome home;
    ScopedFakeClock clock{kSetUp};
    AppDatabase& db = AppDatabase::instance();
    // Alarm ids handed to the canceller, in call order. Tests compare it with the exact list they
    // expect, so a duplicate or extra cancel fails too.
    std::vector<qint64> cancelled;

    void SetUp() override {
        // The callback holds this fixture's address, which is why TearDown replaces it with an
        // empty one before the fixture dies.
        KanbanModel::setAlarmCancellerForTest([this](qint64 id) { cancelled.push_back(id); });
    }
    void TearDown() override { KanbanModel::setAlarmCancellerForTest({}); }

    // Overwrites the row after adding it, so any pair of status and archived can be set up, even
    // one setKanbanStatus would not produce, such as status 1 with archived 1.
    KbKanban kanbanWith(qint64 status, qint64 archived) {
        KbKanban kanban = addKanban("Board", 0);
        kanban.status = status;
        kanban.archived = archived;
        db.kbKanbanDao().replaceOne(kanban);
        return kanban;
    }
};

// Each row starts from status and archived, then passes chosen to setKanbanStatus. The flag
// written is both the expected return value and the sign that lastModified must move.
struct StatusCase {
    // Becomes the suffix of the test name, so it must be unique in its suite and hold letters,
    // digits or underscores.
    const char* name;
    qint64 status;
    qint64 archived;
    qint64 chosen;
    bool written;
    qint64 expectedArchived;
};

class KanbanStatusChip : public KanbanBoardOperationsTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(KanbanStatusChip, statusAndArchiveAreComparedTogether) {
    const StatusCase& c = GetParam();
    const KbKanban kanban = kanbanWith(c.status, c.archived);
    clock->set(kLater);
    EXPECT_EQ(KanbanModel::setKanbanStatus(kanban.id, c.chosen), c.written);
    const KbKanban stored = *db.kbKanbanDao().getOne(kanban.id);
    EXPECT_EQ(stored.status, c.written ? c.chosen : c.status);
    EXPECT_EQ(stored.archived, c.expectedArchived);
    EXPECT_EQ(stored.lastModified, c.written ? kLater : kSetUp);
}

// Status 2 goes with archived 1, and 1 or 4 with archived 0. A write is due when either value
// differs from that pair: from 1/1, choosing 1 changes archived alone and still writes, while from
// 2/1 choosing 2 changes neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, KanbanStatusChip,
    ::testing::Values(StatusCase{"workingToCompletedArchives", 1, 0, 2, true, 1},
                      StatusCase{"completedBackToWorkingUnarchives", 2, 1, 1, true, 0},
                      StatusCase{"completedToOverdueUnarchives", 2, 1, 4, true, 0},
                      // Archived on another device while still "Working": choosing Working brings it back.
                      StatusCase{"archivedWorkingToWorkingUnarchives", 1, 1, 1, true, 0},
                      StatusCase{"sameStatusIsNotWritten", 1, 0, 1, false, 0},
                      StatusCase{"completedAgainIsNotWritten", 2, 1, 2, false, 1}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST_F(KanbanBoardOperationsTest, statusOfAMissingKanbanWritesNothing) {
    EXPECT_FALSE(KanbanModel::setKanbanStatus(424242, 2));
    EXPECT_FALSE(db.kbKanbanDao().getOne(424242));
}

TEST_F(KanbanBoardOperationsTest, copiesOfAnArchivedKanbanOrTemplateAreNotArchived) {
    const KbKanban archived = kanbanWith(2, 1);
    KbKanban archivedTemplate = addKanban("Template", 2);
    archivedTemplate.archived = 1;
    db.kbKanbanDao().replaceOne(archivedTemplate);
    // Covers both directions: an archived kanban copied as a template, and an archived template
    // copied as a kanban. The flag is reset in the copy either way.
    for (const auto& [source, asTemplate] :
         std::vector<std::pair<qint64, bool>>{{archived.id, true}, {archivedTemplate.id, false}}) {
        const KbKanban copy = KanbanModel::createKanbanTreeBasedOn(source, asTemplate);
        EXPECT_EQ(db.kbKanbanDao().getOne(copy.id)->archived, 0) << "source " << source;
    }
}

TEST_F(KanbanBoardOperationsTest, kanbanFromTemplateCarriesTheDraft) {
    const KbKanban source = addKanban("Sprint", 2);
    addList(source.id, "To do");
    // The draft's name replaces the template's outright, without the "* " prefix that
    // createKanbanTreeBasedOn gives a kanban.
    const KbKanban made = KanbanModel::createKanbanFromTemplate(
        source.id, {.name = "Mine", .description = "d", .frameColor = {}, .startDate = 10, .endDate = 20});
    const KbKanban stored = *db.kbKanbanDao().getOne(made.id);
    EXPECT_EQ(stored.name, "Mine");
    EXPECT_EQ(stored.description, "d");
    EXPECT_EQ(stored.templateType, 0);
    // The alpha byte 0x73 is 115, and 115 / 255 is about 0.45.
    EXPECT_EQ(stored.frameColor, 0x73000000); // black at 45 % when no colour was chosen
    EXPECT_EQ(stored.startDate, 10);
    EXPECT_EQ(stored.endDate, 20);
    EXPECT_EQ(db.kbListDao().getAllForKanban(made.id).size(), 1u);
}

TEST_F(KanbanBoardOperationsTest, kanbanEditWritesOnlyRealChangesAndKeepsTheColourUnlessChosen) {
    KbKanban kanban = addKanban("Board", 0);
    kanban.frameColor = 0xFF2196F3;
    kanban.description = "d";
    db.kbKanbanDao().replaceOne(kanban);
    clock->set(kLater);
    // An empty frameColor means keep the present one. The draft thus matches the record although
    // the record has a colour, and updateKanban returns false without a new stamp.
    const KanbanDraft same{.name = "Board", .description = "d", .frameColor = {}, .startDate = 0, .endDate = 0};
    EXPECT_FALSE(KanbanModel::updateKanban(kanban.id, same));
    EXPECT_EQ(db.kbKanbanDao().getOne(kanban.id)->lastModified, kSetUp);

    KanbanDraft renamed = same;
    renamed.name = "Renamed";
    EXPECT_TRUE(KanbanModel::updateKanban(kanban.id, renamed));
    const KbKanban stored = *db.kbKanbanDao().getOne(kanban.id);
    EXPECT_EQ(stored.name, "Renamed");
    EXPECT_EQ(stored.frameColor, 0xFF2196F3);
    EXPECT_EQ(stored.lastModified, kLater);
}

TEST_F(KanbanBoardOperationsTest, listEditWritesOnlyRealChanges) {
    const KbKanban kanban = addKanban("Board", 0);
    const KbList created = KanbanModel::createList(kanban.id, "Doing", 0xFF03A9F4);
    EXPECT_GT(created.id, 0);
    KbList stored = *db.kbListDao().getOne(created.id);
    EXPECT_EQ(stored.name, "Doing");
    EXPECT_EQ(stored.headColor, 0xFF03A9F4);

    clock->set(kLater);
    // Leaving the colour out and passing the stored colour both count as no change.
    EXPECT_FALSE(KanbanModel::updateList(created.id, "Doing", std::nullopt));
    EXPECT_FALSE(KanbanModel::updateList(created.id, "Doing", 0xFF03A9F4));
    EXPECT_EQ(db.kbListDao().getOne(created.id)->lastModified, kSetUp);
    EXPECT_TRUE(KanbanModel::updateList(created.id, "Done", std::nullopt));
    stored = *db.kbListDao().getOne(created.id);
    EXPECT_EQ(stored.name, "Done");
    EXPECT_EQ(stored.headColor, 0xFF03A9F4);
    EXPECT_FALSE(KanbanModel::updateList(created.id + 999, "x", std::nullopt));
}

TEST_F(KanbanBoardOperationsTest, newListsAndCardsTakeTheGeneratorsDistinctIds) {
    const KbKanban kanban = addKanban("Board", 0);
    // The clock stands still: ids taken from the time alone would collide.
    const KbList first = KanbanModel::createList(kanban.id, "a", 0);
    const KbList second = KanbanModel::createList(kanban.id, "b", 0);
    EXPECT_NE(first.id, second.id);
    const KbCard one = KanbanModel::createCard(first);
    const KbCard two = KanbanModel::createCard(first);
    EXPECT_NE(one.id, two.id);
    EXPECT_EQ(db.kbCardDao().getOne(one.id)->listId, first.id);
    EXPECT_EQ(db.kbCardDao().getOne(one.id)->kanbanId, kanban.id);
    EXPECT_EQ(db.kbCardDao().getOne(one.id)->name, "");
}

struct DoneCase {
    const char* name;
    qint64 status;
    qint64 remindTime;
    qint64 expectedStatus;
    bool alarmCancelled;
};

class CardDoneToggle : public KanbanBoardOperationsTest, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(CardDoneToggle, flipsAndDropsTheReminder) {
    const DoneCase& c = GetParam();
    const KbList list = addList(addKanban("Board", 0).id, "List");
    KbCard card = addCard(list, "card");
    card.status = c.status;
    card.remindTime = c.remindTime;
    // A row without a remindTime gets no alarm either, so id 77 in cancelled can come from this
    // card's reminder alone.
    card.alarmId = c.remindTime ? 77 : 0;
    card.notificationUUID = c.remindTime ? "uuid" : "";
    db.kbCardDao().replaceOne(card);

    ASSERT_TRUE(KanbanModel::toggleCardDone(card.id));
    const KbCard stored = *db.kbCardDao().getOne(card.id);
    EXPECT_EQ(stored.status, c.expectedStatus);
    // The reminder fields are emptied in both directions, so reopening a card does not bring an
    // old reminder back.
    EXPECT_EQ(stored.remindTime, 0);
    EXPECT_EQ(stored.alarmId, 0);
    EXPECT_EQ(stored.notificationUUID, "");
    // A card's status 1 means done, and doneDate is non-zero in that state and 0 once reopened.
    EXPECT_EQ(stored.doneDate != 0, c.expectedStatus == 1);
    // Cancelling depends on the card having been open: the done card with alarm 77 loses its
    // fields, yet the canceller is not called for it.
    EXPECT_EQ(cancelled, c.alarmCancelled ? std::vector<qint64>{77} : std::vector<qint64>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, CardDoneToggle,
                         ::testing::Values(DoneCase{"openWithReminderBecomesDone", 0, kSetUp + 3600000, 1, true},
                                           DoneCase{"openWithoutReminderBecomesDone", 0, 0, 1, false},
                                           DoneCase{"doneBecomesOpenWithoutReminder", 1, kSetUp + 3600000, 0, false}),
                         [](const ::testing::TestParamInfo<DoneCase>& info) { return std::string(info.param.name); });

TEST_F(KanbanBoardOperationsTest, doneToggleLeavesCardsWithChecklistsAndMissingCardsAlone) {
    const KbList list = addList(addKanban("Board", 0).id, "List");
    KbCard card = addCard(list, "card");
    // The counter is set here but no checklist row is added, so the refusal rests on the card's
    // own listCount.
    card.listCount = 1;
    db.kbCardDao().replaceOne(card);
    clock->set(kLater);
    EXPECT_FALSE(KanbanModel::toggleCardDone(card.id));
    EXPECT_EQ(db.kbCardDao().getOne(card.id)->lastModified, kSetUp);
    EXPECT_FALSE(KanbanModel::toggleCardDone(card.id + 999));
}

} // namespace
