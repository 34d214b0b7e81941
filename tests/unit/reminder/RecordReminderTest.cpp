// Reminders of records that change where this device does not see it happen: records pulled from
// another device carry that device's alarm ids, and are completed, moved or deleted there.
#include "ReminderFixture.h"

#include "core/base/SharedPrefs.h"
#include "core/kanban/KanbanModel.h"
#include "core/plan/PlanModel.h"

#include <SQLiteCpp/Statement.h>

#include <functional>
#include <limits>
#include <map>
#include <set>
#include <tuple>

using namespace orbit;
using namespace orbit::test;

namespace {

using RecordKey = std::pair<int, qint64>; // entry type, entry id

std::map<RecordKey, int> entriesPerRecord(AppDatabase& db) {
    std::map<RecordKey, int> out;
    for (const TodoEntry& e : db.todoEntryDao().getAll(0, std::numeric_limits<qint64>::max()))
        ++out[{e.entryType, e.entryId}];
    return out;
}

std::set<RecordKey> shownRecords(const RecordingNotifier& notifier) {
    std::set<RecordKey> out;
    for (const Notification& n : notifier.shown)
        out.insert({n.entryType, n.entryId});
    return out;
}

} // namespace

// Each device hands out alarm ids from 1, so a record pulled from another device can carry the very
// number of an unrelated reminder here. Cancelling goes by the record.
TEST_F(ReminderTest, cancellingARecordsReminderRemovesThatRecordsEntriesOnly) {
    struct Case {
        const char* name;
        RecordKey cancelled;
        std::map<RecordKey, int> left;
    };
    const RecordKey localCard{TodoEntry::kCard, 100}, taskSameId{TodoEntry::kPlanTask, 100},
        pulledCard{TodoEntry::kCard, 200};
    const Case cases[] = {
        {"the pulled card, whose alarm id is the local card's", pulledCard, {{localCard, 1}, {taskSameId, 1}}},
        {"the local card", localCard, {{taskSameId, 1}, {pulledCard, 2}}},
        {"a task with the card's id", taskSameId, {{localCard, 1}, {pulledCard, 2}}},
        {"a record without entries",
         {TodoEntry::kChecklistItem, 100},
         {{localCard, 1}, {taskSameId, 1}, {pulledCard, 2}}},
    };
    const qint64 at = clock->nowMs() + kDay;
    for (const Case& c : cases) {
        for (const char* table : {"TodoEntries", "KbCards", "PlanTasks"})
            sql(std::string("DELETE FROM ") + table);
        const KbCard local = addCard(100, "local", at);
        addTask(100, 1, at);
        // Armed here under its own number, snoozed once; the pull then brought the other device's
        // number, which happens to be the local card's.
        alarms.setAlarm(200, TodoEntry::kCard, QDateTime::fromMSecsSinceEpoch(at));
        alarms.scheduler().snooze(200, TodoEntry::kCard);
        KbCard pulled = KbCard::make({.id = 200, .kanbanId = 1, .listId = 1, .name = "pulled", .remindTime = at});
        pulled.alarmId = local.alarmId;
        pulled.lastModified = 5;
        db.kbCardDao().upsertIfNewer(pulled);

        alarms.cancelAlarm(c.cancelled.second, c.cancelled.first);
        EXPECT_EQ(entriesPerRecord(db), c.left) << c.name;
    }
}

