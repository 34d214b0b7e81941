// Faults at every request boundary of a synchronisation run (pull and push), injected by a proxy in
// front of the real server: after each, no sync point is stored when the run failed, deletions are
// kept, and the next clean runs converge to exactly the data of a run without the fault.
#include "Devices.h"
#include "FaultProxy.h"
#include "RandomRecords.h"

#include "core/base/FakeClock.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/sync/AccountService.h"
#include "core/sync/HttpClient.h"
#include "core/sync/SyncHelper.h"
#include "support/PlanRecords.h"
#include "support/StoredRecord.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>

using namespace orbit;
using namespace orbit::reliability;

namespace {

constexpr const char* kPassword = "975310";

qint64 pendingDeletions() {
    return AppDatabase::instance().connection().queryInt("SELECT COUNT(*) FROM Deletions");
}

Snapshot serverSnapshot(const TestServer& server, const std::string& email) {
    SQLite::Database db((server.process().dataDir() / "orbit-sync.sqlite").string(), SQLite::OPEN_READONLY);
    db.setBusyTimeout(5000);
    SQLite::Statement rows(db, "SELECT r.type, r.id, r.data FROM records r JOIN accounts a ON a.id = r.account_id "
                               "WHERE a.email = ?");
    rows.bind(1, email);
    Snapshot out;
    while (rows.executeStep())
        out[{rows.getColumn(0).getInt(), rows.getColumn(1).getInt64()}] =
            nlohmann::json::parse(rows.getColumn(2).getString());
    return out;
}

class SyncFaults : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Small pull answers, so that a run takes several pull requests.
        server_ = std::make_unique<TestServer>(std::vector<std::string>{"--pull-answer-limit", "4096"});
        ASSERT_TRUE(server_->running());
        proxy_ = std::make_unique<FaultProxy>(server_->process().port(), server_->process().certFile());
        ASSERT_TRUE(proxy_->running());
        qputenv("ORBIT_SERVICE_URL", QStringLiteral("https://127.0.0.1:%1").arg(proxy_->port()).toUtf8());
        qputenv("ORBIT_PINNED_CERT", QByteArray::fromStdString(proxy_->certFile().string()));
        HttpClient::initialize();
        clockBase_ = QDateTime::currentMSecsSinceEpoch() + 86'400'000;
    }
    static void TearDownTestSuite() {
        DeviceSwitch::deactivate();
        proxy_.reset();
        server_.reset();
    }

    struct Outcome {
        std::string problem; // "" when every check held
        int faultyResult = 0;
        int requests = 0; // synchronisation requests of the run under test
        bool injected = false;
        Snapshot final;
    };
    // Device A shares data with B, then both change disjoint records (A odd ids, B even ids, three of
    // B's large enough that its push takes two requests); B's run meets `fault` at request `n`.
    Outcome scenario(Fault fault, int n);

    static std::unique_ptr<TestServer> server_;
    static std::unique_ptr<FaultProxy> proxy_;
    static qint64 clockBase_;
    static int accounts_;
};

std::unique_ptr<TestServer> SyncFaults::server_;
std::unique_ptr<FaultProxy> SyncFaults::proxy_;
qint64 SyncFaults::clockBase_ = 0;
int SyncFaults::accounts_ = 0;

SyncFaults::Outcome SyncFaults::scenario(Fault fault, int n) {
    Outcome outcome;
    std::mt19937_64 rng(20261215);
    RandomRecords records(rng);
    ScopedFakeClock clock(clockBase_);
    Device a(QStringLiteral("A")), b(QStringLiteral("B"));
    const std::string email = "fault" + std::to_string(++accounts_) + "x" +
                              std::to_string(QDateTime::currentMSecsSinceEpoch() % 100000) + "@reliability.test";
    proxy_->arm(Fault::None, 0);
    auto failed = [&](const std::string& what) {
        outcome.problem = what;
        return outcome;
    };
    auto syncOn = [&](Device& d) {
        DeviceSwitch::activate(d);
        return SyncHelper::instance().syncDataBlocking();
    };
    auto change = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // Runs of equal stamps: records that tie on LastModified straddle the answers' pages.
            if (records.uniform(0, 2) == 0)
                clock->advance(records.uniform(1, 30));
            const std::string step = records.mutate(records.uniform(0, RandomRecords::kTableCount - 1));
            if (qEnvironmentVariableIsSet("ORBIT_TRACE"))
                std::cout << DeviceSwitch::active()->name().toStdString() << " " << clock->nowMs() - clockBase_ << " "
                          << step << "\n";
        }
    };

    // A device's database creation fixes its install time, the lower bound of what it ever pushes
    // (strictly above); the clock moves on before anything is changed, as it does for a person.
    auto start = [&](Device& d) {
        DeviceSwitch::activate(d);
        AppDatabase::instance().connection();
        clock->advance(1);
    };
    start(a);
    if (server_->signUpActive(email, kPassword).empty())
        return failed("sign-up failed");
    records.setTextLength(900);
    change(30);
    if (syncOn(a) != 0)
        return failed("first sync of A failed");
    start(b);
    const AccountService::Outcome login = AccountService::login(QString::fromStdString(email), kPassword);
    if (!login.ok() || login.syncResult != 0)
        return failed("login of B failed");

    DeviceSwitch::activate(a);
    records.setIdParity(1);
    change(12);
    if (syncOn(a) != 0)
        return failed("second sync of A failed");
    DeviceSwitch::activate(b);
    records.setIdParity(0);
    records.setTextLength(0);
    change(20);
    records.setTextLength(700'000);
    change(3);

    // The run under test.
    const QString pointsBefore = SharedPrefs::instance().getSyncPoints();
    const qint64 deletionsBefore = pendingDeletions();
    proxy_->arm(fault, n);
    outcome.faultyResult = SyncHelper::instance().syncDataBlocking();
    outcome.requests = proxy_->syncRequests();
    outcome.injected = proxy_->injected();
    proxy_->arm(Fault::None, 0);
    if (outcome.faultyResult != 0) {
        if (SharedPrefs::instance().getSyncPoints() != pointsBefore)
            return failed("a failed run stored sync points");
        if (pendingDeletions() != deletionsBefore)
            return failed("a failed run dropped pending deletions");
    }

    // Recovery: clean runs on both devices.
    for (Device* d : {&b, &a, &b})
        if (const int rc = syncOn(*d); rc != 0)
            return failed("recovery sync of " + d->name().toStdString() + " failed with " + std::to_string(rc));
    outcome.final = serverSnapshot(*server_, email);
    for (Device* d : {&a, &b}) {
        DeviceSwitch::activate(*d);
        const Snapshot local = RandomRecords::snapshot();
        if (local != outcome.final)
            return failed("device " + d->name().toStdString() + " differs from the server:\n" +
                          RandomRecords::difference(outcome.final, local));
    }
    DeviceSwitch::deactivate();
    return outcome;
}

TEST_F(SyncFaults, EveryRequestBoundaryRecoversWithNothingLostOrDuplicated) {
    const auto started = std::chrono::steady_clock::now();
    const Outcome reference = scenario(Fault::None, 0);
    ASSERT_EQ(reference.problem, "");
    ASSERT_EQ(reference.faultyResult, 0);
    ASSERT_GE(reference.requests, 4) << "the run under test should take several pull and push requests";
    ASSERT_GT(reference.final.size(), 10u);
    std::cout << "[ faults ] the run under test takes " << reference.requests << " requests" << std::endl;

    const HttpClient::Timeouts normal = HttpClient::instance().timeouts();
    int injected = 0;
    // Four kinds of fault, two forms each. CI tries every kind at every boundary, alternating the form
    // by boundary; ORBIT_ALL_FAULTS=1 (the reliability_soak target) tries every form at every boundary.
    const bool everyForm = qEnvironmentVariableIsSet("ORBIT_ALL_FAULTS");
    const std::vector<std::pair<Fault, Fault>> kinds{{Fault::CutBeforeServer, Fault::CutAfterServer},
                                                     {Fault::Refused, Fault::HttpError},
                                                     {Fault::TimeOut, Fault::TimeOut},
                                                     {Fault::Truncated, Fault::NotJson},
                                                     {Fault::WrongShape, Fault::WrongShape}};
    for (const auto& [first, second] : kinds) {
        for (int n = 1; n <= reference.requests; ++n) {
            std::vector<Fault> forms{n % 2 ? first : second};
            if (everyForm && first != second)
                forms = {first, second};
            for (Fault fault : forms) {
                HttpClient::Timeouts limits = normal;
                if (fault == Fault::TimeOut)
                    limits.receiveMs = FaultProxy::kHoldMs / 2;
                HttpClient::instance().setTimeouts(limits);
                SCOPED_TRACE(std::string(faultName(fault)) + " at request " + std::to_string(n));
                const Outcome outcome = scenario(fault, n);
                EXPECT_EQ(outcome.problem, "");
                EXPECT_TRUE(outcome.injected);
                EXPECT_EQ(outcome.final, reference.final) << "the data differs from a run without the fault";
                injected += outcome.injected ? 1 : 0;
            }
        }
    }
    HttpClient::instance().setTimeouts(normal);
    std::cout << "[ faults ] " << injected << " faults injected over " << reference.requests << " request boundaries, "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s" << std::endl;
}

} // namespace

namespace {

// Far more records than one page holds, all with the same LastModified: the push reads them in
// several batches, the pull receives them in many small answers keyed by (LastModified, Id).
TEST_F(SyncFaults, EqualStampsAcrossManyPagesArriveExactlyOnce) {
    ScopedFakeClock clock(clockBase_);
    Device a(QStringLiteral("A")), b(QStringLiteral("B"));
    const std::string email =
        "pages" + std::to_string(QDateTime::currentMSecsSinceEpoch() % 100000) + "@reliability.test";
    DeviceSwitch::activate(a);
    AppDatabase::instance().connection();
    clock->advance(1);
    ASSERT_FALSE(server_->signUpActive(email, kPassword).empty());
    constexpr int kPlans = 850;  // five push batches of 200
    constexpr int kCards = 1600; // four push batches of 500
    {
        Transaction transaction(AppDatabase::instance().connection());
        for (int i = 1; i <= kPlans; ++i)
            test::addPlan(i, QStringLiteral("plan %1").arg(i));
        for (int i = 1; i <= kCards; ++i)
            test::stored(KbCard::make({.id = 1'000'000 + i, .kanbanId = 1, .listId = 1, .name = QStringLiteral("c")}));
        transaction.commit();
    }
    proxy_->arm(Fault::None, 0);
    ASSERT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    const Snapshot onServer = serverSnapshot(*server_, email);
    ASSERT_EQ(onServer.size(), std::size_t(kPlans + kCards));
    EXPECT_EQ(RandomRecords::snapshot(), onServer);

    DeviceSwitch::activate(b);
    proxy_->arm(Fault::None, 0);
    const AccountService::Outcome login = AccountService::login(QString::fromStdString(email), kPassword);
    ASSERT_TRUE(login.ok());
    ASSERT_EQ(login.syncResult, 0);
    const int requests = proxy_->syncRequests();
    const Snapshot local = RandomRecords::snapshot();
    EXPECT_EQ(local, onServer) << RandomRecords::difference(onServer, local);
    // Many answers, but a bounded number: each one carries records the client had not seen.
    EXPECT_GT(requests, 3 * 2);
    EXPECT_LT(requests, kPlans + kCards);
    std::cout << "[ pages ] " << kPlans + kCards << " records with one LastModified, " << requests
              << " requests to pull them" << std::endl;
    DeviceSwitch::deactivate();
}

// The pinned certificate is trusted for the service host only; any other certificate is refused
// before a request is sent, so the server never sees the login.
TEST_F(SyncFaults, OnlyThePinnedCertificateOfTheServiceHostIsAccepted) {
    Device d(QStringLiteral("D"));
    DeviceSwitch::activate(d);
    const std::string email =
        "pinned" + std::to_string(QDateTime::currentMSecsSinceEpoch() % 100000) + "@reliability.test";
    ASSERT_FALSE(server_->signUpActive(email, kPassword).empty()); // through the proxy: its own pinned certificate
    HttpClient& client = HttpClient::instance();
    const QUrl proxyUrl = client.baseUrl();
    const QByteArray proxyPem = client.pinnedCertificate();
    const QString serverUrl = QStringLiteral("https://127.0.0.1:%1").arg(server_->process().port());
    auto loginsSeen = [&] {
        const std::string log = server_->process().logText();
        int n = 0;
        for (std::size_t at = log.find("/user/login"); at != std::string::npos; at = log.find("/user/login", at + 1))
            ++n;
        return n;
    };
    QFile serverCert(QString::fromStdString(server_->process().certFile().string()));
    ASSERT_TRUE(serverCert.open(QIODevice::ReadOnly));
    const QByteArray serverPem = serverCert.readAll();

    struct Case {
        const char* what;
        QString url;
        QByteArray pinned;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"the server's own certificate", serverUrl, serverPem, true},
        {"another certificate pinned", serverUrl, proxyPem, false},
        {"nothing pinned", serverUrl, QByteArray(), false},
        {"the right certificate under another host name",
         QStringLiteral("https://localhost:%1").arg(server_->process().port()), proxyPem, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        client.setBaseUrl(QUrl(c.url));
        client.setPinnedCertificate(c.pinned);
        const int before = loginsSeen();
        const AccountService::Outcome outcome = AccountService::login(QString::fromStdString(email), kPassword);
        EXPECT_EQ(outcome.ok(), c.accepted) << outcome.rc;
        if (c.accepted) {
            EXPECT_GT(loginsSeen(), before) << "the server logs the logins it receives";
        } else {
            EXPECT_EQ(outcome.rc, -9);
            EXPECT_EQ(loginsSeen(), before) << "the request reached the server";
        }
    }
    client.setBaseUrl(proxyUrl);
    client.setPinnedCertificate(proxyPem);
    DeviceSwitch::deactivate();
}

// A password and a login token used in every kind of request, failing and succeeding, appear in
// neither the client's nor the server's log.
TEST_F(SyncFaults, PasswordAndTokenNeverReachALog) {
    ScopedFakeClock clock(clockBase_);
    Device d(QStringLiteral("S"));
    DeviceSwitch::activate(d);
    AppDatabase::instance().connection();
    clock->advance(1);
    const std::string canaryPassword = "864213";
    const std::string email =
        "canary" + std::to_string(QDateTime::currentMSecsSinceEpoch() % 100000) + "@reliability.test";
    ASSERT_FALSE(server_->signUpActive(email, canaryPassword).empty());
    const QString token = SharedPrefs::instance().getLoginToken();
    ASSERT_GE(token.size(), 16);
    // A wrong password, a good login, changes, and runs that fail at each request kind.
    EXPECT_FALSE(AccountService::login(QString::fromStdString(email), QStringLiteral("864214")).ok());
    ASSERT_TRUE(AccountService::login(QString::fromStdString(email), QString::fromStdString(canaryPassword)).ok());
    const QString loginToken = SharedPrefs::instance().getLoginToken();
    std::mt19937_64 rng(7);
    RandomRecords records(rng);
    for (int i = 0; i < 10; ++i)
        records.mutate(i);
    for (Fault fault : {Fault::CutAfterServer, Fault::HttpError, Fault::NotJson}) {
        for (int n = 1; n <= 2; ++n) {
            proxy_->arm(fault, n);
            SyncHelper::instance().syncDataBlocking();
        }
    }
    proxy_->arm(Fault::None, 0);
    EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
    const QString clientLog = d.logText();
    const QString serverLog = QString::fromStdString(server_->process().logText());
    ASSERT_TRUE(clientLog.contains(QStringLiteral("FwHttpClient"))) << "the failures were logged";
    ASSERT_TRUE(serverLog.contains(QStringLiteral("/syncData/pushDataChange")));
    for (const QString& secret : {QString::fromStdString(canaryPassword), token, loginToken}) {
        EXPECT_FALSE(clientLog.contains(secret)) << "client log holds " << secret.toStdString();
        EXPECT_FALSE(serverLog.contains(secret)) << "server log holds " << secret.toStdString();
    }
    DeviceSwitch::deactivate();
}

} // namespace

namespace {

// `orbit-cli` killed (SIGKILL) while it applies pull answers, in a later `sync` and in the first run a
// `login` makes: the database stays intact, no sync point moved past what was committed, and the next
// run completes the data.
TEST_F(SyncFaults, KilledWhileApplyingAPullTheNextRunCompletesIt) {
    ScopedFakeClock clock(clockBase_);
    Device killed(QStringLiteral("K"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORBIT_SECRET_STORE"), QStringLiteral("file"));
    const QStringList common{
        QStringLiteral("--home"),        killed.home(),
        QStringLiteral("--server"),      QStringLiteral("https://127.0.0.1:%1").arg(server_->process().port()),
        QStringLiteral("--pinned-cert"), QString::fromStdString(server_->process().certFile().string())};
    // Runs orbit-cli on device K; with killAfterPulledLines > 0 it is killed once its log shows that
    // many pulled tables. Returns the exit code, -1 for a killed run.
    auto cli = [&](QStringList args, int killAfterPulledLines) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ORBIT_CLI_PATH), common + args);
        if (!process.waitForStarted(10000))
            return -100;
        // A login's password comes on standard input.
        if (args.contains(QStringLiteral("--password-stdin")))
            process.write(QByteArray(kPassword) + '\n');
        process.closeWriteChannel();
        if (killAfterPulledLines > 0) {
            const QString logPath = killed.home() + QStringLiteral("/orbit_log.txt");
            for (int i = 0; i < 20000; ++i) {
                QFile log(logPath);
                if (log.open(QIODevice::ReadOnly) &&
                    log.readAll().count("DataPuller2 : Pulled ") >= killAfterPulledLines) {
                    process.kill();
                    break;
                }
                if (process.waitForFinished(1))
                    break;
            }
        }
        process.waitForFinished(60000);
        return process.exitStatus() == QProcess::CrashExit ? -1 : process.exitCode();
    };
    auto freshK = [&] {
        QDir(killed.home()).removeRecursively();
        QDir().mkpath(killed.home());
    };
    // A new account whose 2,500 plans device A has pushed; `beforePush` runs between the sign-up and
    // the push. Returns the account and the server's copy of its records.
    int accounts = 0;
    auto accountWithPlans = [&](const std::function<void(const std::string&)>& beforePush) {
        Device a(QStringLiteral("A"));
        const std::string email = "crash" + std::to_string(++accounts) + "x" +
                                  std::to_string(QDateTime::currentMSecsSinceEpoch() % 100000) + "@reliability.test";
        DeviceSwitch::activate(a);
        // The push leaves out what is stamped in the millisecond the database was made (its lower
        // bound is the install time, exclusive); the program never writes that early.
        AppDatabase::instance().connection();
        clock->advance(1);
        EXPECT_FALSE(server_->signUpActive(email, kPassword).empty());
        DeviceSwitch::deactivate();
        beforePush(email);
        DeviceSwitch::activate(a);
        {
            Transaction transaction(AppDatabase::instance().connection());
            for (int i = 1; i <= 2500; ++i) {
                clock->advance(i % 3 == 0 ? 1 : 0);
                test::addPlan(i, QStringLiteral("plan %1").arg(i));
            }
            transaction.commit();
        }
        EXPECT_EQ(SyncHelper::instance().syncDataBlocking(), 0);
        DeviceSwitch::deactivate();
        const Snapshot onServer = serverSnapshot(*server_, email);
        EXPECT_EQ(onServer.size(), 2500u);
        return std::pair{email, onServer};
    };
    // After a kill: the file is intact, and the next run brings exactly the server's records.
    auto recovers = [&](const Snapshot& onServer) {
        {
            SQLite::Database db((killed.home() + QStringLiteral("/orbit_database_2.sqlite")).toStdString(),
                                SQLite::OPEN_READONLY);
            EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
        }
        EXPECT_EQ(cli({QStringLiteral("sync")}, 0), 0);
        DeviceSwitch::activate(killed);
        const Snapshot local = RandomRecords::snapshot();
        EXPECT_EQ(local, onServer) << RandomRecords::difference(onServer, local);
        DeviceSwitch::deactivate();
    };

    int syncKills = 0, loginKills = 0;
    for (int depth : {1, 12, 40, 120}) {
        SCOPED_TRACE("killed after " + std::to_string(depth) + " pulled tables");
        // K logged in while the account was empty; its next `sync` pulls the plans and is killed.
        const auto [email, onServer] = accountWithPlans([&](const std::string& email) {
            freshK();
            EXPECT_EQ(
                cli({QStringLiteral("login"), QStringLiteral("--password-stdin"), QString::fromStdString(email)}, 0),
                0);
        });
        if (cli({QStringLiteral("sync")}, depth) == -1) {
            ++syncKills;
            recovers(onServer);
        }
        // A fresh K logs in to the full account; the login's own first run is killed.
        freshK();
        if (cli({QStringLiteral("login"), QStringLiteral("--password-stdin"), QString::fromStdString(email)}, depth) ==
            -1) {
            ++loginKills;
            recovers(onServer);
        }
    }
    EXPECT_GE(syncKills, 2) << "the pull finished before most kills of a sync";
    EXPECT_GE(loginKills, 2) << "the pull finished before most kills of a login";
    std::cout << "[ crash ] " << syncKills << " sync runs and " << loginKills
              << " login runs killed while applying a pull, all recovered" << std::endl;
}

} // namespace

namespace {

// Device B changes records while its own run is under way (from the run's progress callbacks, which a
// blocking run calls on its own thread: during the pull, inside an answer's transaction, and after
// the push's last request). `deleteDuringPush` adds a deletion after the push has sent the deletions.
// Returns "" when device A has every change after the next runs, else the difference.
std::string changeDuringOwnRun(const TestServer& server, qint64 clockBase, bool deleteDuringPush) {
    ScopedFakeClock clock(clockBase);
    Device a(QStringLiteral("A")), b(QStringLiteral("B"));
    const std::string email =
        "during" + std::to_string(QDateTime::currentMSecsSinceEpoch() % 1000000) + "@reliability.test";
    DeviceSwitch::activate(a);
    AppDatabase::instance().connection();
    clock->advance(1);
    if (server.signUpActive(email, kPassword).empty())
        return "sign-up failed";
    SyncDao<Plan> plans;
    for (int i = 1; i <= 40; ++i)
        test::addPlan(i, QStringLiteral("plan %1").arg(i));
    if (SyncHelper::instance().syncDataBlocking() != 0)
        return "sync of A failed";
    DeviceSwitch::activate(b);
    AppDatabase::instance().connection();
    clock->advance(1);
    if (!AccountService::login(QString::fromStdString(email), kPassword).ok())
        return "login of B failed";

    clock->advance(5);
    Plan changed = *plans.getOne(1);
    changed.title = QStringLiteral("changed before the run");
    plans.replaceOne(changed);
    bool duringPull = false, duringPush = false;
    auto onPull = [&](double) {
        if (duringPull)
            return;
        duringPull = true;
        clock->advance(1);
        Plan p = *plans.getOne(2);
        p.title = QStringLiteral("changed during the pull");
        plans.replaceOne(p);
        test::addPlan(100, QStringLiteral("created during the pull"));
    };
    auto onPush = [&](double) {
        if (duringPush)
            return;
        duringPush = true;
        clock->advance(1);
        Plan p = *plans.getOne(3);
        p.title = QStringLiteral("changed after the push");
        plans.replaceOne(p);
        test::addPlan(101, QStringLiteral("created after the push"));
        if (deleteDuringPush)
            plans.deleteOne(*plans.getOne(4));
    };
    // A's change makes B's pull deliver a record, so that its progress is reported.
    DeviceSwitch::activate(a);
    clock->advance(1);
    Plan fromA = *plans.getOne(9);
    fromA.title = QStringLiteral("from A");
    plans.replaceOne(fromA);
    if (SyncHelper::instance().syncDataBlocking() != 0)
        return "second sync of A failed";
    DeviceSwitch::activate(b);
    if (SyncHelper::instance().syncDataBlocking(onPull, onPush) != 0)
        return "the run with changes failed";
    if (!duringPull || !duringPush)
        return "the progress callbacks were not called";
    clock->advance(1);
    for (Device* d : {&b, &a})
        if (DeviceSwitch::activate(*d); SyncHelper::instance().syncDataBlocking() != 0)
            return "the next run failed";
    DeviceSwitch::activate(b);
    const Snapshot expected = RandomRecords::snapshot();
    DeviceSwitch::activate(a);
    const Snapshot onA = RandomRecords::snapshot();
    DeviceSwitch::deactivate();
    if (onA != expected)
        return RandomRecords::difference(expected, onA);
    return {};
}

TEST_F(SyncFaults, EditsMadeDuringTheOwnRunReachTheOtherDevice) {
    proxy_->arm(Fault::None, 0);
    EXPECT_EQ(changeDuringOwnRun(*server_, clockBase_, false), "");
}

// A deletion recorded while the push runs is not among those the run forgets at its end.
TEST_F(SyncFaults, DeletionMadeDuringTheOwnPushReachesTheOtherDevice) {
    proxy_->arm(Fault::None, 0);
    EXPECT_EQ(changeDuringOwnRun(*server_, clockBase_, true), "");
}

} // namespace
