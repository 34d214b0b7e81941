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
#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

using namespace orbit;

namespace {

// A private session bus for the duration of one test.
class PrivateBus {
public:
    PrivateBus() {
        daemon_.start(QStringLiteral(ORBIT_DBUS_DAEMON),
                      {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork"),
                       QStringLiteral("--nopidfile")});
        if (!daemon_.waitForStarted(5000))
            return;
        QDeadlineTimer deadline(5000);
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

template <class Pred> bool waitFor(Pred pred, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!pred() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return pred();
}

class NotifyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
        // Connection names are per process: each test's bus gets its own.
        static int run = 0;
        suffix = QString::number(++run);
        server = QDBusConnection::connectToBus(bus.address(), QStringLiteral("listener") + suffix);
        ASSERT_TRUE(server.isConnected());
        ASSERT_TRUE(server.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &listener,
                                          QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.Notifications")));
        auto notifier = std::make_unique<DBusNotifier>(
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("client") + suffix));
        ASSERT_TRUE(notifier->initialize());
        AlarmManager::instance().scheduler().setNotifier(std::move(notifier));
    }
    void TearDown() override {
        PlanModel::dispose();
        AlarmManager::instance().scheduler().setNotifier(std::make_unique<DBusNotifier>());
        QDBusConnection::disconnectFromBus(QStringLiteral("listener") + suffix);
        QDBusConnection::disconnectFromBus(QStringLiteral("client") + suffix);
    }

    PrivateBus bus;
    QString suffix;
    QDBusConnection server{QStringLiteral("none")};
    NotificationListener listener;
    test::TestHome home;
};

} // namespace

TEST_F(NotifyTest, aReminderForTheNextMinuteRaisesANotification) {
    ScopedFakeClock clock(QDateTime(QDate(2024, 6, 3), QTime(10, 4, 30)).toMSecsSinceEpoch());
    ReminderCron cron;
    const QDateTime due(QDate(2024, 6, 3), QTime(10, 5, 20));
    const qint64 planId = PlanModel::instance().createCustomPlan(due, QStringLiteral("Evening review"));
    PlanTask task = AppDatabase::instance().planTaskDao().getManyForPlan(planId).front();
    task.comment = QStringLiteral("Read <b>chapter 3</b>");
    AppDatabase::instance().planTaskDao().replaceOne(task);

    cron.showDueNotifications(); // the 10:04 tick: not yet
    QCoreApplication::processEvents();
    EXPECT_FALSE(waitFor([&] { return !listener.calls.empty(); }, 300));
    EXPECT_EQ(AppDatabase::instance().todoEntryDao().count(), 1);

    clock->set(QDateTime(QDate(2024, 6, 3), QTime(10, 5, 0, 40)).toMSecsSinceEpoch());
    cron.showDueNotifications(); // the 10:05 tick
    ASSERT_TRUE(waitFor([&] { return !listener.calls.empty(); }));
    const auto& call = listener.calls.front();
    EXPECT_EQ(call.appName, "Orbit");
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_EQ(call.summary, "Evening review");
    EXPECT_EQ(call.body, "Plan\nRead <b>chapter 3</b>");
    EXPECT_TRUE(call.actions.isEmpty());
    EXPECT_TRUE(call.hints.value(QStringLiteral("suppress-sound")).toBool());
    // The desktop finds the program's name and icon through its desktop entry, orbit.desktop.
    EXPECT_EQ(call.hints.value(QStringLiteral("desktop-entry")).toString(), "orbit");
    EXPECT_EQ(call.expireTimeout, -1);
    EXPECT_EQ(AppDatabase::instance().todoEntryDao().count(), 0);

    cron.showDueNotifications(); // shown once
    EXPECT_FALSE(waitFor([&] { return listener.calls.size() > 1; }, 300));
}

TEST_F(NotifyTest, withoutANotificationServiceTheJobLogsAndGoesOn) {
    ASSERT_TRUE(server.unregisterService(QStringLiteral("org.freedesktop.Notifications")));
    DBusNotifier lonely(QDBusConnection::connectToBus(bus.address(), QStringLiteral("lonely") + suffix));
    EXPECT_FALSE(lonely.initialize());
    lonely.show(QStringLiteral("t"), QStringLiteral("Plan"), QStringLiteral("b"));
    EXPECT_TRUE(waitFor([&] { return home.logText().contains("notification service did not answer"); }));
    EXPECT_TRUE(listener.calls.empty());
    QDBusConnection::disconnectFromBus(QStringLiteral("lonely") + suffix);

    DBusNotifier noBus(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(noBus.initialize());
    noBus.show(QStringLiteral("t"), QStringLiteral("Plan"), QStringLiteral("b"));
    EXPECT_TRUE(home.logText().contains("no session bus"));
}
