#include "ReminderFixture.h"

#include "core/base/SharedPrefs.h"
#include "core/reminder/DBusNotifier.h"

#include <set>
#include <thread>
#include <tuple>

using namespace orbit;
using namespace orbit::test;

TEST_F(ReminderTest, alarmIdsStartAtOneAndAreNeverHandedOutTwice) {
    EXPECT_EQ(alarms.setAlarm(1, 1, local(2024, 6, 3, 12, 0)), 1);
    // Despite its name, the stored value is the next id to hand out: after id 1 is taken it reads
    // 2.
    EXPECT_EQ(SharedPrefs::instance().getLastUsedAlarmId(), 2);
    EXPECT_EQ(alarms.setAlarm(2, 1, local(2024, 6, 3, 12, 0)), 2);
    EXPECT_EQ(SharedPrefs::instance().getLastUsedAlarmId(), 3);

    SharedPrefs::instance().setLastUsedAlarmId(0); // 0 counts as absent: start at 1 again
    EXPECT_EQ(DesktopScheduler::nextAlarmId(), 1);

    // Four threads take 15 ids each while the counter stands at 2. A set drops repeats, so 60
    // distinct ids with 2 as the smallest mean that no two threads were given the same one and
    // that the id 1 taken above did not come back.
    std::vector<qint64> ids[4];
    std::vector<std::thread> threads;
    for (auto& list : ids)
        threads.emplace_back([&list] {
            for (int i = 0; i < 15; ++i)
                list.push_back(DesktopScheduler::nextAlarmId());
        });
    for (auto& t : threads)
        t.join();
    std::set<qint64> all;
    for (const auto& list : ids)
        all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), 60u);
    EXPECT_EQ(*all.begin(), 2);
}

// Many ids taken at once are exactly those the same number of single takes would give, from any counter.
TEST_F(ReminderTest, alarmIdsTakenTogetherMatchSingleTakes) {
    // The starts cover an absent counter (0), ordinary ones, and a negative one that reaches 0
    // while counting up, where the absent rule applies in the middle of a run.
    for (const qint64 counter : {qint64(0), qint64(1), qint64(7), qint64(-2)}) {
        SharedPrefs::instance().setLastUsedAlarmId(counter);
        std::vector<qint64> single;
        for (int i = 0; i < 5; ++i)
            single.push_back(DesktopScheduler::nextAlarmId());
        const qint64 counterAfterSingle = SharedPrefs::instance().getLastUsedAlarmId();

        SharedPrefs::instance().setLastUsedAlarmId(counter);
        EXPECT_EQ(DesktopScheduler::nextAlarmIds(5), single) << counter;
        EXPECT_EQ(SharedPrefs::instance().getLastUsedAlarmId(), counterAfterSingle) << counter;
    }

    // From a counter of 10 the two reminders get 10 and 11 in the order given, so each returned id
    // belongs to the pair at the same position; the loop below checks that the stored entries
    // agree.
    SharedPrefs::instance().setLastUsedAlarmId(10);
    const std::vector<qint64> ids =
        alarms.setAlarms(1, {{41, local(2024, 6, 3, 12, 0)}, {42, local(2024, 6, 4, 12, 0)}});
    ASSERT_EQ(ids, (std::vector<qint64>{10, 11}));
    for (const auto& [entryId, alarmId] : {std::pair<qint64, qint64>{41, 10}, {42, 11}}) {
        const std::vector<TodoEntry> entries =
            AppDatabase::instance().todoEntryDao().getForEntry(TodoEntry::kPlanTask, entryId);
        ASSERT_EQ(entries.size(), 1u) << entryId;
        EXPECT_EQ(entries[0].alarmId, alarmId) << entryId;
    }
}