// The model operations that delete or complete records cancel their reminders by record too.
TEST_F(ReminderTest, deletingOrCompletingAPulledRecordKeepsTheUnrelatedReminderWithItsAlarmId) {
    const qint64 at = clock->nowMs() + kDay;
    addPlan(1, "P");
    const PlanTask localTask = addTask(10, 1, at);
    const KbCard localCard = addCard(20, "local", at);
    // Each round pulls fresh records (ids + 100 * round): a deleted id stays deleted.
    struct Case {
        const char* name;
        RecordKey pulled; // in round 0
        std::function<void(qint64 foreignAlarmId, qint64 shift)> pullThenAct;
    };
    const Case cases[] = {
        {"card deleted with its tree",
         {TodoEntry::kCard, 30},
         [&](qint64 foreign, qint64 shift) {
             KbCard card = KbCard::make({.id = 30 + shift, .kanbanId = 1, .listId = 1, .name = "c", .remindTime = at});
             card.alarmId = foreign;
             card.lastModified = 7;
             db.kbCardDao().upsertIfNewer(card);
             KanbanModel::deleteCardTree(card);
         }},
        {"card marked done",
         {TodoEntry::kCard, 31},
         [&](qint64 foreign, qint64 shift) {
             KbCard card = KbCard::make({.id = 31 + shift, .kanbanId = 1, .listId = 1, .name = "c", .remindTime = at});
             card.alarmId = foreign;
             card.lastModified = 7;
             db.kbCardDao().upsertIfNewer(card);
             KanbanModel::checkCard(card, true);
         }},
        {"checklist item deleted with its card",
         {TodoEntry::kChecklistItem, 41},
         [&](qint64 foreign, qint64 shift) {
             KbCard card = KbCard::make({.id = 40 + shift, .kanbanId = 1, .listId = 1, .name = "c"});
             db.kbCardDao().insertOne(card);
             KbChecklistItem item = KbChecklistItem::make({.id = 41 + shift,
                                                           .kanbanId = 1,
                                                           .listId = 1,
                                                           .cardId = 40 + shift,
                                                           .checklistId = 1,
                                                           .name = "i",
                                                           .remindTime = at});
             item.alarmId = foreign;
             item.lastModified = 7;
             db.kbChecklistItemDao().upsertIfNewer(item);
             KanbanModel::deleteCardTree(card);
         }},
        {"plan deleted with its tasks",
         {TodoEntry::kPlanTask, 51},
         [&](qint64 foreign, qint64 shift) {
             Plan plan =
                 Plan::make({.id = 50 + shift, .nextEventDateTime = 0, .title = "pulled", .entryTotalNumber = 1});
             db.planDao().insertOne(plan);
             PlanTask task = PlanTask::make({.dateTime = at, .id = 51 + shift, .planId = 50 + shift});
             task.scheduleId = foreign;
             task.lastModified = 7;
             db.planTaskDao().upsertIfNewer(task);
             std::vector<Plan> list{plan};
             PlanModel::fresh()->deletePlanAt(list, 0);
         }},
    };
    qint64 shift = 0;
    for (const Case& c : cases) {
        for (const qint64 foreign : {localTask.scheduleId, localCard.alarmId}) {
            shift += 100;
            // Armed here before the other device's version arrived.
            alarms.setAlarm(c.pulled.second + shift, c.pulled.first, QDateTime::fromMSecsSinceEpoch(at));
            c.pullThenAct(foreign, shift);
            const auto left = entriesPerRecord(db);
            EXPECT_EQ(left, (std::map<RecordKey, int>{{{TodoEntry::kPlanTask, 10}, 1}, {{TodoEntry::kCard, 20}, 1}}))
                << c.name << " carrying alarm id " << foreign;
            // The survivors still fire: their records kept the alarm ids their entries have.
            EXPECT_TRUE(db.todoEntryDao().getOne(localTask.scheduleId, 10, TodoEntry::kPlanTask).has_value());
            EXPECT_TRUE(db.todoEntryDao().getOne(localCard.alarmId, 20, TodoEntry::kCard).has_value());
        }
    }
}

