/*
 * Runs CardService against the database of a fresh test home and checks that checklists, counts,
 * card state, reminders and deletion records stay consistent with each other. Tests prepare rows
 * through the record helpers and the DAOs, call the service with ids, and read the rows again to
 * see the result. The records kept in the fixture are copies from the preparation and do not
 * follow later changes. Time stands still unless a test advances it, which makes change stamps and
 * reminder times exact. The last tests cover the order in which watched children arrive and the
 * rounding of spent time, the latter without a database.
 */
#include "core/kanban/CardService.h"

#include "core/base/FakeClock.h"
#include "core/base/Utils.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/db/records/TodoEntry.h"
#include "core/kanban/KanbanModel.h"
#include "support/KanbanRecords.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace orbit;

namespace {

// Reminder times in these tests are offsets from this moment, so they lie in the future of the
// faked clock, whatever the real date is.
constexpr qint64 kNow = 1765000000000;

// Through the protected base, unqualified calls such as addChecklist or addComment are the record
// helpers that prepare data. The functions of the same name under test are written with
// CardService in front.
class CardServiceTest : public ::testing::Test, protected test::KanbanRecords {
protected:
    test::TestHome home;
    ScopedFakeClock clock{kNow};
    AppDatabase& db = AppDatabase::instance();

    // Reads the stored row anew on each call. The optional is dereferenced unchecked, so makeCard
    // must have run and the card must still exist. The two readers below return the optional
    // itself, so that a test can check that a record is gone.
    KbCard card() { return *db.kbCardDao().getOne(card_.id); }
    std::optional<KbChecklist> checklist(qint64 id) { return db.kbChecklistDao().getOne(id); }
    std::optional<KbChecklistItem> item(qint64 id) { return db.kbChecklistItemDao().getOne(id); }
    // Pending reminder entries of a record.
    std::size_t alarmsOf(int type, qint64 id) { return db.todoEntryDao().getForEntry(type, id).size(); }
    qint64 count(const std::string& sql) { return db.connection().queryInt(sql); }

    // A card on a list with one checklist of `items` items, the first `done` of them done, and counts
    // that match.
    void makeCard(int items, int done) {
        const KbKanban kanban = addKanban(QStringLiteral("K"), 0);
        const KbList list = addList(kanban.id, QStringLiteral("L"));
        card_ = addCard(list, QStringLiteral("card"));
        // The card stays without a checklist; checklist_ and items_ keep their empty initial
        // values and must not be used by such a test.
        if (items == 0)
            return;
        KbChecklist checklist = addChecklist(card_, QStringLiteral("list"), items);
        for (int i = 0; i < items; ++i) {
            KbChecklistItem item = addItem(checklist, QStringLiteral("item %1").arg(i));
            // The items begin open; the first ones are marked done and written back directly, so
            // the service has no part in the starting state.
            if (i < done) {
                item.setDone(true);
                db.kbChecklistItemDao().replaceOne(item);
            }
            // Added after the done flag is set, so the copies in items_ show the same state as the
            // rows, and tests can search them for an open or a done item.
            items_.push_back(item);
        }
        // The item count was already passed to addChecklist, which leaves the done count to be
        // stored here.
        checklist.checklistItemDoneCount = done;
        db.kbChecklistDao().replaceOne(checklist);
        checklist_ = checklist;
        card_.listCount = 1;
        // One checklist means this count is 0 or 1: makeCard(2, 1) gives an open card with 0 of 1
        // lists done, makeCard(2, 2) a done card with 1 of 1.
        card_.listDoneCount = done >= items ? 1 : 0;
        card_.status = done >= items ? 1 : 0;
        db.kbCardDao().replaceOne(card_);
    }

