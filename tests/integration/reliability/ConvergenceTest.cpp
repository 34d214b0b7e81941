// Random convergence: devices make random creates, edits (moves and checks included: parent ids and
// state fields change at random), and deletes on all ten synchronised tables, and about half of the
// time an operation of the plan and kanban models (whole plans created, copied and deleted, trees
// copied and deleted with their cascades, cards moved and checked, tasks checked off), and synchronise
// in a random order with the real server. Afterwards every device and the server hold the same
// records, field by field.
//
// ORBIT_SEED=S replays one seed exactly; ORBIT_SEEDS=N (default 200) and ORBIT_OPS=M (default 200)
// size the run; the target reliability_soak runs a longer one.
#include "Devices.h"
#include "ModelOperations.h"
#include "RandomRecords.h"
#include "ServerStore.h"

#include "core/base/Clock.h"
#include "core/base/FakeClock.h"
#include "core/base/SharedPrefs.h"
#include "core/sync/AccountService.h"
#include "core/sync/SyncHelper.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <QDateTime>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>

using namespace orbit;
using namespace orbit::reliability;

namespace {

// Where the time of a run goes (printed with the summary).
struct Timing {
    double sync = 0, mutate = 0, activate = 0, login = 0;
};
Timing timing;
double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

constexpr const char* kPassword = "246810";

qint64 envNumber(const char* name, qint64 fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoll(value, nullptr, 10) : fallback;
}

// The server's copy of an account's records, in the devices' form.
Snapshot serverSnapshot(const TestServer& server, const std::string& email) {
    if (!server.process().databaseUrl().empty()) {
        static std::unique_ptr<server::ServerStore> store =
            server::ServerStore::open(server.process().databaseUrl(), {});
        auto tx = store->begin(server::ServerStore::Access::Read);
        const server::SqlRows rows = tx->query("SELECT r.type, r.id, r.data FROM records r JOIN accounts a "
                                               "ON a.id = r.account_id WHERE a.email = $1",
                                               {email});
        Snapshot out;
        for (std::size_t i = 0; i < rows.size(); ++i)
            out[{int(rows.integer(i, 0)), rows.integer(i, 1)}] = nlohmann::json::parse(rows.text(i, 2));
        return out;
    }
    SQLite::Database db((server.process().dataDir() / "orbit-sync.sqlite").string(), SQLite::OPEN_READONLY);
    db.setBusyTimeout(5000);
    SQLite::Statement account(db, "SELECT id FROM accounts WHERE email = ?");
    account.bind(1, email);
    Snapshot out;
    if (!account.executeStep())
        return out;
    SQLite::Statement rows(db, "SELECT type, id, data FROM records WHERE account_id = ?");
    rows.bind(1, account.getColumn(0).getInt64());
    while (rows.executeStep())
        out[{rows.getColumn(0).getInt(), rows.getColumn(1).getInt64()}] =
            nlohmann::json::parse(rows.getColumn(2).getString());
    return out;
}

class Convergence : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // With PostgreSQL, two instances share the database and serve alternating requests.
        server_ = std::make_unique<TestServer>(std::vector<std::string>{}, 2);
        ASSERT_TRUE(server_->running());
        server_->useFromClient();
    }
    static void TearDownTestSuite() {
        DeviceSwitch::deactivate();
        server_.reset();
    }

    // One seed: returns "" when every device and the server agree, else what went wrong.
    std::string runSeed(quint64 seed, int operations);

    static std::unique_ptr<TestServer> server_;
};

std::unique_ptr<TestServer> Convergence::server_;