TEST_F(ReminderTest, entriesStoreTheTimeAndCancelByRecord) {
    const qint64 past = ms(local(2024, 6, 1, 8, 0));
    const qint64 id = alarms.setAlarm(77, 2, QDateTime::fromMSecsSinceEpoch(past));
    const auto entry = db.todoEntryDao().getOne(id, 77, 2);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->remindTime, past); // kept although in the past
    EXPECT_EQ(entry->id.size(), 36);
    EXPECT_FALSE(db.todoEntryDao().getOne(id, 77, 1).has_value());
    alarms.cancelAlarm(77, 2);
    alarms.cancelAlarm(77, 2); // nothing left to delete, no error
    EXPECT_EQ(db.todoEntryDao().count(), 0);
}

TEST_F(ReminderTest, notificationWindowRunsFromADayAgoToTheEndOfTheMinute) {
    addPlan(1, "Plan title");
    struct Case {
        qint64 taskId;
        QDateTime due;
        bool shownAt1005;
    };
    // The clock stands at 10:05:12, but the window is laid on whole minutes: it reaches from 24
    // hours before 10:05:00, inclusive, up to but not including 10:06:00.
    const Case cases[] = {
        {10, local(2024, 6, 3, 10, 5, 30), true}, // later in this minute
        {11, local(2024, 6, 3, 10, 5, 0), true},  // the minute's start
        {12, local(2024, 6, 3, 10, 6, 0), false}, // next minute
        {13, local(2024, 6, 2, 11, 5, 0), true},  // 23 hours ago
        {14, local(2024, 6, 2, 10, 5, 0), true},  // exactly 24 hours before the tick
        {15, local(2024, 6, 2, 9, 5, 0), false},  // 25 hours ago: never shown
    };
    for (const auto& c : cases)
        addTask(c.taskId, 1, ms(c.due));

    cron.showDueNotifications();
    EXPECT_EQ(notifier->shown.size(), 4u);
    // Showing a reminder consumes its entry, so the entry must be gone for the shown tasks and
    // still be there for tasks 12 and 15.
    for (const auto& c : cases) {
        const auto task = db.planTaskDao().getOne(c.taskId);
        EXPECT_EQ(db.todoEntryDao().getOne(task->scheduleId, c.taskId, 1).has_value(), !c.shownAt1005) << c.taskId;
    }
    ASSERT_FALSE(notifier->shown.empty());
    const Notification& first = notifier->shown[0];
    EXPECT_EQ(first.title, "Plan title");
    EXPECT_EQ(first.subtitle, "Plan");
    EXPECT_EQ(first.body, "<i>task</i>");
    EXPECT_EQ(first.entryType, TodoEntry::kPlanTask);

    clock->set(ms(local(2024, 6, 3, 10, 6, 0)));
    cron.showDueNotifications();
    EXPECT_EQ(notifier->shown.size(), 5u); // 10:06:00 by the 10:06 tick; the old one still not

    // The cleaning of a week already covered removes what is more than a day overdue.
    SharedPrefs::instance().setLastAutoScheduleAlarmTime(clock->nowMs() + 1000);
    // The stored value is the end of the week already covered. One second ahead of the clock, it
    // keeps the pass from arming anything, and task 15, by now 25 hours and a minute overdue,
    // loses the last entry.
    cron.armComingWeek();
    EXPECT_EQ(db.todoEntryDao().count(), 0);
    EXPECT_TRUE(home.logText().contains("_doSchedule() - less than interval 604800000, so clean outdated entries."));
}

