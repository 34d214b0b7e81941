#pragma once

#include "support/TestHome.h"
#include "unit/sync/ScriptedServer.h"

#include "core/base/FakeClock.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/sync/HttpClient.h"
#include "core/sync/SyncPoints.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace orbit::test {

inline const std::string kPullPath = "/syncData/pullDataChange";
inline const std::string kPushPath = "/syncData/pushDataChange";

// A logged-in account in a private home, the client pointed at a scripted HTTPS server whose
// certificate is pinned, and a fake clock that the test moves.
class SyncFixture : public ::testing::Test {
public:
    using JsonValue = nlohmann::ordered_json;
    using Reply = ScriptedServer::Reply;
    using Request = ScriptedServer::Request;

    static constexpr qint64 kStart = 1700000000000;

    void SetUp() override {
        HttpClient& client = HttpClient::instance();
        client.setBaseUrl(server.url());
        client.setPinnedCertificate(server.certificatePem());
        client.setTimeouts({10000, 10000, 10000});
        // Stored values stay percent-encoded; "&" and "=" must not leak into the query.
        prefs().setUid(QStringLiteral("u%2B1"));
        prefs().setLoginToken(QStringLiteral("tok&en=1"));
        AppDatabase::instance().connection(); // created now: installTime = kStart
        clock->advance(1000);
        server.setHandler([this](const Request& r) -> Reply {
            if (r.path == kPullPath)
                return pull(r.json());
            if (r.path == kPushPath)
                return push(r.json());
            return {404, "unknown"};
        });
    }

    void TearDown() override {
        if (HasFailure()) // the run's own account of what happened
            std::cerr << home.logText().toStdString() << std::endl;
    }

    static SharedPrefs& prefs() { return SharedPrefs::instance(); }

    // A pull answer that finishes every table at once, the tables' points base, base+1, ...
    static JsonValue pullAllDone(qint64 base, qint64 total = 0, qint64 step = 1) {
        JsonValue tables = JsonValue::array();
        qint64 point = base;
        for (const char* table : SyncPoints::tableNames()) {
            tables.push_back(pullEntry(table, point, 1));
            point += step;
        }
        return JsonValue{{"Total", total}, {"Done", 1}, {"Tables", tables}};
    }

    static JsonValue pullEntry(const std::string& table, qint64 point, int done, JsonValue data = JsonValue::array(),
                               qint64 count = 0) {
        JsonValue key =
            table == "Deletion" ? JsonValue{{"DeletionDate", 0}} : JsonValue{{"LastModified", 0}, {"Id", 0}};
        return JsonValue{{"Table", table}, {"SyncPoint", point}, {"Count", count},
                         {"Done", done},   {"LastRecKey", key},  {"Data", data}};
    }

    // The server's push answer: every entry it received, finished ones at `point`.
    static JsonValue pushEcho(const JsonValue& request, qint64 point) {
        JsonValue out = JsonValue::array();
        for (const JsonValue& entry : request) {
            const bool done = entry.at("Done") == 1;
            out.push_back(JsonValue{{"Table", entry.at("Table")},
                                    {"SyncPoint", done ? JsonValue(point) : entry.at("SyncPoint")},
                                    {"Done", entry.at("Done")},
                                    {"Data", JsonValue::array()}});
        }
        return out;
    }

    ScopedFakeClock clock{kStart};
    TestHome home;
    ScriptedServer server;
    std::function<Reply(const JsonValue&)> pull = [](const JsonValue&) {
        return ScriptedServer::answer(pullAllDone(0, 0, 0));
    };
    std::function<Reply(const JsonValue&)> push = [](const JsonValue& body) {
        return ScriptedServer::answer(pushEcho(body, 0));
    };
};

} // namespace orbit::test
