// Drives the reference sync server with concurrent clients on 127.0.0.1 for a bounded time and reports
// requests per second, latency percentiles and errors, with the machine's load beside them. One of the
// clients pushes full batches (about 2,000,000 characters, as the desktop client sends at most) into an
// account of its own all the time; the others' figures show what that costs them. Exits non-zero when
// any request failed. With ORBIT_TEST_BACKEND=postgresql the server keeps its data in PostgreSQL.
//
//   server_load [--seconds N] [--clients N]
#include "ServerProcess.h"
#include "SyncClient.h"
#include "TestDatabase.h"

#include <fstream>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <thread>

using namespace orbit::server::test;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    int seconds = 4;
    int clients = 20;
    // Options are read in pairs, so a trailing option without a value is ignored. Values are
    // clamped: "--clients 500" becomes 200, and text that is no number reads as 0 and becomes 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::clamp(std::atoi(argv[i + 1]), 1, 600);
        else if (std::strcmp(argv[i], "--clients") == 0)
            clients = std::clamp(std::atoi(argv[i + 1]), 1, 200);
    }

    // A missing PostgreSQL counts as a skip, not a failure, hence the exit status 0.
    if (TestDatabase::wantsPostgres()) {
        const std::string reason = TestDatabase::postgresUnavailable();
        if (!reason.empty()) {
            std::printf("PostgreSQL tests skipped: %s\n", reason.c_str());
            return 0;
        }
    }
    // The first three fields of /proc/loadavg are the averages over 1, 5 and 15 minutes. They stay
    // text, since they are only printed.
    auto load = [] {
        std::ifstream in("/proc/loadavg");
        std::string one, five, fifteen;
        in >> one >> five >> fifteen;
        return one + " " + five + " " + fifteen;
    };
    const std::string loadBefore = load();

    // The thread count grows with the number of clients, 28 for the default 20. The raised code
    // limit makes room for the sign-ups below, which all come from one address: up to 50 accounts
    // at 200 clients.
    ServerProcess server({"--pbkdf2-iterations", "20000", "--threads", std::to_string(clients + 8),
                          "--code-requests-per-source", "1000"});
    if (!server.running()) {
        std::fprintf(stderr, "server did not start\n");
        return 1;
    }

    // Four devices per account, so pushes and pulls of one account interleave; the heavy pusher (the last
    // client, with two or more clients) has an account of its own.
    const bool heavy = clients >= 2;
    const int regular = heavy ? clients - 1 : clients;
    // With 20 clients, 19 are regular and 19 / 4 gives 4 accounts, so three accounts get five
    // devices and one gets four. Fewer than four regular clients share a single account.
    const int accounts = std::max(1, regular / 4);
    // The bound is inclusive because the account numbered `accounts` is the heavy pusher's. With 4
    // regular accounts this signs up load0 to load4.
    for (int a = 0; a <= accounts; ++a) {
        SyncClient setup(server);
        if (setup.signup("load" + std::to_string(a) + "@example.org", "123456") != 0) {
            std::fprintf(stderr, "sign-up failed\n");
            return 1;
        }
    }

    std::mutex mutex;
    std::vector<double> latencies;
    std::map<std::string, std::vector<double>> byKind;
    std::atomic<long> errors{0};
    std::atomic<long> records{0};
    // The deadline is fixed before the threads start, so logins use up part of the time. It is
    // checked only between operations; a request already under way runs to its end.
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    const auto started = Clock::now();

    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        // The client number is captured by value because the loop changes it while the threads
        // run. Everything else is shared by reference and outlives the threads, which are joined
        // below.
        threads.emplace_back([&, c] {
            // Samples are gathered per thread and merged once at the end, so the clients do not
            // wait for each other's lock while they are being measured.
            std::vector<double> mine;
            std::map<std::string, std::vector<double>> mineByKind;
            SyncClient device(server);
            // Runs one request and records its duration whether it succeeds or not. Heavy batches
            // go only into the figures by kind, which keeps them out of the overall percentiles.
            auto timed = [&](const char* kind, auto&& request) {
                const auto t0 = Clock::now();
                const bool ok = request();
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                mineByKind[kind].push_back(ms);
                if (std::strcmp(kind, "heavy") != 0)
                    mine.push_back(ms);
                if (!ok)
                    ++errors;
            };
            const bool isHeavy = heavy && c == clients - 1;
            // Regular clients get numbers from 0 to accounts - 1 through the remainder, so the
            // number `accounts` is never shared with the heavy pusher.
            const int account = isHeavy ? accounts : c % accounts;
            timed("login",
                  [&] { return device.login("load" + std::to_string(account) + "@example.org", "123456") == 0; });
            // The seed depends only on the client number, so each client draws the same sequence
            // of operations in every run; how far it gets depends on speed.
            std::mt19937_64 random(static_cast<uint64_t>(c) * 7919 + 1);
            // Each client numbers its records from its own range of 10,000,000: client 0 begins
            // after 100000000, client 1 after 110000000. Devices of one account therefore do not
            // overwrite each other's cards.
            int64_t nextId = 100000000 + int64_t{c} * 10000000;
            while (isHeavy && Clock::now() < deadline) {
                std::vector<JsonValue> cards;
                const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count();
                // The filler alone is 5000 * 330 = 1,650,000 characters; the other fields of the
                // records come on top of it.
                for (int i = 0; i < 5000; ++i)
                    cards.push_back(makeRecord("KbCard", ++nextId, now, std::string(330, 'h')));
                timed("heavy", [&] { return device.push({{"KbCard", cards}}).rc == 0; });
                records += 5000;
            }
            while (!isHeavy && Clock::now() < deadline) {
                // Of ten equally likely values, 0 to 3 push, 4 to 7 pull and 8 to 9 read the
                // account: a mix of 40, 40 and 20 percent.
                const int op = static_cast<int>(random() % 10);
                if (op < 4) {
                    std::vector<JsonValue> cards;
                    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count();
                    for (int i = 0; i < 20; ++i)
                        cards.push_back(makeRecord("KbCard", ++nextId, now, std::string(80, 'x')));
                    timed("push", [&] { return device.push({{"KbCard", cards}}).rc == 0; });
                    records += 20;
                } else if (op < 8) {
                    // One pull conversation; each of its requests is one sample.
                    SyncClient::PullResult result;
                    // The conversation is timed as a whole and split evenly: 300 ms over 3
                    // requests gives three samples of 100 ms. Slow single pages are thus averaged
                    // out. A failed conversation counts as one error, however many requests it
                    // made.
                    const auto t0 = Clock::now();
                    JsonValue open = device.pullFirstPage(result);
                    device.continuePull(open, result, 200);
                    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                    for (int r = 0; r < result.requests; ++r) {
                        mine.push_back(ms / result.requests);
                        mineByKind["pull"].push_back(ms / result.requests);
                    }
                    if (result.rc != 0)
                        ++errors;
                } else {
                    timed("account", [&] { return device.get("/user/getAccountInfo?" + device.authQuery()).rc == 0; });
                }
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            for (auto& [kind, values] : mineByKind)
                byKind[kind].insert(byKind[kind].end(), values.begin(), values.end());
        });
    }
    // The results are read without the lock from here on, which is sound only once every thread
    // has finished. The elapsed time is taken after the joins, so it includes requests that ran
    // past the deadline.
    for (auto& t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();

    std::sort(latencies.begin(), latencies.end());
    // Needs the sorted samples. With 200 of them, p = 0.50 picks index 100; the minimum keeps the
    // index inside the vector for p near 1.
    auto percentile = [&](double p) {
        if (latencies.empty())
            return 0.0;
        return latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(p * latencies.size()))];
    };
    std::printf("backend %s\n", server.databaseUrl().empty() ? "sqlite" : "postgresql");
    std::printf("clients %d (one pushing full batches), accounts %d, %.1f s\n", clients, accounts + (heavy ? 1 : 0),
                elapsed);
    std::printf("machine load (1, 5, 15 min): before %s, after %s\n", loadBefore.c_str(), load().c_str());
    std::printf("requests %zu (and %zu full batches), %.0f requests/s, records pushed %ld\n", latencies.size(),
                byKind["heavy"].size(), latencies.size() / elapsed, records.load());
    std::printf("latency ms (all requests but the full batches): p50 %.1f, p90 %.1f, p99 %.1f, max %.1f\n",
                percentile(0.50), percentile(0.90), percentile(0.99), latencies.empty() ? 0.0 : latencies.back());
    for (auto& [kind, values] : byKind) {
        std::sort(values.begin(), values.end());
        std::printf("  %-8s %6zu requests, p50 %.1f ms, p99 %.1f ms\n", kind.c_str(), values.size(),
                    values[values.size() / 2], values[std::min(values.size() - 1, values.size() * 99 / 100)]);
    }
    std::printf("errors %ld\n", errors.load());
    // A run without a single sample outside the full batches also fails, so an idle run cannot
    // pass as a good one.
    return errors.load() == 0 && !latencies.empty() ? 0 : 1;
}
