/*
 * Drives reminders end to end over a real but private D-Bus daemon. A cron tick makes the
 * scheduler's DBusNotifier call the NotificationListener, which holds the notification service's
 * name on that bus, and button presses travel back as signals. The listener lives in the test's
 * own thread, so nothing arrives until events are processed; the tests therefore poll with waitFor
 * or settled. Time is set by hand through ScopedFakeClock before a tick. The scheduler outlives
 * the single test, so the fixture gives it a notifier on the test's bus and takes that away again
 * at the end.
 */
#include "NotificationListener.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/plan/PlanModel.h"
#include "core/reminder/AlarmManager.h"
#include "core/reminder/DBusNotifier.h"
#include "core/reminder/ReminderCron.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace orbit;

namespace {

// A private session bus for the duration of one test.
class PrivateBus {
public:
    // A failure leaves `address_` empty instead of being reported here, since gtest's ASSERT
    // macros can't be used in a constructor; SetUp checks for it.
    PrivateBus() {
        // --nofork keeps the daemon as the direct child, so that kill() reaches it, and
        // --print-address makes it write the address that is read below.
        daemon_.start(QStringLiteral(ORBIT_DBUS_DAEMON),
                      {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork"),
                       QStringLiteral("--nopidfile")});
        if (!daemon_.waitForStarted(5000))
            return;
        QDeadlineTimer deadline(5000);
        // Output may arrive in pieces, so this waits for a whole line; half an address would be
        // useless. The short waits let the deadline be checked in between.
        while (!daemon_.canReadLine() && !deadline.hasExpired())
            daemon_.waitForReadyRead(100);
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        daemon_.kill();
        daemon_.waitForFinished(3000);
    }
    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

// Handles events until `pred` holds or the time is up. The last call to `pred` counts a condition
// met by the final batch of events. A test that expects nothing to happen spends the full `ms`
// here.
template <class Pred> bool waitFor(Pred pred, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!pred() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return pred();
}

// SetUp builds the chain from the bus upwards: daemon, listener, notifier. A test that changes the
// listener's capabilities has to call installNotifier again.
class NotifyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        // Connection names are per process: each test's bus gets its own.
        static int run = 0;
        suffix = QString::number(++run);
        server = connect(QStringLiteral("listener"));
        ASSERT_TRUE(server.isConnected());
        // The object is in place before the service name is taken, so whoever finds the name also
        // finds the object.
        ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &listener,
                                          QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.Notifications")));
        // Comes last because initialize() succeeds only while the service name is owned.
        installNotifier();
    }
    void TearDown() override {
        // The scheduler lives on after the test, so it gets another notifier before the
        // connections of the present one are closed.
        AlarmManager::instance().scheduler().setNotifier(std::make_unique<DBusNotifier>());
        for (const QString& name : names)
            QDBusConnection::disconnectFromBus(name);
    }

    // Notes the name so that TearDown can close the connection. The suffix matters because
    // connectToBus returns an existing connection for a name already in use, which could belong to
    // an earlier test's bus.
    QDBusConnection connect(const QString& role) {
        names << role + suffix;
        return QDBusConnection::connectToBus(bus.address(), names.last());
    }
    // A notifier of its own connection, asking the listener's capabilities as it stands now.
    void installNotifier() {
        // The count of names keeps a second notifier in the same test apart from the first: in run
        // 1 they are client1-1 and client2-1. The dash separates the count from the run number.
        auto notifier = std::make_unique<DBusNotifier>(connect(QStringLiteral("client%1-").arg(names.size())));
        clientName = names.last();
        ASSERT_TRUE(notifier->initialize());
        AlarmManager::instance().scheduler().setNotifier(std::move(notifier));
    }
    // Every Notify the notifier has sent has reached the listener once this returns true: the listener
    // answers the calls of one connection in order. (A notifier that still waits for the capabilities
    // has sent nothing yet; the tests use this after it has shown something.)
    bool settled() {
        // The name is already connected, so this is the notifier's own connection, and the call
        // queues behind its Notify calls. Another connection would prove nothing about their
        // order.
        QDBusConnection own = QDBusConnection::connectToBus(bus.address(), clientName);
        QDBusPendingCall pending = own.asyncCall(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetCapabilities")));
        // An error reply counts as not settled, as does no reply within the time limit.
        return waitFor([&] { return pending.isFinished(); }) && !pending.isError();
    }

    // Declared first and so destroyed last: the daemon outlasts the other members.
    PrivateBus bus;
    QString suffix;
    QStringList names;
    // A placeholder under a name that isn't connected; SetUp assigns the real connection.
    QDBusConnection server{QStringLiteral("none")};
    NotificationListener listener;
    QString clientName;
    test::TestHome home;
};

} // namespace