// An entry is shown only while its record exists, is open, and still has that reminder time (to the
// minute); otherwise it is dropped without a word.
TEST_F(ReminderTest, aDueEntryIsShownOnlyWhileItsRecordStillHasThatReminder) {
    const qint64 due = ms(local(2024, 6, 3, 10, 5, 30)); // shown by the 10:05 tick
    addPlan(1, "P");
    addPlan(2, "Q");
    struct Case {
        const char* name;
        RecordKey record;
        std::function<void()> change; // what happened to the record after it was armed
        bool shown;
    };
    auto updateCard = [&](qint64 id, const std::function<void(KbCard&)>& edit) {
        KbCard card = *db.kbCardDao().getOne(id);
        edit(card);
        db.kbCardDao().replaceOne(card);
    };
    auto updateTask = [&](qint64 id, const std::function<void(PlanTask&)>& edit) {
        PlanTask task = *db.planTaskDao().getOne(id);
        edit(task);
        db.planTaskDao().replaceOne(task);
    };
    auto updateItem = [&](qint64 id, const std::function<void(KbChecklistItem&)>& edit) {
        KbChecklistItem item = *db.kbChecklistItemDao().getOne(id);
        edit(item);
        db.kbChecklistItemDao().replaceOne(item);
    };
    const std::vector<Case> cases = {
        {"card unchanged", {2, 1}, [] {}, true},
        {"card moved within the minute",
         {2, 2},
         [&] { updateCard(2, [&](KbCard& c) { c.remindTime = due + 20000; }); },
         true},
        {"card moved to a later minute",
         {2, 3},
         [&] { updateCard(3, [&](KbCard& c) { c.remindTime = due + 25 * kMinute; }); },
         false},
        {"card moved to yesterday",
         {2, 4},
         [&] { updateCard(4, [&](KbCard& c) { c.remindTime = due - kDay; }); },
         false},
        {"card reminder removed", {2, 5}, [&] { updateCard(5, [](KbCard& c) { c.resetReminder(); }); }, false},
        {"card marked done", {2, 6}, [&] { updateCard(6, [](KbCard& c) { c.status = 1; }); }, false},
        {"card done through its checklists",
         {2, 7},
         [&] {
             updateCard(7, [](KbCard& c) {
                 c.listCount = 1;
                 c.listDoneCount = 1;
             });
         },
         false},
        {"card deleted", {2, 8}, [&] { db.kbCardDao().deleteOne(*db.kbCardDao().getOne(8)); }, false},
        {"task unchanged", {1, 11}, [] {}, true},
        {"task done", {1, 12}, [&] { updateTask(12, [](PlanTask& t) { t.scheduleId = 0; }); }, false},
        {"task moved to tomorrow",
         {1, 13},
         [&] { updateTask(13, [&](PlanTask& t) { t.dateTime = due + kDay; }); },
         false},
        {"task's plan deleted", {1, 14}, [&] { db.planDao().deleteOne(*db.planDao().getOne(2)); }, false},
        {"task deleted", {1, 15}, [&] { db.planTaskDao().deleteOne(*db.planTaskDao().getOne(15)); }, false},
        {"item unchanged", {3, 21}, [] {}, true},
        {"item ticked off", {3, 22}, [&] { updateItem(22, [](KbChecklistItem& i) { i.setDone(true); }); }, false},
        {"item moved an hour earlier",
         {3, 23},
         [&] { updateItem(23, [&](KbChecklistItem& i) { i.remindTime = due - 60 * kMinute; }); },
         false},
        {"item deleted",
         {3, 24},
         [&] { db.kbChecklistItemDao().deleteOne(*db.kbChecklistItemDao().getOne(24)); },
         false},
    };
    for (const Case& c : cases) {
        const auto [type, id] = c.record;
        if (type == TodoEntry::kCard)
            addCard(id, QStringLiteral("card %1").arg(id), due);
        else if (type == TodoEntry::kPlanTask)
            addTask(id, id == 14 ? 2 : 1, due);
        else
            addItem(id, 1, QStringLiteral("item %1").arg(id), due);
    }
    clock->advance(1000);
    for (const Case& c : cases)
        c.change();

    cron.showDueNotifications();
    std::set<RecordKey> expected;
    for (const Case& c : cases)
        if (c.shown)
            expected.insert(c.record);
    EXPECT_EQ(shownRecords(*notifier), expected);
    for (const Case& c : cases)
        EXPECT_EQ(shownRecords(*notifier).count(c.record), c.shown ? 1u : 0u) << c.name;
    EXPECT_EQ(notifier->shown.size(), expected.size());
    EXPECT_EQ(db.todoEntryDao().count(), 0); // every due entry is consumed, shown or not
}

TEST_F(ReminderTest, aRecordWithSeveralDueEntriesIsAnnouncedOnce) {
    const qint64 due = ms(local(2024, 6, 3, 10, 5, 0));
    addCard(1, "twice", due);
    // A second entry for the same reminder, as an older version left when a pulled card was re-armed.
    alarms.setAlarm(1, TodoEntry::kCard, QDateTime::fromMSecsSinceEpoch(due));
    addCard(2, "other", due);
    cron.showDueNotifications();
    const std::vector<QString> titles = shownTitles();
    EXPECT_EQ(std::multiset<QString>(titles.begin(), titles.end()), (std::multiset<QString>{"other", "twice"}));
    EXPECT_EQ(db.todoEntryDao().count(), 0);
}

