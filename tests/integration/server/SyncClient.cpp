/*
 * Plays one sync device against a test server, keeping the uid and token that authenticate it and
 * one sync point per table. login or signup has to succeed before push and pull, whose requests
 * carry those credentials. A pull is a conversation: the first request is built from the stored
 * points, and each answer, emptied of its records and marked with the last one received, goes back
 * as the next request until the server reports Done. A table's point moves only when its entry is
 * Done, so a new pull asks for unfinished tables from their old point.
 */
#include "SyncClient.h"

#include "TableCatalog.h"

namespace orbit::server::test {

SyncClient::SyncClient(const ServerProcess& server) : server_(server), http_(server.client()) {
    for (const auto& table : TableCatalog::all())
        points[table.name] = 0;
}

SyncClient::Answer SyncClient::get(const std::string& pathAndQuery) {
    Answer answer;
    auto response = http_->Get(pathAndQuery.c_str());
    // Without an HTTP 200 the defaults stay: transport false and rc -999, so login then returns
    // -999.
    if (!response || response->status != 200)
        return answer;
    answer.bodySize = response->body.size();
    // The false turns parse exceptions off; malformed JSON gives a discarded value, which the next
    // check catches.
    const JsonValue body = JsonValue::parse(response->body, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("rc"))
        return answer;
    answer.transport = true;
    answer.rc = body["rc"].get<int>();
    answer.data = body.value("data", JsonValue());
    return answer;
}

// The text is sent unchanged, so it need not be valid JSON.
SyncClient::Answer SyncClient::postText(const std::string& pathAndQuery, const std::string& text) {
    Answer answer;
    auto response = http_->Post(pathAndQuery.c_str(), text, "application/json");
    if (!response || response->status != 200)
        return answer;
    answer.bodySize = response->body.size();
    const JsonValue body = JsonValue::parse(response->body, nullptr, false);
    if (body.is_discarded() || !body.is_object() || !body.contains("rc"))
        return answer;
    answer.transport = true;
    answer.rc = body["rc"].get<int>();
    answer.data = body.value("data", JsonValue());
    return answer;
}

SyncClient::Answer SyncClient::post(const std::string& pathAndQuery, const JsonValue& body) {
    return postText(pathAndQuery, body.dump());
}

int SyncClient::login(const std::string& email, const std::string& pwd) {
    const Answer answer = get("/user/login?uid=" + email + "&pwd=" + pwd);
    // After a refusal uid and token keep their earlier values.
    if (answer.rc == 0) {
        uid = answer.data["Uid"].get<std::string>();
        token = answer.data["LoginToken"].get<std::string>();
    }
    return answer.rc;
}

int SyncClient::signup(const std::string& email, const std::string& pwd) {
    // This request has to come first: lastCode() below reads the code it made the server issue.
    const Answer code = get("/auth/getAuthCode?uid=" + email + "&type=0&action=1&locale=");
    if (code.rc != 0)
        return code.rc;
    const Answer answer = get("/user/signup?uid=" + email + "&pwd=" + pwd + "&authCode=" + server_.lastCode(email) +
                              "&user=&appStore=app");
    if (answer.rc == 0) {
        uid = answer.data["Uid"].get<std::string>();
        token = answer.data["LoginToken"].get<std::string>();
    }
    return answer.rc;
}

std::string SyncClient::authQuery() const {
    return "uid=" + uid + "&token=" + token;
}

SyncClient::Answer SyncClient::push(const std::map<std::string, std::vector<JsonValue>>& tables) {
    JsonValue document = JsonValue::array();
    // Walking the catalogue puts the entries in its order and leaves out names it does not know.
    for (const auto& table : TableCatalog::all()) {
        auto it = tables.find(table.name);
        if (it == tables.end())
            continue;
        JsonValue entry;
        entry["Table"] = table.name;
        entry["SyncPoint"] = points[table.name];
        entry["Done"] = 1;
        entry["Data"] = JsonValue(it->second);
        document.push_back(entry);
    }
    Answer answer = post("/syncData/pushDataChange?" + authQuery(), document);
    if (answer.rc == 0 && answer.data.is_array())
        for (const auto& entry : answer.data)
            if (entry.value("Done", 0) == 1)
                points[entry["Table"].get<std::string>()] = entry["SyncPoint"].get<int64_t>();
    return answer;
}

void SyncClient::applyTables(JsonValue& document, PullResult& result) {
    JsonValue remaining = JsonValue::array();
    for (auto& entry : document["Tables"]) {
        const std::string table = entry["Table"].get<std::string>();
        for (const auto& array : entry["Data"]) {
            result.received[table].push_back(array);
            // The key is overwritten for each record, so the last one stays: a record with id 7
            // and stamp 500 leaves LastModified 500, Id 7. A deletion is marked by its date alone.
            if (table == "Deletion")
                entry["LastRecKey"] = JsonValue{{"DeletionDate", array[2]}};
            else
                entry["LastRecKey"] = JsonValue{{"LastModified", recordStamp(table, array)}, {"Id", array[0]}};
        }
        // Emptied only after the loop has read it, so the next request does not send the records
        // back.
        entry["Data"] = JsonValue::array();
        if (entry["Done"].get<int>() == 1)
            points[table] = entry["SyncPoint"].get<int64_t>();
        else
            remaining.push_back(entry);
    }
    document["Tables"] = remaining;
}

JsonValue SyncClient::pullFirstPage(PullResult& result) {
    JsonValue document;
    document["Total"] = 0;
    document["Done"] = 0;
    document["Tables"] = JsonValue::array();
    for (const auto& table : TableCatalog::all()) {
        JsonValue entry;
        entry["Table"] = table.name;
        entry["SyncPoint"] = points[table.name];
        entry["Count"] = 0;
        entry["Done"] = 0;
        // The same two key shapes that applyTables() writes, starting from zero.
        entry["LastRecKey"] =
            table.typeCode == 0 ? JsonValue{{"DeletionDate", 0}} : JsonValue{{"LastModified", 0}, {"Id", 0}};
        entry["Data"] = JsonValue::array();
        document["Tables"].push_back(entry);
    }
    const Answer answer = post("/syncData/pullDataChange?" + authQuery(), document);
    ++result.requests;
    result.largestAnswer = std::max(result.largestAnswer, answer.bodySize);
    result.rc = answer.rc;
    // The null value returned here ends continuePull() before it sends anything.
    if (answer.rc != 0 || !answer.data.is_object())
        return JsonValue();
    JsonValue next = answer.data;
    result.total = next.value("Total", int64_t{0});
    applyTables(next, result);
    return next;
}

void SyncClient::continuePull(JsonValue document, PullResult& result, int maxRequests) {
    // The limit includes the first page's request: with maxRequests 1, pull() sends only that one.
    while (document.is_object() && document.value("Done", 0) != 1 && result.requests < maxRequests) {
        const Answer answer = post("/syncData/pullDataChange?" + authQuery(), document);
        ++result.requests;
        result.largestAnswer = std::max(result.largestAnswer, answer.bodySize);
        result.rc = answer.rc;
        if (answer.rc != 0 || !answer.data.is_object())
            return;
        document = answer.data;
        applyTables(document, result);
    }
}

SyncClient::PullResult SyncClient::pull(int maxRequests) {
    PullResult result;
    JsonValue document = pullFirstPage(result);
    continuePull(document, result, maxRequests);
    return result;
}

// Fills the array with zeros up to the stamp's position and appends the text: with
// lastModifiedIndex 3 the result is [id, 0, 0, lastModified, text]. The table must be in the
// catalogue.
JsonValue makeRecord(const std::string& table, int64_t id, int64_t lastModified, const std::string& text) {
    const WireTable* wire = TableCatalog::byName(table);
    JsonValue array = JsonValue::array();
    for (int i = 0; i <= wire->lastModifiedIndex; ++i)
        array.push_back(0);
    array[0] = id;
    array[static_cast<std::size_t>(wire->lastModifiedIndex)] = lastModified;
    array.push_back(text);
    return array;
}

int64_t recordStamp(const std::string& table, const JsonValue& array) {
    return array[static_cast<std::size_t>(TableCatalog::byName(table)->lastModifiedIndex)].get<int64_t>();
}

} // namespace orbit::server::test