    KbCard card_;
    KbChecklist checklist_;
    std::vector<KbChecklistItem> items_;
};

enum class ItemOperation {
    checkFirstOpen,
    checkFirstOpenTwice,
    uncheckFirstDone,
    add,
    deleteFirstOpen,
    deleteFirstDone
};

// The values are filled in by position: the state before, the operation, then the counts of the
// checklist and the counts and status of the card.
struct ItemCase {
    const char* name;
    int items;
    int done;
    ItemOperation operation;
    // Afterwards; itemCount 0 means the checklist is gone.
    qint64 itemCount;
    qint64 doneCount;
    qint64 cardLists;
    qint64 cardListsDone;
    qint64 cardStatus;
};

// CardServiceTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base.
class ChecklistItemOperations : public CardServiceTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ChecklistItemOperations, keepTheCountsAndTheCardStateInStep) {
    const ItemCase& c = GetParam();
    makeCard(c.items, c.done);
    // With 2 items and 1 done, firstOpen is items_[1] and firstDone is items_[0]. Each case must
    // have an item of the kind its operation uses, as the iterators are dereferenced without
    // comparing them to end().
    const auto firstOpen = std::find_if(items_.begin(), items_.end(), [](const auto& i) { return !i.isDone(); });
    const auto firstDone = std::find_if(items_.begin(), items_.end(), [](const auto& i) { return i.isDone(); });
    switch (c.operation) {
    case ItemOperation::checkFirstOpen:
        EXPECT_TRUE(CardService::checkItem(firstOpen->id, true));
        break;
    case ItemOperation::checkFirstOpenTwice:
        EXPECT_TRUE(CardService::checkItem(firstOpen->id, true));
        // The second check finds the item done already and reports no change; the expected counts
        // show that it was not added twice.
        EXPECT_FALSE(CardService::checkItem(firstOpen->id, true));
        break;
    case ItemOperation::uncheckFirstDone:
        EXPECT_TRUE(CardService::checkItem(firstDone->id, false));
        break;
    case ItemOperation::add:
        ASSERT_TRUE(CardService::addItem(checklist_.id));
        break;
    case ItemOperation::deleteFirstOpen:
        CardService::deleteItem(firstOpen->id);
        break;
    case ItemOperation::deleteFirstDone:
        CardService::deleteItem(firstDone->id);
        break;
    }
    const std::optional<KbChecklist> stored = checklist(checklist_.id);
    // Deleting the last item takes the checklist with it and leaves one deletion record for it.
    // The doneCount of such a case is not compared.
    if (c.itemCount == 0) {
        EXPECT_FALSE(stored);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Deletions WHERE Type = 12"), 1);
    } else {
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->checklistItemCount, c.itemCount);
        EXPECT_EQ(stored->checklistItemDoneCount, c.doneCount);
    }
    // The card is read after the operation, because card_ still holds the values from makeCard.
    const KbCard after = card();
    EXPECT_EQ(after.listCount, c.cardLists);
    EXPECT_EQ(after.listDoneCount, c.cardListsDone);
    EXPECT_EQ(after.status, c.cardStatus);
}