TEST_F(ReminderTest, notificationTextsPerEntryType) {
    addPlan(1, "P");
    addTask(10, 1, ms(local(2024, 6, 3, 10, 5)));
    const qint64 now = clock->nowMs();
    sql("INSERT INTO KbCards (Id, Name, Description, Status, RemindTime) VALUES (20, 'Card name', 'card body', 0, " +
        std::to_string(now) + ")");
    // Status reads the opposite way in the two tables: an open card has 0, an open checklist item
    // has 1.
    sql("INSERT INTO KbChecklistItems (Id, KanbanId, Name, Status, RemindTime) VALUES (30, 1, 'Item', 1, " +
        std::to_string(now) + ")");
    alarms.setAlarm(20, 2, QDateTime::fromMSecsSinceEpoch(now));
    alarms.setAlarm(30, 3, QDateTime::fromMSecsSinceEpoch(now));
    alarms.setAlarm(99, 2, QDateTime::fromMSecsSinceEpoch(now)); // the card is gone
    alarms.setAlarm(98, 1, QDateTime::fromMSecsSinceEpoch(now)); // the task is gone
    alarms.setAlarm(30, 7, QDateTime::fromMSecsSinceEpoch(now)); // unknown type

    cron.showDueNotifications();
    // Each notification names the record it reminds of, for its snooze and open answers.
    std::set<std::tuple<QString, QString, QString, int, qint64>> shown;
    for (const auto& s : notifier->shown)
        shown.insert({s.title, s.subtitle, s.body, s.entryType, s.entryId});
    const std::set<std::tuple<QString, QString, QString, int, qint64>> expected{
        {"P", "Plan", "<i>task</i>", 1, 10},
        {"Card name", "Card", "card body", 2, 20},
        {"Item", "Checklist", "Item", 3, 30}};
    EXPECT_EQ(shown, expected);
    // The set above would hide a reminder shown twice, so the plain count is checked as well.
    EXPECT_EQ(notifier->shown.size(), 3u);
    EXPECT_EQ(db.todoEntryDao().count(), 0); // every entry is consumed, shown or not
}

TEST_F(ReminderTest, aTaskWhosePlanIsGoneOrThatIsDoneIsNotAnnounced) {
    addPlan(1, "P");
    addTask(10, 1, ms(local(2024, 6, 3, 10, 5)));
    PlanTask done = addTask(11, 1, ms(local(2024, 6, 3, 10, 5)));
    addTask(20, 2, ms(local(2024, 6, 3, 10, 5))); // plan 2 does not exist
    // Marking done before the time cancels the reminder.
    alarms.cancelAlarm(done.id, TodoEntry::kPlanTask);
    // A scheduleId of 0 marks the task as done. It can be written after the cancelling, which goes
    // by record and type and does not need the alarm id.
    done.scheduleId = 0;
    db.planTaskDao().replaceOne(done);

    cron.showDueNotifications();
    ASSERT_EQ(notifier->shown.size(), 1u);
    // The entry of task 20 is consumed although nothing was shown for it, so it cannot come up
    // again at a later tick.
    EXPECT_EQ(db.todoEntryDao().count(), 0);
}

