/*
 * Drives AccountService through login, signup, password reset and account deletion against a
 * scripted server, then checks preferences, database, sync points, recorded requests and log. The
 * handlers for successful logins answer the account paths themselves and hand other requests to
 * the fixture's pull and push functions, so an accepted login runs on into a whole
 * synchronisation. OtherAccountTest first seeds what an earlier account left behind; its run()
 * starts one of the three flows, and its helpers read the outcome from the local tables or from
 * the requests the server recorded.
 */
#include "unit/sync/SyncFixture.h"

#include "core/base/Config.h"
#include "core/db/dao/PlanDao.h"
#include "core/sync/AccountService.h"

#include <set>

using namespace orbit;
using namespace orbit::test;

class AccountServiceTest : public SyncFixture {};

TEST_F(AccountServiceTest, LoginStoresTheAccountResetsTheWatermarkAndSynchronises) {
    Config::logout();
    // A value other than 0, so that the 0 expected after the login shows that the login reset it.
    prefs().setInt(QStringLiteral("syncPoint"), 99);
    server.setHandler([this](const Request& r) -> Reply {
        // Only the login is told apart by name here; a path that is neither the login nor the pull
        // is taken for a push and its body read as JSON.
        if (r.path == "/user/login")
            return ScriptedServer::answer(JsonValue{{"Uid", "new@mail.org"}, {"LoginToken", "T1"}, {"UserName", "N"}});
        return r.path == kPullPath ? pull(r.json()) : push(r.json());
    });
    // The password holds & and =, which would split the query if sent raw: the server would see
    // pwd as "a" and a further parameter b with the value 1. Finding "a&b=1" under pwd shows that
    // it was encoded on the way out.
    const AccountService::Outcome outcome =
        AccountService::login(QStringLiteral("new@mail.org"), QStringLiteral("a&b=1"));
    EXPECT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.syncResult, 0);
    EXPECT_EQ(prefs().getLoginToken(), QStringLiteral("T1"));
    EXPECT_EQ(prefs().getSyncPoint(), 0);
    const auto requests = server.requests();
    // An ASSERT, because the checks below index into the vector and must not run on a shorter one.
    ASSERT_EQ(requests.size(), 3u); // login, pull, push
    EXPECT_EQ(requests[0].params.find("pwd")->second, "a&b=1");
    // The pull carries the token of the login answer, so that token has to be stored before the
    // synchronisation starts.
    EXPECT_EQ(requests[1].params.find("token")->second, "T1");
    EXPECT_FALSE(home.logText().contains(QStringLiteral("a&b=1")));
}

TEST_F(AccountServiceTest, RefusedOrUnstorableAnswersLeaveTheUserLoggedOut) {
    Config::logout();
    server.setHandler([](const Request&) { return ScriptedServer::refuse(1); });
    AccountService::Outcome outcome = AccountService::login(QStringLiteral("a@b.cd"), QStringLiteral("123456"));
    EXPECT_EQ(outcome.rc, 1);
    EXPECT_FALSE(Config::isLoggedIn());

    // The server accepts here, but Uid is a number instead of text. The outcome keeps the two
    // failures apart: rc is 0 because the server agreed, and stored is false because the answer
    // could not be kept.
    server.setHandler([](const Request&) {
        return ScriptedServer::answer(JsonValue{{"Uid", 5}, {"LoginToken", "T"}});
    });
    outcome = AccountService::login(QStringLiteral("a@b.cd"), QStringLiteral("123456"));
    EXPECT_EQ(outcome.rc, 0);
    EXPECT_FALSE(outcome.stored);
    EXPECT_FALSE(Config::isLoggedIn());
    // Counted over both attempts: neither may have gone on to synchronise.
    EXPECT_EQ(server.requestsTo(kPullPath).size(), 0u);
}

// Another account than the one whose data this computer holds: the previous login was old@mail.org, a
// plan made here is waiting, another came from that account before this installation, and the points
// are that account's.
class OtherAccountTest : public AccountServiceTest {
protected:
    // The order matters: OtherAccountCase passes these as plain numbers, login 0, signup 1 and
    // reset 2, and the test casts them back.
    enum class Flow { login, signup, reset };