// In checkTheLastOpen 1 of 2 items is done; checking the other gives 2 of 2, so 1 of 1 lists is
// done and the card status becomes 1. In addToCompleteReopens a new open item turns 1 of 1 into 1
// of 2, and list and card are open again.
INSTANTIATE_TEST_SUITE_P(
    CardService, ChecklistItemOperations,
    ::testing::Values(ItemCase{"checkOneOfTwo", 2, 0, ItemOperation::checkFirstOpen, 2, 1, 1, 0, 0},
                      ItemCase{"checkTheLastOpen", 2, 1, ItemOperation::checkFirstOpen, 2, 2, 1, 1, 1},
                      ItemCase{"doubleCheckCountsOnce", 2, 1, ItemOperation::checkFirstOpenTwice, 2, 2, 1, 1, 1},
                      ItemCase{"uncheckInComplete", 2, 2, ItemOperation::uncheckFirstDone, 2, 1, 1, 0, 0},
                      ItemCase{"addToCompleteReopens", 1, 1, ItemOperation::add, 2, 1, 1, 0, 0},
                      ItemCase{"deleteTheOpenOneCompletes", 2, 1, ItemOperation::deleteFirstOpen, 1, 1, 1, 1, 1},
                      ItemCase{"deleteADoneOne", 2, 1, ItemOperation::deleteFirstDone, 1, 0, 1, 0, 0},
                      ItemCase{"deleteTheLastOpenItem", 1, 0, ItemOperation::deleteFirstOpen, 0, 0, 0, 0, 0},
                      // Without checklists a card keeps its state.
                      ItemCase{"deleteTheLastDoneItem", 1, 1, ItemOperation::deleteFirstDone, 0, 0, 0, 0, 1}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

TEST_F(CardServiceTest, driftedCountsAreRecountedFromTheRows) {
    makeCard(2, 1);
    KbChecklist drifted = *checklist(checklist_.id);
    // These stored counts contradict the rows, which hold 2 items with 1 done. Adding one to the
    // stored 7 would give 8, while the expected 2 of 2 can come from the rows alone.
    drifted.checklistItemDoneCount = 7;
    drifted.checklistItemCount = 1;
    db.kbChecklistDao().replaceOne(drifted);
    // The local variable hides the method of the same name from its own initialiser onwards, so
    // this-> is needed here and below.
    KbCard card = this->card();
    card.listDoneCount = 5;
    db.kbCardDao().replaceOne(card);

    EXPECT_TRUE(CardService::checkItem(items_[1].id, true));
    EXPECT_EQ(checklist(checklist_.id)->checklistItemCount, 2);
    EXPECT_EQ(checklist(checklist_.id)->checklistItemDoneCount, 2);
    // The card's wrong 5 is replaced in the same call, by the number of its complete checklists.
    EXPECT_EQ(this->card().listDoneCount, 1);
    EXPECT_TRUE(CardService::checkItem(items_[1].id, false));
    EXPECT_EQ(this->card().listDoneCount, 0);
    EXPECT_EQ(this->card().listCount, 1);
}

TEST_F(CardServiceTest, aCardDoneThroughItsLastItemLosesItsReminderAndAlarm) {
    makeCard(2, 1);
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(kNow + 3600000);
    ASSERT_TRUE(CardService::setReminder(card_.id, time));
    // Both conditions make sure that a reminder was armed; without them the zeros expected at the
    // end would prove nothing.
    ASSERT_EQ(alarmsOf(TodoEntry::kCard, card_.id), 1u);
    ASSERT_NE(card().alarmId, 0);

    // items_[1] is the one open item, so checking it completes the checklist and thereby the card.
    // The reminder must then vanish in both places, the card's own fields and the pending entries.
    EXPECT_TRUE(CardService::checkItem(items_[1].id, true));
    const KbCard after = card();
    EXPECT_EQ(after.status, 1);
    EXPECT_EQ(after.remindTime, 0);
    EXPECT_EQ(after.alarmId, 0);
    EXPECT_EQ(alarmsOf(TodoEntry::kCard, card_.id), 0u);
}

TEST_F(CardServiceTest, itemRemindersArmReplaceAndGo) {
    makeCard(2, 0);
    const qint64 id = items_[0].id;
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(kNow + 3600000);
    const QDateTime second = first.addSecs(1800);
    EXPECT_TRUE(CardService::setItemReminder(id, first));
    EXPECT_EQ(item(id)->remindTime, first.toMSecsSinceEpoch());
    EXPECT_FALSE(CardService::setItemReminder(id, first)) << "the same time again is no change";
    EXPECT_TRUE(CardService::setItemReminder(id, second));
    // Setting a new time has to replace the pending entry. A second entry left behind would ring
    // at the old time as well.
    const std::vector<TodoEntry> entries = db.todoEntryDao().getForEntry(TodoEntry::kChecklistItem, id);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].remindTime, second.toMSecsSinceEpoch());
    // The item and its entry must name the same alarm.
    EXPECT_EQ(entries[0].alarmId, item(id)->alarmId);

    // Checking the item drops its reminder with its alarm.
    EXPECT_TRUE(CardService::checkItem(id, true));
    EXPECT_EQ(item(id)->remindTime, 0);
    EXPECT_EQ(item(id)->alarmId, 0);
    EXPECT_EQ(alarmsOf(TodoEntry::kChecklistItem, id), 0u);

    // The first item is done by now, so clearing a reminder by hand is tried on the one that is
    // still open. Clearing it again finds nothing to remove and returns false.
    const qint64 other = items_[1].id;
    EXPECT_TRUE(CardService::setItemReminder(other, first));
    EXPECT_TRUE(CardService::clearItemReminder(other));
    EXPECT_EQ(item(other)->remindTime, 0);
    EXPECT_EQ(alarmsOf(TodoEntry::kChecklistItem, other), 0u);
    EXPECT_FALSE(CardService::clearItemReminder(other));
}

