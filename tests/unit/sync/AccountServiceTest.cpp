#include "unit/sync/SyncFixture.h"

#include "core/base/Config.h"
#include "core/sync/AccountService.h"

using namespace orbit;
using namespace orbit::test;

class AccountServiceTest : public SyncFixture {};

TEST_F(AccountServiceTest, LoginStoresTheAccountResetsTheWatermarkAndSynchronises) {
    Config::logout();
    prefs().setInt(QStringLiteral("syncPoint"), 99);
    server.setHandler([this](const Request& r) -> Reply {
        if (r.path == "/user/login")
            return ScriptedServer::answer(JsonValue{{"Uid", "new@mail.org"}, {"LoginToken", "T1"}, {"UserName", "N"}});
        return r.path == kPullPath ? pull(r.json()) : push(r.json());
    });
    const AccountService::Outcome outcome =
        AccountService::login(QStringLiteral("new@mail.org"), QStringLiteral("a&b=1"));
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.syncResult, 0);
    EXPECT_EQ(prefs().getLoginToken(), QStringLiteral("T1"));
    EXPECT_EQ(prefs().getSyncPoint(), 0);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u); // login, pull, push
    EXPECT_EQ(requests[0].params.find("pwd")->second, "a&b=1");
    EXPECT_EQ(requests[1].params.find("token")->second, "T1");
    EXPECT_FALSE(home.logText().contains(QStringLiteral("a&b=1")));
}

TEST_F(AccountServiceTest, RefusedOrUnstorableAnswersLeaveTheUserLoggedOut) {
    Config::logout();
    server.setHandler([](const Request&) { return ScriptedServer::refuse(1); });
    AccountService::Outcome outcome = AccountService::login(QStringLiteral("a@b.cd"), QStringLiteral("123456"));
    EXPECT_EQ(outcome.rc, 1);
    EXPECT_FALSE(Config::isLoggedIn());

    server.setHandler([](const Request&) { return ScriptedServer::answer(JsonValue{{"Uid", 5}, {"LoginToken", "T"}}); });
    outcome = AccountService::login(QStringLiteral("a@b.cd"), QStringLiteral("123456"));
    EXPECT_EQ(outcome.rc, 0);
    EXPECT_FALSE(outcome.stored);
    EXPECT_FALSE(Config::isLoggedIn());
    EXPECT_EQ(server.requestsTo(kPullPath).size(), 0u);
}
