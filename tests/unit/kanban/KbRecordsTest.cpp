/*
 * Checks the kanban records on their own, without a database: the defaults of make(), the
 * positional arrays that toData() writes and fromData() reads, and the rules for done states and
 * reminders. Two sets of defaults must be kept apart, since make() fills in values for new records
 * while fromData() uses mostly zero for elements that are missing or mistyped. The meaning of
 * status also differs: 1 is done for a card but open for a checklist item. Tests that compare done
 * dates hold a fake clock.
 */
#include "core/base/FakeClock.h"
#include "core/db/records/KbCard.h"
#include "core/db/records/KbChecklist.h"
#include "core/db/records/KbChecklistItem.h"
#include "core/db/records/KbComment.h"
#include "core/db/records/KbKanban.h"
#include "core/db/records/KbLabel.h"
#include "core/db/records/KbList.h"

#include <gtest/gtest.h>

#include <string>

using namespace orbit;
using JsonValue = nlohmann::ordered_json;

namespace {

constexpr qint64 kNow = 1765000000000;

// Tells whether a field is among the record's database columns. Going through std::string compares
// the text of the names rather than their addresses.
template <class R> bool hasColumn(const char* name) {
    for (const auto& column : R::columns())
        if (std::string(column.name) == name)
            return true;
    return false;
}

} // namespace

TEST(KbRecords, freshCardTravelsWithMakeDefaults) {
    KbCard card = KbCard::make({.id = 1765000000123, .kanbanId = 0, .listId = 0, .name = ""});
    // Given a fixed value so that the whole array can be compared; it travels at index 20.
    card.lastModified = 1765000000999;
    // The wire format has no keys, so position is everything: moving or inserting a column changes
    // what other clients read. Equality in both directions below pins all 26 elements.
    const JsonValue expected =
        JsonValue::parse(R"([1765000000123, 0, 0, "", "", 4282435071, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, "",
                                          0, 0, 16777215, 1765000000999, "", 0, 0, 0, 0])");
    EXPECT_EQ(card.toData(), expected);
    EXPECT_EQ(KbCard::fromData(expected), card);
}

TEST(KbRecords, makeDefaultsDifferFromColumnDefaults) {
    const KbKanban kanban = KbKanban::make({.id = 5, .name = "K", .templateType = 0});
    EXPECT_EQ(kanban.status, 1);
    // Orders sort ascending, so these high defaults place new records behind those with lower
    // values. Kanbans, items and labels start at 2147483647, lists and checklists at 16777215.
    EXPECT_EQ(kanban.customOrder, 2147483647);
    EXPECT_EQ(kanban.frameColor, 0);

    const KbList list = KbList::make({.id = 6, .kanbanId = 5, .name = "L"});
    EXPECT_EQ(list.headColor, 0xFF000000);
    EXPECT_EQ(list.status, 1);
    EXPECT_EQ(list.customOrder, 16777215);

    const KbChecklist checklist =
        KbChecklist::make({.id = 7, .kanbanId = 5, .listId = 6, .cardId = 8, .name = "C", .checklistItemCount = 3});
    EXPECT_TRUE(checklist.isExpanded);
    EXPECT_EQ(checklist.customOrder, 16777215);
    EXPECT_EQ(checklist.checklistItemCount, 3);

    const KbChecklistItem item =
        KbChecklistItem::make({.id = 9, .kanbanId = 5, .listId = 6, .cardId = 8, .checklistId = 7, .name = "I"});
    EXPECT_EQ(item.status, 1);
    EXPECT_EQ(item.customOrder, 2147483647);

    const KbLabel label = KbLabel::make({.id = 10, .ownerId = 5, .type = 0, .name = "X", .color = 0xFFFF0000});
    EXPECT_EQ(label.customOrder, 2147483647);

    const KbComment comment = KbComment::make({.id = 11, .kanbanId = 5, .listId = 6, .cardId = 8, .content = "hi"});
    EXPECT_EQ(comment.color, 0xFF9E9E9E);
    EXPECT_FALSE(comment.changed);
}