    void SetUp() override {
        AccountServiceTest::SetUp();
        Config::logout();
        // Written after the logout and in percent-encoded form, where %40 is the @ sign. The tests
        // below expect it to be decoded before it is compared or reported.
        prefs().setUid(QStringLiteral("old%40mail.org"));
        SyncPoints oldPoints;
        // One value for all tables, so pulledFrom() gives a single element as long as no table
        // strays from the others.
        for (const char* table : SyncPoints::tableNames())
            oldPoints.setSyncPoint(QString::fromLatin1(table), kStart + 500);
        oldPoints.store();
        auto& plans = AppDatabase::instance().planDao();
        Plan fromOldAccount;
        fromOldAccount.id = 910000001;
        fromOldAccount.title = QStringLiteral("pulled from the old account");
        // One day (86,400,000 ms) before kStart, so below the points at kStart + 500. A push that
        // goes by those points leaves this plan out; one that starts from 0 includes it.
        fromOldAccount.lastModified = kStart - 86400000;
        plans.upsertIfNewer(fromOldAccount);
        // No stamp is set here. The same-account test relies on the one it has after insertOne()
        // lying past the points, so that this plan is pushed even when the points stay.
        Plan madeHere;
        madeHere.id = 910000002;
        madeHere.title = QStringLiteral("made here");
        plans.insertOne(madeHere);
        // Inserted and deleted again to leave a row in Deletions that waits to be pushed, while
        // the plan itself is gone.
        Plan gone = madeHere;
        gone.id = 910000003;
        plans.insertOne(gone);
        plans.deleteOne(gone);
        // The entry refers to the plan made here through entry_id, so erasing has to clear this
        // table too, and uploading has to leave it alone.
        AppDatabase::instance().connection().exec("INSERT INTO TodoEntries (id, alarm_id, remind_time, entry_type, "
                                                  "entry_id) VALUES ('e1', 7, 0, 2, 910000002)");
        server.setHandler([this](const Request& r) -> Reply {
            // The three account paths share one answer. answerUid is read when the request
            // arrives, so a test can still change it after SetUp().
            if (r.path == "/user/login" || r.path == "/user/signup" || r.path == "/user/resetPwd")
                return ScriptedServer::answer(JsonValue{{"Uid", answerUid}, {"LoginToken", "T2"}});
            return r.path == kPullPath ? pull(r.json()) : push(r.json());
        });
    }

    // Submits the same address that the server will answer with. Login leaves the switch and
    // returns at the end, so control cannot run off the end of the function.
    AccountService::Outcome run(Flow flow, AccountService::OtherAccountData otherData) {
        const QString email = QString::fromStdString(answerUid);
        switch (flow) {
        case Flow::signup:
            return AccountService::signup(email, QStringLiteral("123456"), QStringLiteral("1234"), otherData);
        case Flow::reset:
            return AccountService::resetPassword(email, QStringLiteral("123456"), QStringLiteral("1234"), otherData);
        case Flow::login:
            break;
        }
        return AccountService::login(email, QStringLiteral("123456"), otherData);
    }

    // Asks only for the two seeded plans that should exist; 910000003 was already deleted in
    // SetUp().
    static std::set<qint64> localPlans() {
        std::set<qint64> ids;
        for (qint64 id : {910000001, 910000002})
            if (AppDatabase::instance().planDao().getOne(id))
                ids.insert(id);
        return ids;
    }
    // The name goes into the SQL text as it is, so pass a plain table name.
    static qint64 rows(const char* table) {
        return AppDatabase::instance().connection().queryInt(std::string("SELECT COUNT(*) FROM ") + table);
    }
    // The points of the first pull request after the login.
    std::set<qint64> pulledFrom() const {
        std::set<qint64> points;
        // Kept in a variable because request["Tables"] is a reference into it, which would dangle
        // in the loop if the document were a temporary. Without any pull request, at(0) throws and
        // the test fails.
        const JsonValue request = server.requestsTo(kPullPath).at(0).json();
        for (const JsonValue& entry : request["Tables"])
            points.insert(entry["SyncPoint"].get<qint64>());
        return points;
    }
    // Gathers over all push requests, so it does not matter how the changes are divided among
    // them. Each row in Data is an array with the id in first place.
    std::set<qint64> pushedPlans() const {
        std::set<qint64> ids;
        for (const Request& request : server.requestsTo(kPushPath)) {
            const JsonValue document = request.json();
            for (const JsonValue& entry : document)
                if (entry["Table"] == "Plan")
                    for (const JsonValue& array : entry["Data"])
                        ids.insert(array[0].get<qint64>());
        }
        return ids;
    }

    std::string answerUid = "new@mail.org";
};

struct OtherAccountCase {
    const char* name;
    // An int because the enum is protected in OtherAccountTest and cannot be named out here.
    int flow; // OtherAccountTest::Flow
    AccountService::OtherAccountData otherData;
};

class OtherAccountFlowTest : public OtherAccountTest, public ::testing::WithParamInterface<OtherAccountCase> {};

TEST_P(OtherAccountFlowTest, PointsStartOverAndTheDataAreErasedOrAllPushed) {
    const OtherAccountCase& c = GetParam();
    const AccountService::Outcome outcome = run(Flow(c.flow), c.otherData);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.syncResult, 0);
    EXPECT_EQ(prefs().getUid(), QStringLiteral("new@mail.org"));
    // Both choices start from 0: had one table kept kStart + 500, the set would hold a second
    // element.
    EXPECT_EQ(pulledFrom(), std::set<qint64>{0});
    if (c.otherData == AccountService::OtherAccountData::erase) {
        EXPECT_TRUE(localPlans().empty());
        // The waiting deletion was the old account's and must not be left over for the new one.
        EXPECT_EQ(rows("Deletions"), 0);
        EXPECT_EQ(rows("TodoEntries"), 0);
        EXPECT_TRUE(pushedPlans().empty());
        EXPECT_TRUE(home.logText().contains(
            QStringLiteral("(I) AccountService : Another account logged in: local data erased, sync points reset.")));
    } else {
        // All of them, the one older than this installation included.
        EXPECT_EQ(localPlans(), (std::set<qint64>{910000001, 910000002}));
        // 910000001 goes out although it is a day older than kStart, because the push starts from
        // 0 as well. The same-account test shows the opposite.
        EXPECT_EQ(pushedPlans(), (std::set<qint64>{910000001, 910000002}));
        EXPECT_EQ(rows("TodoEntries"), 1);
    }
}