TEST_F(CardServiceTest, cardReminderIsReplacedAndRemovedWithItsAlarm) {
    makeCard(0, 0);
    const QDateTime first = QDateTime::fromMSecsSinceEpoch(kNow + 3600000);
    ASSERT_TRUE(CardService::setReminder(card_.id, first));
    // The second call moves the reminder by a day; one entry with the later time must remain, and
    // the card must show that time too.
    ASSERT_TRUE(CardService::setReminder(card_.id, first.addDays(1)));
    std::vector<TodoEntry> entries = db.todoEntryDao().getForEntry(TodoEntry::kCard, card_.id);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].remindTime, first.addDays(1).toMSecsSinceEpoch());
    EXPECT_EQ(card().remindTime, first.addDays(1).toMSecsSinceEpoch());
    ASSERT_TRUE(CardService::clearReminder(card_.id));
    EXPECT_EQ(card().remindTime, 0);
    EXPECT_EQ(alarmsOf(TodoEntry::kCard, card_.id), 0u);
}

TEST_F(CardServiceTest, aCollectionCardComesWithAnArmedProposedReminder) {
    const KbCard made = CardService::createCollectionCard();
    const std::optional<KbCard> stored = db.kbCardDao().getOne(made.id);
    ASSERT_TRUE(stored);
    // A collection card belongs to no kanban and no list, which both ids express as 0.
    EXPECT_EQ(stored->kanbanId, 0);
    EXPECT_EQ(stored->listId, 0);
    EXPECT_TRUE(stored->name.isEmpty());
    // The same calculation from the same fixed moment gives the time to compare with. It matches
    // to the millisecond because the clock does not move between the two.
    const qint64 proposed = Utils::atFuture(QDateTime::fromMSecsSinceEpoch(kNow)).toMSecsSinceEpoch();
    EXPECT_EQ(stored->remindTime, proposed);
    const std::vector<TodoEntry> entries = db.todoEntryDao().getForEntry(TodoEntry::kCard, made.id);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].remindTime, proposed);
    EXPECT_EQ(entries[0].alarmId, stored->alarmId);
    // Two cards made in the same millisecond still get their own ids.
    EXPECT_NE(CardService::createCollectionCard().id, made.id);
}

TEST_F(CardServiceTest, deletingACardTakesItsWholeTreeWithDeletionRecordsAndAlarms) {
    makeCard(0, 0);
    const std::optional<KbChecklist> added = CardService::addChecklist(card_.id);
    ASSERT_TRUE(added);
    const std::vector<KbChecklistItem> items = db.kbChecklistItemDao().getAllForChecklist(added->id);
    // A checklist added through the service comes with a first item, which this test uses for the
    // item reminder.
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(CardService::setItemReminder(items[0].id, QDateTime::fromMSecsSinceEpoch(kNow + 60000)));
    ASSERT_TRUE(CardService::setReminder(card_.id, QDateTime::fromMSecsSinceEpoch(kNow + 60000)));
    ASSERT_TRUE(CardService::addComment(card_.id));
    addLabel(card_.id, QStringLiteral("urgent"));

    CardService::deleteCard(card_.id);
    for (const char* table : {"KbCards", "KbChecklists", "KbChecklistItems", "KbComments", "KbLabels"})
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + table + " WHERE Id > 1000"), 0) << table;
    // The tree holds one record of each of these five types, so each type must have left exactly
    // one deletion record. Another child added above would change the number for its type.
    for (int type : {KbCard::kTypeCode, KbChecklist::kTypeCode, KbChecklistItem::kTypeCode, KbComment::kTypeCode,
                     KbLabel::kTypeCode})
        EXPECT_EQ(count("SELECT COUNT(*) FROM Deletions WHERE Type = " + std::to_string(type)), 1) << type;
    // Entries are found by type and id, so alarms left behind would still show up although their
    // records are gone.
    EXPECT_EQ(alarmsOf(TodoEntry::kCard, card_.id), 0u);
    EXPECT_EQ(alarmsOf(TodoEntry::kChecklistItem, items[0].id), 0u);
}