TEST(KbRecords, changedFlagAndExpandedStateStayOffTheWire) {
    // Two kinds of local state: "changed" is not a column at all, while isExpanded is a column but
    // is left out of the wire array.
    EXPECT_FALSE(hasColumn<KbChecklist>("changed"));
    EXPECT_FALSE(hasColumn<KbChecklistItem>("changed"));
    EXPECT_FALSE(hasColumn<KbComment>("changed"));
    EXPECT_TRUE(hasColumn<KbChecklist>("isExpanded"));

    KbChecklist checklist =
        KbChecklist::make({.id = 7, .kanbanId = 0, .listId = 0, .cardId = 8, .name = "C", .checklistItemCount = 2});
    checklist.changed = true;
    // Both values are tried because the reader must not depend on the sender: a checklist read
    // from the wire is expanded either way.
    for (bool expanded : {false, true}) {
        checklist.isExpanded = expanded;
        const JsonValue data = checklist.toData();
        // The exact size guards the format. A field added to the array by accident fails here, as
        // with the 18 elements of an item and 8 of a comment below.
        ASSERT_EQ(data.size(), 10u);
        const auto back = KbChecklist::fromData(data);
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(back->isExpanded);
        EXPECT_FALSE(back->changed);
        EXPECT_EQ(back->checklistItemCount, 2);
    }

    KbChecklistItem item =
        KbChecklistItem::make({.id = 9, .kanbanId = 0, .listId = 0, .cardId = 0, .checklistId = 7, .name = "I"});
    item.changed = true;
    EXPECT_EQ(item.toData().size(), 18u);
    EXPECT_FALSE(KbChecklistItem::fromData(item.toData())->changed);

    KbComment comment = KbComment::make({.id = 11, .kanbanId = 0, .listId = 0, .cardId = 8, .content = "c"});
    comment.changed = true;
    EXPECT_EQ(comment.toData().size(), 8u);
    EXPECT_FALSE(KbComment::fromData(comment.toData())->changed);
}

TEST(KbRecords, checklistFromJsonIsNotExpanded) {
    // Read by key this time, not by position. The result is not expanded even though the row says
    // 1, the reverse of fromData().
    const JsonValue row = {{"Id", 7}, {"CardId", 8}, {"Name", "C"}, {"isExpanded", 1}, {"CustomOrder", 16777215}};
    const KbChecklist checklist = KbChecklist::fromJson(row);
    EXPECT_EQ(checklist.id, 7);
    EXPECT_EQ(checklist.name, "C");
    EXPECT_FALSE(checklist.isExpanded);
}

TEST(KbRecords, fromDataFallsBackToZeroNotToMakeDefaults) {
    // The array ends after the name. The missing head colour, status and order become 0, where
    // make() would give 0xFF000000, 1 and 16777215.
    const auto list = KbList::fromData(JsonValue::parse(R"([5, 7, ""])"));
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->id, 5);
    EXPECT_EQ(list->kanbanId, 7);
    EXPECT_EQ(list->name, "");
    EXPECT_EQ(list->headColor, 0);
    EXPECT_EQ(list->status, 0);
    EXPECT_EQ(list->customOrder, 0);

    const auto comment = KbComment::fromData(JsonValue::parse(R"([3, 1, 2, 4, "text"])"));
    ASSERT_TRUE(comment.has_value());
    EXPECT_EQ(comment->content, "text");
    EXPECT_EQ(comment->color, 0);
    EXPECT_EQ(comment->priority, 0);
    EXPECT_EQ(comment->lastModified, 0);

    // A mistyped element reads as the fallback; its neighbours are still read.
    const auto kanban = KbKanban::fromData(JsonValue::parse(R"([9, "2", 17, "x", 1])"));
    // "2" is a string where a number belongs and gives 0; 17 is a number where the name belongs
    // and gives an empty string. Neither shifts the later positions, so "x" and 1 land where they
    // should.
    ASSERT_TRUE(kanban.has_value());
    EXPECT_EQ(kanban->templateType, 0);
    EXPECT_EQ(kanban->name, "");
    EXPECT_EQ(kanban->description, "x");
    EXPECT_EQ(kanban->status, 1);
    EXPECT_EQ(kanban->customOrder, 0);

    // A valid id alone is enough for a record.
    const auto item = KbChecklistItem::fromData(JsonValue::parse(R"([8])"));
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->status, 0); // fallback 0 reads as done, not the open status of make
}