// Three flows times two choices. The names become part of the test names, so they have to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Flows, OtherAccountFlowTest,
    ::testing::Values(OtherAccountCase{"LoginErase", 0, AccountService::OtherAccountData::erase},
                      OtherAccountCase{"LoginUpload", 0, AccountService::OtherAccountData::upload},
                      OtherAccountCase{"SignupErase", 1, AccountService::OtherAccountData::erase},
                      OtherAccountCase{"SignupUpload", 1, AccountService::OtherAccountData::upload},
                      OtherAccountCase{"ResetErase", 2, AccountService::OtherAccountData::erase},
                      OtherAccountCase{"ResetUpload", 2, AccountService::OtherAccountData::upload}),
    [](const auto& info) { return std::string(info.param.name); });

// The same account again (its id written otherwise) is no switch: the points and data stay, whatever
// the choice handed in.
TEST_F(OtherAccountTest, TheSameAccountKeepsItsPointsAndData) {
    // Differs from the stored old%40mail.org in case and in encoding. Handing in erase makes a
    // wrong comparison visible, since it would wipe the plans.
    answerUid = "Old@Mail.org";
    const AccountService::Outcome outcome = run(Flow::login, AccountService::OtherAccountData::erase);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(pulledFrom(), std::set<qint64>{kStart + 500});
    EXPECT_EQ(localPlans(), (std::set<qint64>{910000001, 910000002}));
    // What changed since the points goes out; what came before them does not.
    EXPECT_EQ(pushedPlans(), std::set<qint64>{910000002});
}

TEST_F(OtherAccountTest, RefusedOrUnusableAnswersEraseNothing) {
    // Replaces the handler from SetUp(). Erasing is asked for both times, so the checks at the end
    // show that nothing is touched until an answer has proved usable.
    server.setHandler([](const Request&) { return ScriptedServer::refuse(1); });
    EXPECT_EQ(run(Flow::login, AccountService::OtherAccountData::erase).rc, 1);
    server.setHandler([](const Request&) {
        return ScriptedServer::answer(JsonValue{{"Uid", 5}, {"LoginToken", "T"}});
    });
    EXPECT_FALSE(run(Flow::login, AccountService::OtherAccountData::erase).stored);
    EXPECT_EQ(localPlans(), (std::set<qint64>{910000001, 910000002}));
    EXPECT_EQ(SyncPoints::loadSyncPoints()->get(QStringLiteral("Plan")), kStart + 500);
    EXPECT_EQ(prefs().getUid(), QStringLiteral("old%40mail.org"));
}

// The function returns the earlier account's decoded address when there is a decision to make, and
// an empty string otherwise. The steps remove one condition at a time, so their order matters.
TEST_F(OtherAccountTest, WhoIsAskedAbout) {
    EXPECT_EQ(AccountService::otherAccountHoldingData(QStringLiteral("new@mail.org")), QStringLiteral("old@mail.org"));
    EXPECT_EQ(AccountService::otherAccountHoldingData(QStringLiteral("OLD@mail.org")), QString());
    // Nothing to decide about without data.
    AppDatabase::instance().connection().exec("DELETE FROM Plans");
    EXPECT_EQ(AccountService::otherAccountHoldingData(QStringLiteral("new@mail.org")), QStringLiteral("old@mail.org"))
        << "a deletion still waits to be pushed";
    AppDatabase::instance().connection().exec("DELETE FROM Deletions");
    EXPECT_EQ(AccountService::otherAccountHoldingData(QStringLiteral("new@mail.org")), QString());
    // Nor without an account before.
    Plan another;
    // Brings data back, so the empty answer at the end can only come from the cleared uid.
    another.id = 910000004;
    AppDatabase::instance().planDao().insertOne(another);
    EXPECT_FALSE(AccountService::otherAccountHoldingData(QStringLiteral("new@mail.org")).isEmpty());
    prefs().setUid(QString());
    EXPECT_EQ(AccountService::otherAccountHoldingData(QStringLiteral("new@mail.org")), QString());
}

TEST_F(OtherAccountTest, DeletingTheAccountStartsThePointsOver) {
    // SetUp() logged out, so a token is put back for the request.
    prefs().setLoginToken(QStringLiteral("T1"));
    server.setHandler([](const Request&) { return ScriptedServer::answer(JsonValue()); });
    AccountService::deleteAccount();
    // Equal to a default-constructed SyncPoints: nothing of the seeded kStart + 500 remains.
    EXPECT_EQ(*SyncPoints::loadSyncPoints(), SyncPoints());
    EXPECT_EQ(localPlans(), (std::set<qint64>{910000001, 910000002})) << "the local data stay";
}