TEST_F(CardServiceTest, checklistsOpenTheCardAndGiveBackTheirCostWhenDeleted) {
    makeCard(0, 0);
    KbCard done = card();
    // The card starts out done and without checklists; the new checklist brings an open item, so
    // the card has to go back to status 0.
    done.setDone(true);
    done.childrenCostSeconds = 30;
    db.kbCardDao().replaceOne(done);

    const std::optional<KbChecklist> added = CardService::addChecklist(card_.id);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->name, KanbanModel::defaultChecklistName());
    EXPECT_EQ(card().status, 0);
    EXPECT_EQ(card().listCount, 1);
    KbChecklistItem costly = db.kbChecklistItemDao().getAllForChecklist(added->id).at(0);
    costly.costSeconds = 90; // more than the card counts: the sum must not go below 0
    // Written past the service on purpose of the check below: the card still counts 30 seconds for
    // its children while the item claims 90, and plain subtraction would give -60.
    db.kbChecklistItemDao().replaceOne(costly);
    // This comes after the write above, since storing the earlier copy of the item afterwards
    // would overwrite the reminder.
    ASSERT_TRUE(CardService::setItemReminder(costly.id, QDateTime::fromMSecsSinceEpoch(kNow + 60000)));

    CardService::deleteChecklist(added->id);
    EXPECT_FALSE(checklist(added->id));
    EXPECT_FALSE(item(costly.id));
    EXPECT_EQ(alarmsOf(TodoEntry::kChecklistItem, costly.id), 0u);
    EXPECT_EQ(card().listCount, 0);
    EXPECT_EQ(card().childrenCostSeconds, 0);
}

TEST_F(CardServiceTest, writesThatChangeNothingAreNotWritten) {
    makeCard(1, 0);
    const qint64 stamp = card().lastModified;
    // Without this step a needless write would get the same stamp as before and go unnoticed.
    clock->advance(1000);
    // The texts are trimmed before they are compared, so this equals the stored name. The result
    // is true all the same: for saveTexts and setFrameColor it does not tell whether something was
    // written, while the renames and checkItem below return false for no change.
    ASSERT_TRUE(CardService::saveTexts(card_.id, QStringLiteral("  card "), QString()));
    EXPECT_EQ(card().lastModified, stamp);
    ASSERT_TRUE(CardService::setFrameColor(card_.id, card_.frameColor));
    EXPECT_EQ(card().lastModified, stamp);
    EXPECT_FALSE(CardService::renameChecklist(checklist_.id, QStringLiteral(" list ")));
    EXPECT_FALSE(CardService::renameItem(items_[0].id, QStringLiteral("item 0")));
    EXPECT_FALSE(CardService::checkItem(items_[0].id, false));
    EXPECT_EQ(checklist(checklist_.id)->lastModified, checklist_.lastModified);

    // The counterpart: a real change is stored trimmed and gets a newer stamp.
    ASSERT_TRUE(CardService::saveTexts(card_.id, QStringLiteral("  renamed "), QStringLiteral(" words  ")));
    EXPECT_EQ(card().name, QStringLiteral("renamed"));
    EXPECT_EQ(card().description, QStringLiteral("words"));
    EXPECT_GT(card().lastModified, stamp);
}