TEST(KbRecords, fromDataRejectsAnIdOfZeroOrAMistypedId) {
    // A zero id, an id sent as a string, no element at all, a null id, and an object in place of
    // an array. Each must yield no record, for every type.
    const JsonValue arrays[] = {JsonValue::parse(R"([0, 1, "a"])"), JsonValue::parse(R"(["5", 1, "a"])"),
                                JsonValue::array(), JsonValue::parse(R"([null])"), JsonValue::parse(R"({"Id": 5})")};
    for (const JsonValue& array : arrays) {
        // Adds the input to the failure message, since the same seven checks run for each one.
        SCOPED_TRACE(array.dump());
        EXPECT_FALSE(KbKanban::fromData(array));
        EXPECT_FALSE(KbList::fromData(array));
        EXPECT_FALSE(KbCard::fromData(array));
        EXPECT_FALSE(KbChecklist::fromData(array));
        EXPECT_FALSE(KbChecklistItem::fromData(array));
        EXPECT_FALSE(KbLabel::fromData(array));
        EXPECT_FALSE(KbComment::fromData(array));
    }
}

TEST(KbRecords, kanbanWireArrayCarriesTemplateTypeAndArchived) {
    KbKanban kanban = KbKanban::make({.id = 42, .name = "T", .templateType = 2});
    kanban.archived = 1;
    kanban.frameColor = 0xFFFF8800;
    const JsonValue data = kanban.toData();
    ASSERT_EQ(data.size(), 18u);
    // Template type sits at index 1, archived at 5 and the frame colour at 9.
    EXPECT_EQ(data[1], 2);
    EXPECT_EQ(data[5], 1);
    // As a signed 32-bit number 0xFFFF8800 would be -30720, so the sign must not slip in on the
    // way.
    EXPECT_EQ(data[9], 4294936576LL); // colours travel as unsigned 32-bit values
    EXPECT_EQ(KbList::make({.id = 1, .kanbanId = 0, .name = ""}).toData().size(), 9u);
    EXPECT_EQ(KbLabel::make({.id = 1, .ownerId = 0, .type = 0, .name = "", .color = 0}).toData().size(), 7u);
    EXPECT_EQ(KbKanban::fromData(data), kanban);
}

// Inputs and the expected isDone() for a card. Status 1 is enough by itself; otherwise there must
// be checklists, with at least as many done as exist.
struct CardDoneCase {
    qint64 status, listCount, listDoneCount;
    bool isDone;
};

TEST(KbCardOps, isDoneByStatusOrCompleteChecklists) {
    // With 0 of 0 a card is not done, as it has no checklist to complete. 3 of 2 still counts as
    // done, so the comparison is not a strict equality.
    const CardDoneCase cases[] = {
        {0, 0, 0, false}, {1, 0, 0, true}, {0, 2, 2, true}, {0, 2, 1, false}, {1, 2, 1, true}, {0, 2, 3, true},
    };
    for (const auto& c : cases) {
        KbCard card = KbCard::make({.id = 1, .kanbanId = 0, .listId = 0, .name = ""});
        card.status = c.status;
        card.listCount = c.listCount;
        card.listDoneCount = c.listDoneCount;
        EXPECT_EQ(card.isDone(), c.isDone) << c.status << " " << c.listCount << "/" << c.listDoneCount;
    }
}

// The first three fields go in; status and doneDate are what setDone() should leave behind.
struct SetDoneCase {
    bool done;
    qint64 listCount, listDoneCount;
    qint64 status, doneDate;
};

TEST(KbCardOps, setDoneDatesTheCardWhenDoneOrAllChecklistsComplete) {
    ScopedFakeClock clock(kNow);
    // In the third case the card is reopened while 2 of 2 checklists are complete: status becomes
    // 0, yet the card still counts as done and is dated kNow. With 1 of 2 the date is cleared.
    const SetDoneCase cases[] = {
        {true, 0, 0, 1, kNow}, {false, 0, 0, 0, 0}, {false, 2, 2, 0, kNow}, {false, 2, 1, 0, 0}, {true, 2, 1, 1, kNow},
    };
    for (const auto& c : cases) {
        KbCard card = KbCard::make({.id = 1, .kanbanId = 0, .listId = 0, .name = ""});
        // A stale date, so that both clearing it and setting it anew can be seen.
        card.doneDate = 5;
        card.listCount = c.listCount;
        card.listDoneCount = c.listDoneCount;
        card.setDone(c.done);
        EXPECT_EQ(card.status, c.status) << c.done << " " << c.listCount << "/" << c.listDoneCount;
        EXPECT_EQ(card.doneDate, c.doneDate) << c.done << " " << c.listCount << "/" << c.listDoneCount;
    }
}