TEST_F(ReminderTest, weeklyPassRearmsTheComingWeekAndOtherwiseCleans) {
    const qint64 now = clock->nowMs();
    addPlan(1, "P");
    const PlanTask soon = addTask(10, 1, now + 3 * 86400000LL);
    const PlanTask synced = addTask(11, 1, now + 86400000LL, /*arm=*/false); // arrived by sync
    // The pass runs one millisecond later, at now + 1, and its window ends just before now + 1 +
    // kWeek, so this task falls exactly on the excluded end and must keep its alarm.
    const PlanTask later = addTask(12, 1, now + 1 + kWeek);                  // just outside the window
    addTask(13, 2, now + 3600000, false);                                    // plan missing
    PlanTask done = addTask(14, 1, now + 3600000, false);
    done.scheduleId = 0;
    db.planTaskDao().replaceOne(done);
    const qint64 stamp = db.planTaskDao().getOne(10)->lastModified;

    sql("INSERT INTO KbCards (Id, Name, Status, RemindTime, LastModified, AlarmId) VALUES "
        "(20, 'open card', 0, " +
        std::to_string(now + 3 * 86400000LL) +
        ", 555, 0), "
        "(21, 'done card', 1, " +
        std::to_string(now + 3600000) + ", 556, 0)");
    sql("INSERT INTO KbChecklistItems (Id, KanbanId, Name, Status, RemindTime, LastModified, AlarmId) VALUES "
        "(30, 1, 'open item', 1, " +
        std::to_string(now + 7200000) +
        ", 557, 0), "
        "(31, 1, 'ticked item', 0, " +
        std::to_string(now + 7200000) + ", 558, 0)");
    const qint64 entriesBefore = db.todoEntryDao().count(); // tasks 10 and 12
    EXPECT_EQ(entriesBefore, 2);

    clock->advance(1); // a pass must not stamp the rows it re-arms
    cron.armComingWeek();
    EXPECT_TRUE(home.logText().contains("_doSchedule() - run"));
    EXPECT_TRUE(home.logText().contains("_doSchedule() - plan 2 is NOT found for task 13"));
    EXPECT_EQ(SharedPrefs::instance().getLastAutoScheduleAlarmTime(), now + 1 + kWeek);

    const auto rearmed = db.planTaskDao().getOne(10);
    EXPECT_NE(rearmed->scheduleId, soon.scheduleId);
    EXPECT_EQ(rearmed->lastModified, stamp);
    EXPECT_FALSE(db.todoEntryDao().getOne(soon.scheduleId, 10, 1).has_value()); // old entry replaced
    EXPECT_EQ(db.todoEntryDao().getOne(rearmed->scheduleId, 10, 1)->remindTime, soon.dateTime);
    const auto armedSync = db.planTaskDao().getOne(11);
    EXPECT_GT(armedSync->scheduleId, 0);
    EXPECT_TRUE(db.todoEntryDao().getOne(armedSync->scheduleId, 11, 1).has_value());
    EXPECT_EQ(db.planTaskDao().getOne(12)->scheduleId, later.scheduleId);
    // Task 13 was never armed and stays at -1 because its plan is missing; 0, the mark of a done
    // task, must survive the pass too.
    EXPECT_EQ(db.planTaskDao().getOne(13)->scheduleId, -1);
    EXPECT_EQ(db.planTaskDao().getOne(14)->scheduleId, 0);

    const qint64 cardAlarm = db.connection().queryInt("SELECT AlarmId FROM KbCards WHERE Id = 20");
    EXPECT_GT(cardAlarm, 0);
    EXPECT_EQ(db.todoEntryDao().getOne(cardAlarm, 20, 2)->remindTime, now + 3 * 86400000LL);
    // A new stamp would make the row pass for a fresh edit when versions are compared, so arming
    // changes AlarmId and leaves LastModified at 555.
    EXPECT_EQ(db.connection().queryInt("SELECT LastModified FROM KbCards WHERE Id = 20"), 555);
    EXPECT_EQ(db.connection().queryInt("SELECT AlarmId FROM KbCards WHERE Id = 21"), 0);
    const qint64 itemAlarm = db.connection().queryInt("SELECT AlarmId FROM KbChecklistItems WHERE Id = 30");
    EXPECT_TRUE(db.todoEntryDao().getOne(itemAlarm, 30, 3).has_value());
    EXPECT_EQ(db.connection().queryInt("SELECT AlarmId FROM KbChecklistItems WHERE Id = 31"), 0);
    EXPECT_EQ(db.todoEntryDao().count(), 5); // 10, 11, 12, card 20, item 30

    // Within the week every tick only cleans; at the stored end the next pass runs.
    const qint64 end = SharedPrefs::instance().getLastAutoScheduleAlarmTime();
    clock->set(end - 1);
    cron.armComingWeek();
    EXPECT_EQ(db.planTaskDao().getOne(11)->scheduleId, armedSync->scheduleId);
    EXPECT_EQ(SharedPrefs::instance().getLastAutoScheduleAlarmTime(), end);
    clock->set(end);
    cron.armComingWeek();
    EXPECT_EQ(SharedPrefs::instance().getLastAutoScheduleAlarmTime(), end + kWeek);
    // Task 12 is due exactly at this end, so the new week includes it; its stamp must still be the
    // one it was added with.
    EXPECT_EQ(db.planTaskDao().getOne(12)->lastModified, later.lastModified);
}

TEST(DBusNotifierBody, subtitleIsTheFirstLineOfTheBody) {
    // The line break appears only when both parts have text, so neither a missing subtitle nor a
    // missing body leaves an empty line.
    EXPECT_EQ(DBusNotifier::composeBody("Plan", "<b>x</b>"), "Plan\n<b>x</b>");
    EXPECT_EQ(DBusNotifier::composeBody("", "body"), "body");
    EXPECT_EQ(DBusNotifier::composeBody("Card", ""), "Card");
}
