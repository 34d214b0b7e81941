/*
 * Checks two calendar actions against a real database: creating a card that carries a reminder,
 * and finding the editor that a clicked event should open. Creation runs under a fixed clock,
 * since the proposed reminder time is derived from the current time, and is judged by the rows it
 * leaves behind. The editor lookup is run over a table of cases that all build the same records; a
 * case picks the record the event names, says whether it is still shown, and gives the expected
 * target and log message.
 */
#include "core/calendar/CalendarActions.h"
#include "core/base/Utils.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/db/records/TodoEntry.h"
#include "support/KanbanRecords.h"
#include "support/PlanRecords.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace orbit;

namespace {

// Reads the date and time in the local zone, the same way the proposed reminder is worked out.
qint64 at(int y, int m, int d, int h, int min) {
    return QDateTime(QDate(y, m, d), QTime(h, min)).toMSecsSinceEpoch();
}

// The lookup cases vary just the type and the id. The other fields are fixed values that turn up
// in the event's text, which the log check compares.
CalendarEvent eventOf(int type, qint64 id) {
    CalendarEvent e;
    e.type = type;
    e.id = id;
    e.remindTime = 1700000000000;
    e.name = QStringLiteral("n");
    e.lastModified = 5;
    return e;
}

} // namespace

TEST(CalendarActions, newCardIsACollectionCardWithAnArmedProposedReminder) {
    test::TestHome home;
    // The clock has to be set before the card is made. It then stands still, so the second card
    // below is created at the very same millisecond.
    ScopedFakeClock clock(at(2024, 3, 15, 10, 7));
    const qint64 id = CalendarActions::createCard();
    const auto card = AppDatabase::instance().kbCardDao().getOne(id);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kanbanId, 0);
    EXPECT_EQ(card->listId, 0);
    EXPECT_EQ(card->name, QString());
    EXPECT_EQ(card->status, 0);
    // 10:07 + 30 min, down to the half hour: 10:30.
    EXPECT_EQ(card->remindTime, at(2024, 3, 15, 10, 30));
    const auto entries = AppDatabase::instance().todoEntryDao().getForEntry(TodoEntry::kCard, id);
    // Stops the test unless there is exactly one entry, so that entries[0] below exists and a
    // doubled reminder is noticed.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].remindTime, card->remindTime);
    EXPECT_GT(card->alarmId, 0);
    // Card and reminder entry must carry the same alarm id, which ties the two rows to one alarm.
    EXPECT_EQ(entries[0].alarmId, card->alarmId);

    // Two cards made within one millisecond still get their own ids.
    const qint64 second = CalendarActions::createCard();
    EXPECT_NE(second, id);
    EXPECT_TRUE(AppDatabase::instance().kbCardDao().getOne(second));
}

TEST(CalendarActions, aFailedCardLeavesNoReminderBehind) {
    test::TestHome home;
    ScopedFakeClock clock(at(2024, 3, 15, 10, 7));
    // Without its table the card cannot be stored, which makes createCard() fail partway.
    AppDatabase::instance().connection().exec("DROP TABLE KbCards");
    EXPECT_ANY_THROW(CalendarActions::createCard());
    // No id was returned to look up, so all entries are counted: the table must be as empty as
    // before the call.
    SQLite::Statement count(AppDatabase::instance().connection().database(), "SELECT COUNT(*) FROM TodoEntries");
    ASSERT_TRUE(count.executeStep());
    EXPECT_EQ(count.getColumn(0).getInt(), 0);
}

namespace {

// One row of the lookup table: which event is opened, and what target and log message must come of
// it.
struct TargetCase {
    const char* name;
    int type;
    // Which record the event names: 0 the open card, 1 the item, 2 the task, 3 a card that is gone,
    // 4 an item that is gone, 5 an item whose card is gone, 6 a task whose plan is gone.
    int record;
    // What the callback passed to editorTargetOf answers when asked whether the record is still on
    // show.
    bool shown;
    EventEditorTarget::Kind kind;
    const char* logged; // the message after "_showEventEditor() - ", or "" for none
};

class EditorTargets : public ::testing::TestWithParam<TargetCase> {};

} // namespace

