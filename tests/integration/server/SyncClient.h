#pragma once

#include "ServerProcess.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orbit::server::test {

using JsonValue = nlohmann::ordered_json;

// One device as the server sees it: a login token, the eleven sync points, and the push and pull
// conversations carried out the way the desktop client does.
class SyncClient {
public:
    struct Answer {
        bool transport = false; // an HTTP 200 with a JSON envelope arrived
        int rc = -999;
        JsonValue data;
        std::size_t bodySize = 0;
    };
    struct PullResult {
        int rc = 0;
        int requests = 0;
        std::size_t largestAnswer = 0;
        int64_t total = 0;
        // Every array received, per table, in arrival order.
        std::map<std::string, std::vector<JsonValue>> received;
    };

    explicit SyncClient(const ServerProcess& server);

    Answer get(const std::string& pathAndQuery);
    Answer post(const std::string& pathAndQuery, const JsonValue& body);
    Answer postText(const std::string& pathAndQuery, const std::string& body);

    // Logs in and keeps uid and token; returns the result code.
    int login(const std::string& email, const std::string& pwd);
    // Asks for a code, reads it from the outbox and signs up; returns the result code.
    int signup(const std::string& email, const std::string& pwd);
    std::string authQuery() const;

    // Pushes the given arrays (table name → wire arrays) in one request, every entry marked done, and
    // takes the answer's points as the client does.
    Answer push(const std::map<std::string, std::vector<JsonValue>>& tables);
    // Runs a whole pull conversation (bounded) and takes the finished tables' points.
    PullResult pull(int maxRequests = 1000);
    // Starts a pull and stops after the first answer, leaving the conversation open; returns the document
    // to continue with.
    JsonValue pullFirstPage(PullResult& result);
    void continuePull(JsonValue document, PullResult& result, int maxRequests = 1000);

    std::map<std::string, int64_t> points;
    std::string uid;
    std::string token;

private:
    void applyTables(JsonValue& document, PullResult& result);
    const ServerProcess& server_;
    std::unique_ptr<httplib::SSLClient> http_;
};

// Wire array helpers: a record of a table with the given id, stamp and a text payload of some length.
JsonValue makeRecord(const std::string& table, int64_t id, int64_t lastModified, const std::string& text = "");
int64_t recordStamp(const std::string& table, const JsonValue& array);

} // namespace orbit::server::test