// Ticks work by the minute: a reminder due at 10:05:20 stays quiet at the 10:04 tick and shows at
// the 10:05 tick, 20 seconds ahead of its exact time.
TEST_F(NotifyTest, aReminderForTheNextMinuteRaisesANotification) {
    ScopedFakeClock clock(QDateTime(QDate(2024, 6, 3), QTime(10, 4, 30)).toMSecsSinceEpoch());
    ReminderCron cron;
    const QDateTime due(QDate(2024, 6, 3), QTime(10, 5, 20));
    const qint64 planId = PlanModel::current()->createCustomPlan(due, QStringLiteral("Evening review"));
    PlanTask task = AppDatabase::instance().planTaskDao().getManyForPlan(planId).front();
    task.comment = QStringLiteral("Read <b>chapter 3</b>");
    AppDatabase::instance().planTaskDao().replaceOne(task);

    cron.showDueNotifications(); // the 10:04 tick: not yet
    QCoreApplication::processEvents();
    EXPECT_FALSE(waitFor([&] { return !listener.calls.empty(); }, 300));
    // The early tick must leave the entry in place, or the next one would have nothing to show.
    EXPECT_EQ(AppDatabase::instance().todoEntryDao().count(), 1);

    clock->set(QDateTime(QDate(2024, 6, 3), QTime(10, 5, 0, 40)).toMSecsSinceEpoch());
    cron.showDueNotifications(); // the 10:05 tick
    ASSERT_TRUE(waitFor([&] { return !listener.calls.empty(); }));
    const auto& call = listener.calls.front();
    EXPECT_EQ(call.appName, "Orbit");
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_EQ(call.summary, "Evening review");
    // The listener names only "body" as a capability, so the tags are expected as typed, and no
    // buttons are expected either.
    EXPECT_EQ(call.body, "Plan\nRead <b>chapter 3</b>");
    EXPECT_TRUE(call.actions.isEmpty());
    EXPECT_TRUE(call.hints.value(QStringLiteral("suppress-sound")).toBool());
    // The desktop finds the program's name and icon through its desktop entry, orbit.desktop.
    EXPECT_EQ(call.hints.value(QStringLiteral("desktop-entry")).toString(), "orbit");
    // In the notification protocol -1 leaves the display time to the server.
    EXPECT_EQ(call.expireTimeout, -1);
    // Showing the reminder uses up its entry, which is why the repeated tick below finds nothing.
    EXPECT_EQ(AppDatabase::instance().todoEntryDao().count(), 0);

    cron.showDueNotifications(); // shown once
    EXPECT_FALSE(waitFor([&] { return listener.calls.size() > 1; }, 300));
}