// After a pull the records due in the coming week get their entries at once, by the weekly pass's rules,
// without waiting for that pass; what the pull stored is not written again.
TEST_F(ReminderTest, afterAPullTheRecordsDueInTheComingWeekAreArmed) {
    const qint64 now = clock->nowMs();
    addPlan(1, "P");
    struct Case {
        const char* name;
        RecordKey record;
        std::function<void()> arrive; // how the record and its entries stand after the pull
        std::vector<qint64> entries;  // the record's entry times afterwards
    };
    // Pulled versions carry the other device's alarm id (77) and its stamp (5).
    auto pulledTask = [&](qint64 id, qint64 planId, qint64 due, qint64 scheduleId = 77) {
        PlanTask t = PlanTask::make({.dateTime = due, .id = id, .planId = planId});
        t.scheduleId = scheduleId;
        t.lastModified = 5;
        db.planTaskDao().upsertIfNewer(t);
    };
    auto pulledCard = [&](qint64 id, qint64 remindTime, qint64 status = 0) {
        KbCard c = KbCard::make(
            {.id = id, .kanbanId = 1, .listId = 1, .name = "c", .status = status, .remindTime = remindTime});
        c.alarmId = 77;
        c.lastModified = 5;
        db.kbCardDao().upsertIfNewer(c);
    };
    auto pulledItem = [&](qint64 id, qint64 remindTime, qint64 status = 1) {
        KbChecklistItem i = KbChecklistItem::make({.id = id,
                                                   .kanbanId = 1,
                                                   .listId = 1,
                                                   .cardId = 1,
                                                   .checklistId = 1,
                                                   .name = "i",
                                                   .status = status,
                                                   .remindTime = remindTime});
        i.alarmId = 77;
        i.lastModified = 5;
        db.kbChecklistItemDao().upsertIfNewer(i);
    };
    auto arm = [&](RecordKey r, qint64 at) { alarms.setAlarm(r.second, r.first, QDateTime::fromMSecsSinceEpoch(at)); };
    const qint64 in2Days = now + 2 * kDay, in3Days = now + 3 * kDay, inAnHour = now + 60 * kMinute;
    const std::vector<Case> cases = {
        {"new task due in two days", {1, 10}, [&] { pulledTask(10, 1, in2Days); }, {in2Days}},
        {"task moved from its armed time",
         {1, 11},
         [&] {
             arm({1, 11}, in3Days);
             pulledTask(11, 1, in2Days);
         },
         {in2Days}},
        {"task armed at its minute already",
         {1, 12},
         [&] {
             arm({1, 12}, in2Days + 20000);
             pulledTask(12, 1, in2Days);
         },
         {in2Days + 20000}},
        {"task done there", {1, 13}, [&] { pulledTask(13, 1, in2Days, 0); }, {}},
        {"task whose plan is missing", {1, 14}, [&] { pulledTask(14, 99, in2Days); }, {}},
        {"task due in eight days", {1, 15}, [&] { pulledTask(15, 1, now + 8 * kDay); }, {}},
        {"task due an hour ago", {1, 16}, [&] { pulledTask(16, 1, now - 60 * kMinute); }, {}},
        {"card due in three days", {2, 20}, [&] { pulledCard(20, in3Days); }, {in3Days}},
        {"card moved from tomorrow to the day after",
         {2, 21},
         [&] {
             arm({2, 21}, now + kDay);
             pulledCard(21, in2Days);
         },
         {in2Days}},
        {"card done there", {2, 22}, [&] { pulledCard(22, in3Days, 1); }, {}},
        {"card whose reminder passed, snoozed here",
         {2, 23},
         [&] {
             pulledCard(23, now - 5 * kMinute);
             alarms.scheduler().snooze(23, TodoEntry::kCard);
         },
         {now + DesktopScheduler::kSnoozeMs}},
        // This minute's tick has run: a reminder due in it was shown then, if it was armed.
        {"card due later this minute", {2, 24}, [&] { pulledCard(24, now + 30000); }, {}},
        {"card due at the start of the next minute", {2, 25}, [&] { pulledCard(25, now + 48000); }, {now + 48000}},
        {"item due in an hour", {3, 30}, [&] { pulledItem(30, inAnHour); }, {inAnHour}},
        {"item ticked off there", {3, 31}, [&] { pulledItem(31, inAnHour, 0); }, {}},
    };
    for (const Case& c : cases)
        c.arrive();
    // The alarm id and stamp of every pulled row, to see that arming writes none of them.
    auto rowsAsPulled = [&] {
        std::vector<std::tuple<std::string, qint64, qint64, qint64>> rows;
        for (const auto& [table, alarm] : {std::pair{"PlanTasks", "ScheduleId"}, std::pair{"KbCards", "AlarmId"},
                                           std::pair{"KbChecklistItems", "AlarmId"}}) {
            SQLite::Statement stmt(db.connection().database(), std::string("SELECT Id, ") + alarm +
                                                                   ", LastModified FROM " + table + " ORDER BY Id");
            while (stmt.executeStep())
                rows.emplace_back(table, stmt.getColumn(0).getInt64(), stmt.getColumn(1).getInt64(),
                                  stmt.getColumn(2).getInt64());
        }
        return rows;
    };
    const auto pulledRows = rowsAsPulled();
    ASSERT_EQ(pulledRows.size(), cases.size());

    alarms.armPulledRecords();
    for (const Case& c : cases)
        EXPECT_EQ(entryTimes(c.record.second, c.record.first), c.entries) << c.name;
    EXPECT_EQ(rowsAsPulled(), pulledRows);

    // A second pull that brought nothing arms nothing again.
    const auto before = db.todoEntryDao().getAll(0, std::numeric_limits<qint64>::max());
    alarms.armPulledRecords();
    const auto after = db.todoEntryDao().getAll(0, std::numeric_limits<qint64>::max());
    std::set<QString> idsBefore, idsAfter;
    for (const auto& e : before)
        idsBefore.insert(e.id);
    for (const auto& e : after)
        idsAfter.insert(e.id);
    EXPECT_EQ(idsAfter, idsBefore);
}