TEST_F(CardServiceTest, emptyNamesAfterTrimmingAreRefused) {
    makeCard(1, 0);
    // A usable description does not rescue the call; an empty name refuses it.
    EXPECT_FALSE(CardService::saveTexts(card_.id, QStringLiteral("   "), QStringLiteral("d")));
    EXPECT_EQ(card().name, QStringLiteral("card"));
    EXPECT_FALSE(CardService::renameChecklist(checklist_.id, QStringLiteral(" \t")));
    EXPECT_FALSE(CardService::renameItem(items_[0].id, QStringLiteral("  ")));
    // Comment texts follow the same rule as names, so blanks alone are refused here too.
    const std::optional<KbComment> comment = CardService::addComment(card_.id);
    ASSERT_TRUE(comment);
    EXPECT_FALSE(CardService::setCommentText(comment->id, QStringLiteral(" ")));
    EXPECT_EQ(checklist(checklist_.id)->name, QStringLiteral("list"));
    EXPECT_EQ(item(items_[0].id)->name, QStringLiteral("item 0"));
}

TEST_F(CardServiceTest, thePanelStateIsStoredAloneWithoutANewStamp) {
    makeCard(1, 0);
    // Read before the rename, this copy carries the old name. If the panel state were stored by
    // writing such a whole record back, the rename would be lost.
    const KbChecklist stale = *checklist(checklist_.id);
    clock->advance(1000);
    ASSERT_TRUE(CardService::renameChecklist(checklist_.id, QStringLiteral("renamed")));
    const qint64 stamp = checklist(checklist_.id)->lastModified;
    // Moves on from the time of the rename, so that a stamp renewed by the next call would differ
    // from the one remembered.
    clock->advance(1000);
    EXPECT_TRUE(CardService::setChecklistExpanded(stale.id, !stale.isExpanded));
    const KbChecklist after = *checklist(checklist_.id);
    EXPECT_EQ(after.isExpanded, !stale.isExpanded);
    EXPECT_EQ(after.name, QStringLiteral("renamed"));
    EXPECT_EQ(after.lastModified, stamp);
    // The row already has this state, so the second call reports no change.
    EXPECT_FALSE(CardService::setChecklistExpanded(stale.id, !stale.isExpanded));
}

TEST_F(CardServiceTest, commentsCountAndTakeTheirColours) {
    makeCard(0, 0);
    const std::optional<KbComment> first = CardService::addComment(card_.id);
    const std::optional<KbComment> second = CardService::addComment(card_.id);
    ASSERT_TRUE(first && second);
    // Both comments are made at the same clock time and must still get different ids.
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(first->color, 0xFF9E9E9E);
    EXPECT_EQ(card().commentCount, 2);
    // The position in the colour list is fixed by this test: entry 4 must be the value expected
    // below, and choosing it again is no change.
    EXPECT_TRUE(CardService::setCommentColor(first->id, CardService::commentColors()[4]));
    EXPECT_FALSE(CardService::setCommentColor(first->id, CardService::commentColors()[4]));
    EXPECT_EQ(db.kbCommentDao().getOne(first->id)->color, 0xFFF44336);
    EXPECT_TRUE(CardService::setCommentText(first->id, QStringLiteral("  said ")));
    EXPECT_EQ(db.kbCommentDao().getOne(first->id)->content, QStringLiteral("said"));

    KbCard drifted = card();
    // The card claims 1 comment while 2 exist. Counting down once per deletion would go from 1 to
    // 0 and then to -1.
    drifted.commentCount = 1;
    db.kbCardDao().replaceOne(drifted);
    CardService::deleteComment(first->id);
    CardService::deleteComment(second->id);
    EXPECT_EQ(card().commentCount, 0) << "never below 0";
    EXPECT_EQ(count("SELECT COUNT(*) FROM Deletions WHERE Type = 14"), 2);
}

TEST_F(CardServiceTest, datesAreTheDaysLocalBounds) {
    makeCard(0, 0);
    const QDate day(2026, 3, 5);
    ASSERT_TRUE(CardService::setStartDate(card_.id, day));
    ASSERT_TRUE(CardService::setEndDate(card_.id, day.addDays(2)));
    // The bounds are taken in local time: the start is midnight of 5 March, the end the last
    // millisecond of 7 March, so the end day counts in full.
    EXPECT_EQ(card().startDate, QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch());
    EXPECT_EQ(card().endDate, QDateTime(day.addDays(2), QTime(23, 59, 59, 999)).toMSecsSinceEpoch());
}