// Covers two ways to fail: a bus on which nobody owns the service name, and no bus at all. In
// both, show() may still be called after initialize() has returned false, and it leaves a line in
// the log.
TEST_F(NotifyTest, withoutANotificationServiceTheJobLogsAndGoesOn) {
    ASSERT_TRUE(server.unregisterService(QStringLiteral("org.freedesktop.Notifications")));
    DBusNotifier lonely(QDBusConnection::connectToBus(bus.address(), QStringLiteral("lonely") + suffix));
    EXPECT_FALSE(lonely.initialize());
    lonely.show({.title = QStringLiteral("t"), .subtitle = QStringLiteral("Plan"), .body = QStringLiteral("b")});
    // This failure comes as a reply over the bus, so events must be processed before it is logged.
    // Without a bus, below, the line is expected as soon as show() returns.
    EXPECT_TRUE(waitFor([&] { return home.logText().contains("notification service did not answer"); }));
    EXPECT_TRUE(listener.calls.empty());
    // This connection wasn't made through connect(), so TearDown doesn't know its name.
    QDBusConnection::disconnectFromBus(QStringLiteral("lonely") + suffix);

    DBusNotifier noBus(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(noBus.initialize());
    noBus.show({.title = QStringLiteral("t"), .subtitle = QStringLiteral("Plan"), .body = QStringLiteral("b")});
    EXPECT_TRUE(home.logText().contains("no session bus"));
}

// Where the server shows buttons, a reminder offers a snooze; pressing it brings the reminder back ten
// minutes later, and only TodoEntries changes. Presses count only from the server, once per notification.
TEST_F(NotifyTest, aSnoozePressedOnTheNotificationShowsTheReminderAgainTenMinutesLater) {
    listener.capabilities << QStringLiteral("actions");
    // The notifier from SetUp asked for the capabilities before "actions" was added.
    installNotifier();
    ScopedFakeClock clock(QDateTime(QDate(2024, 6, 3), QTime(10, 4, 30)).toMSecsSinceEpoch());
    ReminderCron cron;
    auto& db = AppDatabase::instance();
    const QDateTime due(QDate(2024, 6, 3), QTime(10, 5, 20));
    // Three reminders due in the same minute, one for each case: Alpha is pressed by a stranger,
    // Beta twice by the server, Gamma once.
    std::map<QString, PlanTask> tasks;
    for (const QString& title : {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")})
        tasks[title] = db.planTaskDao().getManyForPlan(PlanModel::fresh()->createCustomPlan(due, title)).front();
    // Gives the remind times of a task's entries and expects each to be a snooze, so it is of use
    // only after the tick has removed the ordinary entries.
    const auto snoozesOf = [&](const QString& title) {
        std::vector<qint64> times;
        for (const TodoEntry& e : db.todoEntryDao().getForEntry(TodoEntry::kPlanTask, tasks[title].id)) {
            EXPECT_TRUE(e.isSnooze());
            times.push_back(e.remindTime);
        }
        return times;
    };

    clock->set(QDateTime(QDate(2024, 6, 3), QTime(10, 5, 0, 40)).toMSecsSinceEpoch());
    cron.showDueNotifications();
    ASSERT_TRUE(waitFor([&] { return listener.calls.size() == 3; }));
    // Found by title, because the order in which the three arrive isn't assumed.
    std::map<QString, uint> notificationOf; // the listener numbers its notifications from 1
    for (std::size_t i = 0; i < listener.calls.size(); ++i) {
        notificationOf[listener.calls[i].summary] = uint(i + 1);
        EXPECT_EQ(listener.calls[i].actions, (QStringList{"snooze", "Snooze 10 minutes"}));
    }
    EXPECT_EQ(db.todoEntryDao().count(), 0);

    clock->set(QDateTime(QDate(2024, 6, 3), QTime(10, 5, 45)).toMSecsSinceEpoch()); // the user answers
    QDBusConnection stranger = connect(QStringLiteral("stranger"));
    NotificationListener::sendActionInvoked(stranger, notificationOf["Alpha"], QStringLiteral("snooze"));
    // Once the bus has answered the stranger it has passed the stranger's signal on, ahead of the
    // server's signals below; the last of those is awaited, so every earlier one has been handled then.
    ASSERT_TRUE(stranger.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value());
    // Gamma goes last on the same connection, so once its snooze exists both presses for Beta have
    // been handled, and a wrong second entry would be visible.
    NotificationListener::sendActionInvoked(server, notificationOf["Beta"], QStringLiteral("snooze"));
    NotificationListener::sendActionInvoked(server, notificationOf["Beta"], QStringLiteral("snooze"));
    NotificationListener::sendActionInvoked(server, notificationOf["Gamma"], QStringLiteral("snooze"));
    ASSERT_TRUE(waitFor([&] { return !snoozesOf("Gamma").empty(); }));
    // Ten minutes from the press at 10:05:45, not from the due time, which would give 10:15:20.
    const qint64 back = QDateTime(QDate(2024, 6, 3), QTime(10, 15, 45)).toMSecsSinceEpoch();
    EXPECT_EQ(snoozesOf("Alpha"), std::vector<qint64>{});
    EXPECT_EQ(snoozesOf("Beta"), std::vector<qint64>{back});
    EXPECT_EQ(snoozesOf("Gamma"), std::vector<qint64>{back});
    // A snooze must not touch the task itself: each stored row still equals the copy read before
    // the first tick.
    for (const auto& [title, task] : tasks)
        EXPECT_EQ(*db.planTaskDao().getOne(task.id), task) << title.toStdString(); // time, alarm id, stamp

    clock->set(QDateTime(QDate(2024, 6, 3), QTime(10, 14, 0)).toMSecsSinceEpoch());
    cron.showDueNotifications();
    // There is no new call to wait for here; settled() shows that none is still on its way.
    ASSERT_TRUE(settled());
    EXPECT_EQ(listener.calls.size(), 3u);

    clock->set(QDateTime(QDate(2024, 6, 3), QTime(10, 15, 0)).toMSecsSinceEpoch());
    cron.showDueNotifications();
    ASSERT_TRUE(waitFor([&] { return listener.calls.size() == 5; }));
    // waitFor stops as soon as the fifth call is in, so this lets a wrong sixth one arrive before
    // the count is checked again.
    ASSERT_TRUE(settled());
    EXPECT_EQ(listener.calls.size(), 5u);
    std::set<QString> again;
    // Calls 0 to 2 belong to the first round, so the repeats start at index 3. These tasks have no
    // comment, which leaves "Plan" as the whole body.
    for (std::size_t i = 3; i < listener.calls.size(); ++i) {
        again.insert(listener.calls[i].summary);
        EXPECT_EQ(listener.calls[i].body, QStringLiteral("Plan"));
        EXPECT_EQ(listener.calls[i].actions, listener.calls[0].actions);
    }
    EXPECT_EQ(again, (std::set<QString>{"Beta", "Gamma"}));
    // The snooze entries are used up by being shown, like the ordinary ones.
    EXPECT_EQ(db.todoEntryDao().count(), 0);
    for (const auto& [title, task] : tasks)
        EXPECT_EQ(*db.planTaskDao().getOne(task.id), task) << title.toStdString();
}

// A click on a reminder reaches whoever opens records, as the record it reminds of.
TEST_F(NotifyTest, aClickedReminderIsReportedAsItsRecord) {
    listener.capabilities << QStringLiteral("actions");
    installNotifier();
    QObject window;
    // `window` is the connection's context object: when it is destroyed the lambda, which refers
    // to `opened`, is disconnected, although the scheduler lives on.
    std::vector<std::pair<qint64, int>> opened;
    QObject::connect(&AlarmManager::instance().scheduler(), &DesktopScheduler::notificationActivated, &window,
                     [&](qint64 entryId, int entryType) { opened.emplace_back(entryId, entryType); });
    // Clock and due time lie in the same minute, so a single tick is enough.
    ScopedFakeClock clock(QDateTime(QDate(2024, 6, 3), QTime(10, 5, 10)).toMSecsSinceEpoch());
    ReminderCron cron;
    const qint64 planId = PlanModel::fresh()->createCustomPlan(QDateTime(QDate(2024, 6, 3), QTime(10, 5, 20)),
                                                               QStringLiteral("Evening review"));
    const qint64 taskId = AppDatabase::instance().planTaskDao().getManyForPlan(planId).front().id;

    cron.showDueNotifications();
    ASSERT_TRUE(waitFor([&] { return listener.calls.size() == 1; }));
    // With a receiver connected to notificationActivated, "default" is offered beside the snooze;
    // the snooze test, which connects none, expects the snooze alone. The connection is therefore
    // made before the tick.
    EXPECT_EQ(listener.calls[0].actions, (QStringList{"snooze", "Snooze 10 minutes", "default", "Open"}));
    NotificationListener::sendActionInvoked(server, 1, QStringLiteral("default"));
    ASSERT_TRUE(waitFor([&] { return !opened.empty(); }));
    // The click names notification 1, but what is reported is the task's id and entry type, not
    // the plan's id.
    EXPECT_EQ(opened, (std::vector<std::pair<qint64, int>>{{taskId, TodoEntry::kPlanTask}}));
    EXPECT_EQ(AppDatabase::instance().todoEntryDao().count(), 0);
}