// Done means no reminder, also for a card that becomes done because its last open checklist item was
// ticked off (the card editor's order: item, checklist counts, card counts, then the card's status).
TEST_F(ReminderTest, aCardDoneThroughItsLastChecklistItemLosesItsReminder) {
    struct Case {
        const char* name;
        qint64 listCount, listDoneCountAfter;
        qint64 remindTime;
        qint64 statusAfter;
        bool keepsReminder;
    };
    const qint64 at = ms(local(2024, 6, 3, 11, 0));
    const Case cases[] = {
        {"last checklist complete", 1, 1, at, 1, false},
        {"one of two checklists complete", 2, 1, at, 0, true},
        {"both of two complete", 2, 2, at, 1, false},
        {"no reminder to lose", 1, 1, 0, 1, false},
    };
    qint64 id = 0;
    for (const Case& c : cases) {
        ++id;
        KbCard card = addCard(id, c.name, c.remindTime, c.remindTime != 0);
        card.listCount = c.listCount;
        card.listDoneCount = c.listDoneCountAfter;
        card.updateStatus();
        db.kbCardDao().replaceOne(card);
        const KbCard stored = *db.kbCardDao().getOne(id);
        EXPECT_EQ(stored.status, c.statusAfter) << c.name;
        EXPECT_EQ(stored.remindTime, c.keepsReminder ? c.remindTime : 0) << c.name;
        EXPECT_EQ(stored.alarmId != 0, c.keepsReminder) << c.name;
    }
    // Unticking an item opens the card again; the reminder does not come back.
    KbCard reopened = *db.kbCardDao().getOne(1);
    reopened.listDoneCount = 0;
    reopened.updateStatus();
    EXPECT_EQ(reopened.status, 0);
    EXPECT_EQ(reopened.remindTime, 0);

    // The entries armed for the completed cards are dropped when due, even if no one cancelled them.
    clock->set(at);
    cron.showDueNotifications();
    EXPECT_EQ(shownTitles(), (std::vector<QString>{"one of two checklists complete"}));
}