TEST_P(EditorTargets, eventOpensTheEditorOfItsRecordOrLogsWhatIsGone) {
    const TargetCase& c = GetParam();
    test::TestHome home;
    test::KanbanRecords kanban;
    const KbKanban board = kanban.addKanban(QStringLiteral("board"), 0);
    const KbList list = kanban.addList(board.id, QStringLiteral("list"));
    const KbCard card = kanban.addCard(list, QStringLiteral("card"));
    const KbChecklist checklist = kanban.addChecklist(card, QStringLiteral("checks"), 2);
    const KbChecklistItem item = kanban.addItem(checklist, QStringLiteral("item"));
    const KbCard lostCard = kanban.addCard(list, QStringLiteral("lost"));
    const KbChecklist lostChecklist = kanban.addChecklist(lostCard, QStringLiteral("checks"), 1);
    const KbChecklistItem orphanItem = kanban.addItem(lostChecklist, QStringLiteral("orphan"));
    // The card is deleted after its checklist and item have been added, because those are built
    // from it.
    AppDatabase::instance().kbCardDao().deleteOne(lostCard);
    test::addPlan(10, QStringLiteral("plan"));
    test::addTask(11, 10, at(2024, 3, 15, 9, 0));
    // Plan 99 is not added anywhere, so this task exists without its plan.
    test::addTask(12, 99, at(2024, 3, 15, 9, 0));

    // The positions match the numbers of TargetCase::record. 424242 is an id that no record here
    // has.
    const qint64 ids[] = {card.id, item.id, 11, lostCard.id, 424242, orphanItem.id, 12};
    const CalendarEvent event = eventOf(c.type, ids[c.record]);
    const EventEditorTarget target = CalendarActions::editorTargetOf(event, [&] { return c.shown; });
    EXPECT_EQ(target.kind, c.kind);
    // For an item the target must name the card it belongs to, so both kinds of event are checked
    // against the same card id.
    if (c.kind == EventEditorTarget::Kind::card) {
        EXPECT_EQ(target.cardId, card.id);
    }
    if (c.kind == EventEditorTarget::Kind::plan) {
        EXPECT_EQ(target.planId, 10);
        EXPECT_EQ(target.taskId, 11);
    }
    const QString log = home.logText();
    // An empty text means that nothing may be logged, which the else branch checks.
    if (*c.logged) {
        EXPECT_TRUE(log.contains(QStringLiteral("_showEventEditor() - ") + QLatin1String(c.logged) +
                                 QStringLiteral(" => ") + event.toString()))
            << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("MiniEventListView"))) << log.toStdString();
    } else {
        EXPECT_FALSE(log.contains(QStringLiteral("_showEventEditor()"))) << log.toStdString();
    }
}

// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores. A task no longer shown is logged while a card no longer shown is dropped
// silently.
INSTANTIATE_TEST_SUITE_P(
    Calendar, EditorTargets,
    ::testing::Values(TargetCase{"card", 2, 0, true, EventEditorTarget::Kind::card, ""},
                      TargetCase{"itemOpensItsCard", 3, 1, true, EventEditorTarget::Kind::card, ""},
                      TargetCase{"task", 1, 2, true, EventEditorTarget::Kind::plan, ""},
                      TargetCase{"cardGone", 2, 3, true, EventEditorTarget::Kind::none, "did not find event"},
                      TargetCase{"itemGone", 3, 4, true, EventEditorTarget::Kind::none, "did not find event"},
                      TargetCase{"itemsCardGone", 3, 5, true, EventEditorTarget::Kind::none, "did not find event"},
                      TargetCase{"plansGone", 1, 6, true, EventEditorTarget::Kind::none,
                                 "did not find plan from event"},
                      TargetCase{"taskNoLongerShown", 1, 2, false, EventEditorTarget::Kind::none,
                                 "did not find plan task from event"},
                      TargetCase{"cardNoLongerShown", 2, 0, false, EventEditorTarget::Kind::none, ""},
                      TargetCase{"unknownType", 4, 0, true, EventEditorTarget::Kind::none, "unknown type for event"}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });
