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
#include "core/sync/FwHttpClient.h"
#include "core/sync/SyncHelper.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <QDateTime>

#include <chrono>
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
        FwHttpClient::initialize();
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

    const FwHttpClient::Timeouts normal = FwHttpClient::instance().timeouts();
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
                FwHttpClient::Timeouts limits = normal;
                if (fault == Fault::TimeOut)
                    limits.receiveMs = FaultProxy::kHoldMs / 2;
                FwHttpClient::instance().setTimeouts(limits);
                SCOPED_TRACE(std::string(faultName(fault)) + " at request " + std::to_string(n));
                const Outcome outcome = scenario(fault, n);
                EXPECT_EQ(outcome.problem, "");
                EXPECT_TRUE(outcome.injected);
                EXPECT_EQ(outcome.final, reference.final) << "the data differs from a run without the fault";
                injected += outcome.injected ? 1 : 0;
            }
        }
    }
    FwHttpClient::instance().setTimeouts(normal);
    std::cout << "[ faults ] " << injected << " faults injected over " << reference.requests << " request boundaries, "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s" << std::endl;
}

} // namespace