std::string Convergence::runSeed(quint64 seed, int operations) {
    std::mt19937_64 rng(seed);
    RandomRecords records(rng);
    ModelOperations models(records);
    // One clock for all devices, ahead of the server's and advancing with every operation: stamps
    // never tie and never fall behind a sync point.
    const qint64 real = QDateTime::currentMSecsSinceEpoch();
    ScopedFakeClock clock(real + 3'600'000);

    std::vector<std::unique_ptr<Device>> devices;
    devices.push_back(std::make_unique<Device>(QStringLiteral("A")));
    devices.push_back(std::make_unique<Device>(QStringLiteral("B")));
    const std::string email = "seed" + std::to_string(seed) + "x" + std::to_string(real % 100000) + "@reliability.test";

    std::ostringstream trace;
    auto fail = [&](const std::string& what) {
        return what + "\n  last steps:\n" +
               trace.str().substr(trace.str().size() > 1500 ? trace.str().size() - 1500 : 0);
    };
    auto sync = [&](Device& d) -> int {
        auto t = std::chrono::steady_clock::now();
        DeviceSwitch::activate(d);
        timing.activate += since(t);
        t = std::chrono::steady_clock::now();
        trace << d.name().toStdString() << ":sync ";
        const int rc = SyncHelper::instance().syncDataBlocking();
        timing.sync += since(t);
        return rc;
    };
    auto login = [&](Device& d) -> bool {
        DeviceSwitch::activate(d);
        const AccountService::Outcome outcome =
            AccountService::login(QString::fromStdString(email), QString::fromLatin1(kPassword));
        trace << d.name().toStdString() << ":login ";
        return outcome.ok() && outcome.syncResult == 0;
    };

    DeviceSwitch::activate(*devices[0]);
    if (server_->signUpActive(email, kPassword).empty())
        return "sign-up failed";
    if (!login(*devices[1]))
        return "login of B failed";

    const int joinAt = records.uniform(operations / 4, operations * 3 / 4);
    bool thirdJoined = false;
    for (int done = 0; done < operations;) {
        if (!thirdJoined && done >= joinAt) {
            devices.push_back(std::make_unique<Device>(QStringLiteral("C")));
            if (!login(*devices.back()))
                return fail("login of C failed");
            thirdJoined = true;
        }
        Device& device = *devices[std::size_t(records.uniform(0, int(devices.size()) - 1))];
        auto t = std::chrono::steady_clock::now();
        DeviceSwitch::activate(device);
        timing.activate += since(t);
        t = std::chrono::steady_clock::now();
        const int burst = std::min(records.uniform(1, 8), operations - done);
        for (int i = 0; i < burst; ++i, ++done) {
            clock->advance(records.uniform(1, 40));
            const bool throughModel = records.uniform(0, 1) == 1;
            trace << device.name().toStdString() << ":"
                  << (throughModel ? models.perform(records.uniform(0, ModelOperations::kKindCount - 1))
                                   : records.mutate(records.uniform(0, RandomRecords::kTableCount - 1)))
                  << " ";
        }
        timing.mutate += since(t);
        if (records.uniform(0, 99) < 35) {
            if (const int rc = sync(device); rc != 0)
                return fail("sync of " + device.name().toStdString() + " failed with " + std::to_string(rc));
        }
        clock->advance(records.uniform(1, 40));
    }
    if (!thirdJoined) {
        devices.push_back(std::make_unique<Device>(QStringLiteral("C")));
        if (!login(*devices.back()))
            return fail("login of C failed");
    }
    // Two rounds: the first brings every device's changes to the server, the second to every device.
    for (int round = 0; round < 2; ++round)
        for (auto& device : devices)
            if (const int rc = sync(*device); rc != 0)
                return fail("final sync of " + device->name().toStdString() + " failed with " + std::to_string(rc));

    const Snapshot onServer = serverSnapshot(*server_, email);
    for (auto& device : devices) {
        DeviceSwitch::activate(*device);
        const Snapshot local = RandomRecords::snapshot();
        if (local != onServer)
            return fail("device " + device->name().toStdString() + " differs from the server (" +
                        std::to_string(local.size()) + " vs " + std::to_string(onServer.size()) + " records):\n" +
                        RandomRecords::difference(onServer, local));
    }
    if (onServer.empty() && operations > 20)
        return fail("nothing reached the server");
    DeviceSwitch::deactivate();
    return {};
}

TEST_F(Convergence, RandomOperationsOnThreeDevicesConverge) {
    const qint64 single = envNumber("ORBIT_SEED", -1);
    const int operations = int(envNumber("ORBIT_OPS", 200));
    const qint64 seeds = single >= 0 ? 1 : envNumber("ORBIT_SEEDS", 200);
    const qint64 first = single >= 0 ? single : envNumber("ORBIT_SEED_BASE", 1);
    const auto started = std::chrono::steady_clock::now();
    int failures = 0;
    for (qint64 seed = first; seed < first + seeds; ++seed) {
        const std::string problem = runSeed(quint64(seed), operations);
        if (!problem.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << " (replay: ORBIT_SEED=" << seed << " ORBIT_OPS=" << operations
                          << "): " << problem;
            if (failures >= 3)
                break;
        }
    }
    const std::vector<int> perInstance = server_->connectionsPerInstance();
    for (std::size_t i = 0; i < perInstance.size(); ++i)
        EXPECT_GT(perInstance[i], 0) << "instance " << i << " served no request";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "[ convergence ] " << seeds << " seeds x " << operations << " operations, 3 devices, " << failures
              << " failed, " << seconds << " s (sync " << timing.sync << " s, operations " << timing.mutate
              << " s, switching " << timing.activate << " s); model operations: " << ModelOperations::acted()
              << " acted, " << ModelOperations::idle() << " found nothing to act on" << std::endl;
}

} // namespace
