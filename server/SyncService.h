#pragma once

#include "ApiResult.h"
#include "Caller.h"
#include "PushDocument.h"
#include "ServerSettings.h"
#include "ServerStore.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>

namespace orbit::server {

struct WireTable;

// Push and pull of the synchronised tables.
//
// Every write a request makes to an account's records or deletions is stamped with the account's change
// sequence: max(now in ms, previous value + 1), taken once per write transaction. A sync point is a value of that
// sequence: "this device has every change the server had stored up to here". Points therefore live in
// the server's clock (milliseconds, as the client's push also compares them with local stamps) but do
// not depend on the stamps the devices put on their records, so a record pushed late with an old
// `LastModified` still reaches every device. README.md ("Sync points") states the limits.
//
// A push is applied in transactions of at most kRecordsPerTransaction records, each with its own value of
// the sequence: a large push holds the database (SQLite's single writer) or the account's row (PostgreSQL)
// for one such slice at a time, and other requests run between its slices. Only the request's last slice
// waits for the disk; it makes the earlier ones durable with it.
class SyncService {
public:
    static constexpr int kRecordsPerTransaction = 500;

    SyncService(ServerStore& store, const ServerSettings& settings);

    ApiResult push(const Caller& caller, const std::string& body);
    ApiResult pull(const Caller& caller, const std::string& body);

private:
    struct PushStats {
        int64_t applied = 0;
        int64_t ignored = 0;
        int64_t malformed = 0;
    };
    struct Sequence {
        int64_t accountId;
        int64_t value = 0; // 0 until the request writes something
    };

    struct PushStatements;

    // Records upserted by one statement at most (SQLite only).
    static constexpr std::size_t kRowsPerStatement = 64;

    static std::optional<std::pair<int64_t, int64_t>> keyOf(const WireTable& table, const PushDocument& document,
                                                            const PushDocument::Record& record);
    static const std::string& upsertStatement(std::size_t rows);
    static void flushRows(StoreTransaction& tx, SqlParams& rows, PushStats& stats);
    int64_t takeSequence(StoreTransaction& tx, Sequence& sequence);
    void applyRecord(PushStatements& sql, Sequence& sequence, const WireTable& table, const PushDocument& document,
                     const PushDocument::Record& record, PushStats& stats);
    void applyDeletion(PushStatements& sql, Sequence& sequence, const nlohmann::json& array, PushStats& stats);

    ServerStore& store_;
    const ServerSettings& settings_;
};

} // namespace orbit::server
