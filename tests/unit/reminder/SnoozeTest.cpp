// What the user does with a reminder (snooze it, click it), and what shows when the program starts.
#include "ReminderFixture.h"

#include "core/base/SharedPrefs.h"
#include "core/reminder/DBusNotifier.h"

#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <tuple>

using namespace orbit;
using namespace orbit::test;

namespace {

std::vector<TodoEntry> allEntries(AppDatabase& db) {
    return db.todoEntryDao().getAll(std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

using Shown = std::tuple<QString, QString, QString, int, qint64>;

std::set<Shown> asSet(const std::vector<Notification>& shown) {
    std::set<Shown> out;
    for (const Notification& n : shown)
        out.insert({n.title, n.subtitle, n.body, n.entryType, n.entryId});
    return out;
}

} // namespace

TEST_F(ReminderTest, aSnoozedReminderShowsAgainTenMinutesLaterAndTheRecordStaysAsItWas) {
    const qint64 due = ms(local(2024, 6, 3, 10, 5, 30));
    addPlan(1, "Evening review");
    addTask(10, 1, due);
    addCard(20, "Card", due);
    addItem(30, 20, "Item", due);
    const auto rowsOf = [&] {
        return std::tuple{*db.planTaskDao().getOne(10), *db.kbCardDao().getOne(20),
                          *db.kbChecklistItemDao().getOne(30)};
    };
    const auto before = rowsOf();

    cron.showDueNotifications(); // the 10:05 tick
    ASSERT_EQ(notifier->shown.size(), 3u);
    const std::vector<Notification> first = notifier->shown;
    clock->set(ms(local(2024, 6, 3, 10, 6, 40))); // the user answers a minute later
    for (std::size_t i = 0; i < first.size(); ++i)
        notifier->snooze(i);

    const auto entries = allEntries(db);
    ASSERT_EQ(entries.size(), 3u);
    for (const TodoEntry& e : entries) {
        EXPECT_TRUE(e.isSnooze());
        EXPECT_EQ(e.remindTime, ms(local(2024, 6, 3, 10, 16, 40)));
    }
    EXPECT_EQ(rowsOf(), before); // reminder times, alarm ids and stamps untouched

    clock->set(ms(local(2024, 6, 3, 10, 15, 0)));
    cron.showDueNotifications();
    EXPECT_EQ(notifier->shown.size(), 3u);
    clock->set(ms(local(2024, 6, 3, 10, 16, 0)));
    cron.showDueNotifications();
    ASSERT_EQ(notifier->shown.size(), 6u);
    const std::vector<Notification> again(notifier->shown.begin() + 3, notifier->shown.end());
    EXPECT_EQ(asSet(again), asSet(first));
    EXPECT_EQ(db.todoEntryDao().count(), 0);
    EXPECT_EQ(rowsOf(), before);

    // Snoozing a snoozed reminder works the same way.
    notifier->snooze(3);
    clock->set(ms(local(2024, 6, 3, 10, 26, 0)));
    cron.showDueNotifications();
    ASSERT_EQ(notifier->shown.size(), 7u);
    EXPECT_EQ(notifier->shown[6], notifier->shown[3]);
}

// A snooze stands for the reminder it snoozed: what cancels or outdates that reminder drops it too.
TEST_F(ReminderTest, aSnoozeEndsWithTheReminderItSnoozed) {
    const qint64 due = ms(local(2024, 6, 3, 10, 5, 0));
    struct Case {
        const char* name;
        std::function<void(KbCard&)> afterSnooze;
        bool shownAgain;
    };
    const Case cases[] = {
        {"nothing changed", [](KbCard&) {}, true},
        {"reminder moved earlier, still before the snooze",
         [&](KbCard& c) {
             c.remindTime = due - 30 * kMinute;
             db.kbCardDao().replaceOne(c);
         },
         true},
        {"card marked done",
         [&](KbCard& c) {
             c.status = 1;
             db.kbCardDao().replaceOne(c);
         },
         false},
        {"reminder moved past the snooze",
         [&](KbCard& c) {
             c.remindTime = due + kDay;
             db.kbCardDao().replaceOne(c);
         },
         false},
        {"card deleted", [&](KbCard& c) { db.kbCardDao().deleteOne(c); }, false},
        {"reminder cancelled", [&](KbCard& c) { alarms.cancelAlarm(c.id, TodoEntry::kCard); }, false},
    };
    qint64 id = 0;
    for (const Case& c : cases)
        addCard(++id, c.name, due);
    cron.showDueNotifications();
    ASSERT_EQ(notifier->shown.size(), std::size(cases));
    for (std::size_t i = 0; i < notifier->shown.size(); ++i)
        notifier->snooze(i);
    for (KbCard card : db.kbCardDao().selectRecords("SELECT * FROM KbCards"))
        cases[card.id - 1].afterSnooze(card);

    notifier->shown.clear();
    clock->advance(DesktopScheduler::kSnoozeMs);
    cron.showDueNotifications();
    std::vector<QString> expected;
    for (const Case& c : cases)
        if (c.shownAgain)
            expected.push_back(c.name);
    std::vector<QString> titles = shownTitles();
    std::sort(titles.begin(), titles.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(db.todoEntryDao().count(), 0);
}

// A click on a reminder reaches whoever opens records; while no one listens, reminders are not clickable.
TEST_F(ReminderTest, aClickedReminderIsReportedAsItsRecord) {
    DesktopScheduler& scheduler = alarms.scheduler();
    EXPECT_FALSE(notifier->offersOpening());
    QObject window;
    std::vector<std::pair<qint64, int>> opened;
    QObject::connect(&scheduler, &DesktopScheduler::notificationActivated, &window,
                     [&](qint64 entryId, int entryType) { opened.emplace_back(entryId, entryType); });
    EXPECT_TRUE(notifier->offersOpening());

    addPlan(1, "P");
    addTask(10, 1, clock->nowMs());
    addItem(30, 20, "Item", clock->nowMs());
    cron.showDueNotifications();
    ASSERT_EQ(notifier->shown.size(), 2u);
    notifier->open(1);
    notifier->open(0);
    const std::vector<std::pair<qint64, int>> expected{{notifier->shown[1].entryId, notifier->shown[1].entryType},
                                                       {notifier->shown[0].entryId, notifier->shown[0].entryType}};
    EXPECT_EQ(opened, expected);
    using Opened = std::set<std::pair<qint64, int>>;
    EXPECT_EQ(Opened(opened.begin(), opened.end()),
              (Opened{{10, TodoEntry::kPlanTask}, {30, TodoEntry::kChecklistItem}}));
    EXPECT_EQ(db.todoEntryDao().count(), 0); // opening is no snooze

    // The window goes away: the click is no longer offered, and a late one reaches no one.
    QObject::disconnect(&scheduler, &DesktopScheduler::notificationActivated, &window, nullptr);
    EXPECT_FALSE(notifier->offersOpening());
}

// Windows and screens that listen for clicks come and go; one destroyed while connected must neither hang
// (the disconnection runs under Qt's connection lock) nor leave the click offered.
TEST_F(ReminderTest, listenersDestroyedWhileConnectedAreForgotten) {
    DesktopScheduler& scheduler = alarms.scheduler();
    for (int i = 0; i < 1000; ++i) {
        auto listener = std::make_unique<QObject>();
        QObject::connect(&scheduler, &DesktopScheduler::notificationActivated, listener.get(), [](qint64, int) {});
        ASSERT_TRUE(notifier->offersOpening());
    }
    EXPECT_FALSE(notifier->offersOpening());
}

TEST(DBusNotifierActions, snoozeOnlyWhereTheServiceShowsButtonsAndOpenOnlyWhileSomeoneListens) {
    struct Case {
        bool ofRecord, serviceShowsActions, offersOpening;
        QStringList actions;
    };
    const Notification ofRecord{.title = "t", .subtitle = "Card", .body = "b", .entryType = 2, .entryId = 5};
    const Notification plain{.title = "t", .subtitle = "s", .body = "b"};
    const Case cases[] = {
        {true, true, false, {"snooze", "Snooze 10 minutes"}},
        {true, true, true, {"snooze", "Snooze 10 minutes", "default", "Open"}},
        {true, false, true, {}},
        {true, false, false, {}},
        {false, true, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DBusNotifier::actionsFor(c.ofRecord ? ofRecord : plain, c.serviceShowsActions, c.offersOpening),
                  c.actions)
            << c.ofRecord << c.serviceShowsActions << c.offersOpening;
}

// Start-up after time away: what came due within the last day shows once, at once; older reminders
// are dropped without a word; the coming week is armed.
TEST_F(ReminderTest, atStartTheLastDaysRemindersShowOnceAndOlderOnesAreDropped) {
    const qint64 now = clock->nowMs(); // Monday 10:05:12
    addPlan(1, "P");
    struct Case {
        const char* comment;
        qint64 due;
        bool armed; // an entry from before the time away
        bool shownAtStart;
    };
    const Case cases[] = {
        {"last week", now - 6 * kDay, true, false},
        {"the day before yesterday", now - 2 * kDay, true, false},
        {"yesterday evening", ms(local(2024, 6, 2, 20, 0)), true, true},
        {"half a minute ahead", now + 30000, true, true},
        {"this afternoon", ms(local(2024, 6, 3, 15, 0)), true, false},
        {"in three days, never armed", now + 3 * kDay, false, false},
    };
    qint64 id = 0;
    for (const Case& c : cases) {
        PlanTask t = addTask(++id, 1, c.due, c.armed);
        t.comment = c.comment;
        db.planTaskDao().replaceOne(t);
    }
    // The last weekly pass ran before the week away.
    SharedPrefs::instance().setLastAutoScheduleAlarmTime(now - 8 * kDay + kWeek);

    cron.start();
    EXPECT_EQ(cron.tickCount(), 1);
    std::vector<QString> bodies;
    for (const Notification& n : notifier->shown)
        bodies.push_back(n.body);
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<QString>{"half a minute ahead", "yesterday evening"}));
    EXPECT_EQ(SharedPrefs::instance().getLastAutoScheduleAlarmTime(), now + kWeek);
    EXPECT_EQ(entryTimes(6, TodoEntry::kPlanTask), std::vector<qint64>{now + 3 * kDay});

    // The next minute cleans what is more than a day overdue; nothing more is shown.
    clock->advance(kMinute);
    cron.showDueNotifications();
    cron.armComingWeek();
    EXPECT_EQ(notifier->shown.size(), 2u);
    for (qint64 stale : {1, 2})
        EXPECT_TRUE(entryTimes(stale, TodoEntry::kPlanTask).empty()) << stale;
    EXPECT_EQ(entryTimes(5, TodoEntry::kPlanTask), std::vector<qint64>{ms(local(2024, 6, 3, 15, 0))});
}

// Between weekly passes a tick cleans what is more than a day overdue, but only after showing: the
// notifications take everything from a day before the minute's start.
TEST_F(ReminderTest, aTickBetweenPassesShowsBeforeItCleans) {
    const qint64 now = clock->nowMs(); // 10:05:12
    SharedPrefs::instance().setLastAutoScheduleAlarmTime(now + kDay);
    addPlan(1, "P");
    addTask(1, 1, ms(local(2024, 6, 2, 10, 5, 5)));  // a day and 7 seconds ago: still in this tick's day
    addTask(2, 1, ms(local(2024, 6, 2, 10, 4, 59))); // before it: cleaned
    cron.start();
    ASSERT_EQ(notifier->shown.size(), 1u);
    EXPECT_EQ(notifier->shown[0].entryId, 1);
    EXPECT_EQ(db.todoEntryDao().count(), 0);
    EXPECT_TRUE(home.logText().contains("_doSchedule() - less than interval 604800000, so clean outdated entries."));
}