TEST_F(CardServiceTest, markingDoneGoesThroughTheFreshCard) {
    makeCard(2, 0);
    ASSERT_TRUE(CardService::setReminder(card_.id, QDateTime::fromMSecsSinceEpoch(kNow + 60000)));
    const std::optional<KbCard> done = CardService::setDone(card_.id, true);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, 1);
    EXPECT_EQ(done->remindTime, 0);
    EXPECT_EQ(done->name, QStringLiteral("card"));
    // Marking the card done also completes its open items, so the checklist goes from 0 to 2 done.
    EXPECT_EQ(checklist(checklist_.id)->checklistItemDoneCount, 2);
    EXPECT_EQ(alarmsOf(TodoEntry::kCard, card_.id), 0u);
    // An id without a card gives an empty optional.
    EXPECT_FALSE(CardService::setDone(card_.id + 999, true));
}

TEST_F(CardServiceTest, liveChildrenKeepTheirOrder) {
    makeCard(0, 0);
    const KbChecklist list = addChecklist(card_, QStringLiteral("l"), 3);
    KbChecklistItem late = addItem(list, QStringLiteral("c"));
    KbChecklistItem early = addItem(list, QStringLiteral("a"));
    KbChecklistItem middle = addItem(list, QStringLiteral("b"));
    // late is created first and so has the lowest id of the three. It must still come last, which
    // shows that the custom order goes before the id.
    late.customOrder = 3;
    early.customOrder = 1;
    middle.customOrder = 1; // a tie: the id decides
    for (KbChecklistItem* it : {&late, &early, &middle})
        db.kbChecklistItemDao().replaceOne(*it);
    auto items = db.kbChecklistItemDao().watchForChecklist(list.id);
    std::vector<qint64> ids;
    items->listen([&ids](const std::vector<KbChecklistItem>& rows) {
        // Each delivery is the full list, so the ids of an earlier one have to go first.
        ids.clear();
        for (const KbChecklistItem& row : rows)
            ids.push_back(row.id);
    });
    EXPECT_EQ(ids, (std::vector<qint64>{early.id, middle.id, late.id}));

    // The comment called second is created before the one called first, and the query is expected
    // to deliver them in that order of creation.
    const KbComment second = addComment(card_);
    const KbComment first = addComment(card_);
    auto comments = db.kbCommentDao().watchForCard(card_.id);
    std::vector<qint64> commentIds;
    comments->listen([&commentIds](const std::vector<KbComment>& rows) {
        commentIds.clear();
        for (const KbComment& row : rows)
            commentIds.push_back(row.id);
    });
    EXPECT_EQ(commentIds, (std::vector<qint64>{second.id, first.id}));
}

// The first two values are seconds, the card's own and those of its children; the third is the
// expected result in minutes.
struct SpentCase {
    qint64 own;
    qint64 children;
    qint64 minutes;
};

class SpentMinutes : public ::testing::TestWithParam<SpentCase> {};

TEST_P(SpentMinutes, areWholeMinutesRoundedUp) {
    // The calculation uses the card it is given, so a record in memory is enough and no home or
    // database is set up.
    KbCard card;
    card.costSeconds = GetParam().own;
    card.childrenCostSeconds = GetParam().children;
    EXPECT_EQ(CardService::spentMinutes(card), GetParam().minutes);
}

// A full 60 seconds stay 1 minute, and one more second makes 2. Own and children's time are added:
// 30 and 31 give 61 seconds, thus 2 minutes. A negative sum counts as 0.
INSTANTIATE_TEST_SUITE_P(CardService, SpentMinutes,
                         ::testing::Values(SpentCase{0, 0, 0}, SpentCase{1, 0, 1}, SpentCase{60, 0, 1},
                                           SpentCase{61, 0, 2}, SpentCase{30, 31, 2}, SpentCase{0, 60, 1},
                                           SpentCase{-5, 0, 0}));

} // namespace