TEST(KbCardOps, updateStatusFollowsChecklistsOnly) {
    ScopedFakeClock clock(kNow);
    KbCard card = KbCard::make({.id = 1, .kanbanId = 0, .listId = 0, .name = ""});
    card.status = 1;
    card.doneDate = 77;
    card.updateStatus(); // no checklists: nothing changes
    EXPECT_EQ(card.status, 1);
    EXPECT_EQ(card.doneDate, 77);

    // With 1 of 2 complete the card is reopened and loses its date, although its status had been
    // set to done before.
    card.listCount = 2;
    card.listDoneCount = 1;
    card.updateStatus();
    EXPECT_EQ(card.status, 0);
    EXPECT_EQ(card.doneDate, 0);

    // 2 of 2 closes the card again, dated with the current time and not the earlier 77.
    card.listDoneCount = 2;
    card.updateStatus();
    EXPECT_EQ(card.status, 1);
    EXPECT_EQ(card.doneDate, kNow);
}

TEST(KbCardOps, reminderAndDuration) {
    KbCard card = KbCard::make({.id = 1, .kanbanId = 0, .listId = 0, .name = "", .remindTime = kNow});
    // All reminder fields are filled so that resetReminder() has something to clear in each.
    card.eventId = 3;
    card.reminderId = 4;
    card.notificationUUID = "u";
    card.alarmId = 9;
    EXPECT_TRUE(card.hasReminder());
    card.status = 1;
    EXPECT_FALSE(card.hasReminder()); // done cards have no reminder
    // Clears the fields whatever the status; the card is still done here.
    card.resetReminder();
    EXPECT_EQ(card.remindTime, 0);
    EXPECT_EQ(card.eventId, 0);
    EXPECT_EQ(card.reminderId, 0);
    EXPECT_EQ(card.notificationUUID, "");
    EXPECT_EQ(card.alarmId, 0);

    EXPECT_FALSE(card.hasDuration());
    // An end date alone is no duration; both dates are needed. Equal start and end are accepted.
    card.endDate = kNow;
    EXPECT_FALSE(card.hasDuration());
    card.startDate = kNow;
    EXPECT_TRUE(card.hasDuration());
}

TEST(KbChecklistOps, checklistAndItemDoneStates) {
    KbChecklist checklist =
        KbChecklist::make({.id = 1, .kanbanId = 0, .listId = 0, .cardId = 0, .name = "", .checklistItemCount = 0});
    // An empty checklist counts as done, 0 of 0, unlike a card without checklists.
    EXPECT_TRUE(checklist.isDone());
    checklist.checklistItemCount = 3;
    checklist.checklistItemDoneCount = 2;
    EXPECT_FALSE(checklist.isDone());
    checklist.checklistItemDoneCount = 3;
    EXPECT_TRUE(checklist.isDone());

    ScopedFakeClock clock(kNow);
    KbChecklistItem item = KbChecklistItem::make({.id = 2,
                                                  .kanbanId = 0,
                                                  .listId = 0,
                                                  .cardId = 0,
                                                  .checklistId = 0,
                                                  .name = "",
                                                  .remindTime = kNow + 1000,
                                                  .alarmId = 4});
    EXPECT_FALSE(item.isDone());
    EXPECT_TRUE(item.hasReminder());
    // Done is stored as status 0 for items. hasReminder() turns false through the status alone, as
    // remindTime is kept.
    item.setDone(true);
    EXPECT_EQ(item.status, 0);
    EXPECT_EQ(item.doneDate, kNow);
    EXPECT_TRUE(item.isDone());
    EXPECT_FALSE(item.hasReminder());
    EXPECT_EQ(item.remindTime, kNow + 1000); // setDone leaves the reminder to the caller
    // Reopening clears the done date. The reminder was never removed, so it takes resetReminder()
    // to drop it.
    item.setDone(false);
    EXPECT_EQ(item.status, 1);
    EXPECT_EQ(item.doneDate, 0);
    item.resetReminder();
    EXPECT_EQ(item.remindTime, 0);
    EXPECT_EQ(item.alarmId, 0);
    EXPECT_FALSE(item.hasReminder());
}
