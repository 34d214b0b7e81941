// The sync client's own rules against the real reference server: a device whose clock lags the
// server's, another account logging in on a device that holds data, and a pull that cannot reach the
// server.
#include "Devices.h"

#include "core/base/Config.h"
#include "core/base/FakeClock.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/PlanDao.h"
#include "core/sync/AccountService.h"
#include "core/sync/SyncHelper.h"
#include "core/sync/SyncPoints.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

// Titles in failure messages as text.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

using namespace orbit;
using namespace orbit::reliability;

namespace {

constexpr qint64 kMinute = 60000;
constexpr const char* kPassword = "864200";

qint64 realNow() {
    return QDateTime::currentMSecsSinceEpoch();
}

std::string freshEmail(const char* what) {
    static int counter = 0;
    return std::string(what) + std::to_string(++counter) + "x" + std::to_string(realNow() % 1000000) + "@client.test";
}

std::optional<QString> planTitle(qint64 id) {
    std::optional<Plan> plan = AppDatabase::instance().planDao().getOne(id);
    return plan ? std::optional<QString>(plan->title) : std::nullopt;
}

Plan addPlan(qint64 id, const QString& title) {
    Plan plan;
    plan.id = id;
    plan.title = title;
    AppDatabase::instance().planDao().insertOne(plan);
    return plan;
}

class ClientSync : public ::testing::Test {
protected:
    void TearDown() override { DeviceSwitch::deactivate(); }
};

// The device's clock runs two minutes behind the server's. Its plan reaches the server, and the next
// synchronisation pulls it back, so the points stand at that change. An edit made at once is stamped
// by the device's clock below that change: it must still be pushed.
TEST_F(ClientSync, AnEditRightAfterASyncOnADeviceTwoMinutesBehindReachesTheOtherDevices) {
    TestServer server; // the server's default margin
    ASSERT_TRUE(server.running());
    server.useFromClient();
    ScopedFakeClock clock(realNow() - 2 * kMinute);
    const auto behind = [&clock] { clock->set(realNow() - 2 * kMinute); };
    Device lagging(QStringLiteral("lagging")), other(QStringLiteral("other"));
    const std::string email = freshEmail("lag");

    DeviceSwitch::activate(lagging);
    AppDatabase::instance().connection();
    clock->advance(1);
    ASSERT_FALSE(server.signUpActive(email, kPassword).empty());
    behind();
    Plan plan = addPlan(1765100000001, QStringLiteral("first version"));
    ASSERT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    behind();
    ASSERT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    behind();
    plan.title = QStringLiteral("edited right after");
    ASSERT_TRUE(AppDatabase::instance().planDao().replaceOne(plan));
    behind();
    ASSERT_EQ(SyncHelper::instance().syncDataBlocking(), 0);

    DeviceSwitch::activate(other);
    const AccountService::Outcome login =
        AccountService::login(QString::fromStdString(email), QString::fromLatin1(kPassword));
    ASSERT_TRUE(login.ok() && login.syncResult == 0);
    EXPECT_EQ(planTitle(plan.id), QStringLiteral("edited right after"));
}

// Device D held account X's data and points; account Y's plan was stored on the server before X's last
// change, so X's points lie past it. Logging in as Y starts the points over (Y's plan arrives) and
// does what the person chose with X's data. The server hands out exact points here (no margin), which
// would hide nothing the reset has to bring.
class OtherAccountOnADevice : public ClientSync,
                              public ::testing::WithParamInterface<AccountService::OtherAccountData> {};

TEST_P(OtherAccountOnADevice, PullsTheNewAccountWholeAndErasesOrUploadsTheOldData) {
    const AccountService::OtherAccountData choice = GetParam();
    TestServer server({"--pull-point-margin-seconds", "0"});
    ASSERT_TRUE(server.running());
    server.useFromClient();
    ScopedFakeClock clock(realNow());
    Device device(QStringLiteral("D")), other(QStringLiteral("O"));
    const std::string x = freshEmail("x"), y = freshEmail("y");

    DeviceSwitch::activate(other);
    AppDatabase::instance().connection();
    clock->advance(1);
    ASSERT_FALSE(server.signUpActive(y, kPassword).empty());
    addPlan(1765200000001, QStringLiteral("Y's plan"));
    ASSERT_EQ(SyncHelper::instance().syncDataBlocking(), 0);

    DeviceSwitch::activate(device);
    clock->set(realNow());
    AppDatabase::instance().connection();
    clock->advance(1);
    ASSERT_FALSE(server.signUpActive(x, kPassword).empty());
    addPlan(1765200000002, QStringLiteral("X's plan"));
    ASSERT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    ASSERT_EQ(SyncHelper::instance().syncDataBlocking(), 0); // the points now stand at X's plan
    AccountService::logout();

    ASSERT_EQ(AccountService::otherAccountHoldingData(QString::fromStdString(y)), QString::fromStdString(x));
    const AccountService::Outcome login =
        AccountService::login(QString::fromStdString(y), QString::fromLatin1(kPassword), choice);
    ASSERT_TRUE(login.ok());
    EXPECT_EQ(login.syncResult, 0);
    EXPECT_EQ(planTitle(1765200000001), QStringLiteral("Y's plan"));
    const bool uploaded = choice == AccountService::OtherAccountData::upload;
    EXPECT_EQ(planTitle(1765200000002).has_value(), uploaded);

    DeviceSwitch::activate(other);
    ASSERT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    EXPECT_EQ(planTitle(1765200000002).has_value(), uploaded) << "X's plan on Y's account";
}

INSTANTIATE_TEST_SUITE_P(Choices, OtherAccountOnADevice,
                         ::testing::Values(AccountService::OtherAccountData::erase,
                                           AccountService::OtherAccountData::upload),
                         [](const auto& info) {
                             return info.param == AccountService::OtherAccountData::erase ? "Erase" : "Upload";
                         });

// The server is gone: the run has nothing to push (whose request's result the push ignores), and still
// reports the pull's failure instead of success; the points stay.
TEST_F(ClientSync, ARunWithoutTheServerReportsItsFailure) {
    auto server = std::make_unique<TestServer>();
    ASSERT_TRUE(server->running());
    server->useFromClient();
    ScopedFakeClock clock(realNow());
    Device device(QStringLiteral("D"));
    DeviceSwitch::activate(device);
    AppDatabase::instance().connection();
    clock->advance(1);
    ASSERT_FALSE(server->signUpActive(freshEmail("gone"), kPassword).empty());
    const QString points = SharedPrefs::instance().getSyncPoints();
    server.reset();

    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), -1000);
    EXPECT_EQ(SharedPrefs::instance().getSyncPoints(), points);
}

} // namespace
