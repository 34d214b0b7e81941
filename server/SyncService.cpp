#include "SyncService.h"

#include "AccountService.h"
#include "ReadTransaction.h"
#include "ServerClock.h"
#include "ServerLog.h"
#include "TableCatalog.h"
#include "WriteTransaction.h"

#include <SQLiteCpp/Statement.h>

#include <charconv>
#include <limits>
#include <optional>
#include <vector>

namespace orbit::server {

using JsonValue = nlohmann::json;

namespace {

constexpr int kBatch = 256;

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::optional<int64_t> parseId(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value == 0)
        return std::nullopt;
    return value;
}

int64_t integerOr(const JsonValue& object, const char* member, int64_t fallback) {
    auto it = object.find(member);
    return it != object.end() && it->is_number_integer() ? it->get<int64_t>() : fallback;
}

// Runs a one-value lookup of a reused statement (its parameters already bound) and makes it ready again.
std::optional<int64_t> firstValue(SQLite::Statement& query) {
    std::optional<int64_t> value;
    if (query.executeStep())
        value = query.getColumn(0).getInt64();
    query.reset();
    return value;
}

void run(SQLite::Statement& statement) {
    statement.exec();
    statement.reset();
}

} // namespace

// The statements a push runs for every record, prepared once per request: preparing them per record
// took longer than the writes themselves.
struct SyncService::PushStatements {
    PushStatements(SQLite::Database& database, int64_t accountId)
        : db(database),
          recordStamp(db, "SELECT last_modified FROM records WHERE account_id = ? AND type = ? AND id = ?"),
          deletionDate(db, "SELECT deletion_date FROM deletions WHERE account_id = ? AND type = ? AND id = ?"),
          // A stored copy that is not older stays: the update then changes nothing.
          upsertRecord(db, "INSERT INTO records(account_id, type, id, last_modified, seq, data) "
                           "VALUES(?, ?, ?, ?, ?, ?) ON CONFLICT(account_id, type, id) DO UPDATE SET "
                           "last_modified = excluded.last_modified, seq = excluded.seq, data = excluded.data "
                           "WHERE records.last_modified < excluded.last_modified"),
          dropRecord(db, "DELETE FROM records WHERE account_id = ? AND type = ? AND id = ?"),
          upsertDeletion(db, "INSERT INTO deletions(account_id, type, id, deletion_date, seq) VALUES(?, ?, ?, ?, ?) "
                             "ON CONFLICT(account_id, type, id) DO UPDATE SET "
                             "deletion_date = excluded.deletion_date, seq = excluded.seq"),
          dropDeletion(db, "DELETE FROM deletions WHERE account_id = ? AND type = ? AND id = ?") {
        SQLite::Statement any(db, "SELECT EXISTS(SELECT 1 FROM deletions WHERE account_id = ?)");
        any.bind(1, accountId);
        accountHasDeletions = any.executeStep() && any.getColumn(0).getInt() != 0;
    }

    std::optional<int64_t> recordStampOf(int64_t accountId, int64_t type, int64_t id) {
        recordStamp.bind(1, accountId);
        recordStamp.bind(2, type);
        recordStamp.bind(3, id);
        return firstValue(recordStamp);
    }

    std::optional<int64_t> deletionDateOf(int64_t accountId, int64_t type, const std::string& id) {
        deletionDate.bind(1, accountId);
        deletionDate.bind(2, type);
        deletionDate.bind(3, id);
        return firstValue(deletionDate);
    }

    SQLite::Database& db;
    SQLite::Statement recordStamp;
    SQLite::Statement deletionDate;
    SQLite::Statement upsertRecord;
    SQLite::Statement dropRecord;
    SQLite::Statement upsertDeletion;
    SQLite::Statement dropDeletion;
    // Inside the request's write transaction only the request itself adds deletions, so while the
    // account has none, no record needs a look-up for one.
    bool accountHasDeletions = false;
};

SyncService::SyncService(ServerDatabase& database, const ServerSettings& settings)
    : database_(database), settings_(settings) {}

int64_t SyncService::takeSequence(SQLite::Database& db, Sequence& sequence) {
    if (sequence.value != 0)
        return sequence.value;
    SQLite::Statement update(db, "UPDATE accounts SET last_seq = max(last_seq + 1, ?) WHERE id = ?");
    update.bind(1, ServerClock::nowMs());
    update.bind(2, sequence.accountId);
    update.exec();
    SQLite::Statement query(db, "SELECT last_seq FROM accounts WHERE id = ?");
    query.bind(1, sequence.accountId);
    if (!query.executeStep())
        throw std::runtime_error("account vanished during a push");
    sequence.value = query.getColumn(0).getInt64();
    return sequence.value;
}

// The client's merge rule, applied on the server: a record is refused when a deletion of it dated after
// its stamp is known, or when the stored copy's stamp is not older; otherwise it replaces the stored copy.
void SyncService::applyRecord(PushStatements& sql, Sequence& sequence, const WireTable& table, const JsonValue& array,
                              PushStats& stats) {
    if (array.empty() || !array[0].is_number_integer() || array[0].get<int64_t>() == 0) {
        ++stats.malformed;
        return;
    }
    const int64_t id = array[0].get<int64_t>();
    const std::size_t lmIndex = static_cast<std::size_t>(table.lastModifiedIndex);
    const int64_t lastModified =
        lmIndex < array.size() && array[lmIndex].is_number_integer() ? array[lmIndex].get<int64_t>() : 0;
    const std::string idText = std::to_string(id);
    std::optional<int64_t> deleted;
    if (sql.accountHasDeletions) {
        deleted = sql.deletionDateOf(sequence.accountId, table.typeCode, idText);
        if (deleted && *deleted > lastModified) {
            ++stats.ignored;
            return;
        }
    }
    if (sequence.value == 0) {
        // The request's sequence is taken by its first write: until then, look before writing.
        const auto stored = sql.recordStampOf(sequence.accountId, table.typeCode, id);
        if (stored && *stored >= lastModified) {
            ++stats.ignored;
            return;
        }
    }
    const int64_t seq = takeSequence(sql.db, sequence);
    SQLite::Statement& upsert = sql.upsertRecord;
    upsert.bind(1, sequence.accountId);
    upsert.bind(2, table.typeCode);
    upsert.bind(3, id);
    upsert.bind(4, lastModified);
    upsert.bind(5, seq);
    upsert.bind(6, array.dump());
    const int changed = upsert.exec();
    upsert.reset();
    if (changed == 0) {
        ++stats.ignored;
        return;
    }
    if (deleted) {
        // Changed after its deletion: the record lives again and the older deletion is void.
        SQLite::Statement& drop = sql.dropDeletion;
        drop.bind(1, sequence.accountId);
        drop.bind(2, table.typeCode);
        drop.bind(3, idText);
        run(drop);
    }
    ++stats.applied;
}

// A deletion removes the stored record unless that copy was changed at or after the deletion time (then
// the change wins and the deletion is dropped, as the client's own rule would keep that copy too).
void SyncService::applyDeletion(PushStatements& sql, Sequence& sequence, const JsonValue& array, PushStats& stats) {
    if (array.size() < 3 || !array[0].is_number_integer() || !TableCatalog::isRecordTypeCode(array[0].get<int64_t>()) ||
        !array[1].is_string() || !array[2].is_number()) {
        ++stats.malformed;
        return;
    }
    const int64_t type = array[0].get<int64_t>();
    const auto id = parseId(array[1].get<std::string>());
    const int64_t date =
        array[2].is_number_integer() ? array[2].get<int64_t>() : static_cast<int64_t>(array[2].get<double>());
    if (!id || date == 0) {
        ++stats.malformed;
        return;
    }
    const auto stored = sql.recordStampOf(sequence.accountId, type, *id);
    if (stored && *stored >= date) {
        ++stats.ignored;
        return;
    }
    if (stored) {
        SQLite::Statement& drop = sql.dropRecord;
        drop.bind(1, sequence.accountId);
        drop.bind(2, type);
        drop.bind(3, *id);
        run(drop);
    }
    const std::string idText = std::to_string(*id);
    const auto known = sql.deletionDateOf(sequence.accountId, type, idText);
    if (known && *known >= date) {
        ++stats.ignored;
        return;
    }
    const int64_t seq = takeSequence(sql.db, sequence);
    SQLite::Statement& upsert = sql.upsertDeletion;
    upsert.bind(1, sequence.accountId);
    upsert.bind(2, type);
    upsert.bind(3, idText);
    upsert.bind(4, date);
    upsert.bind(5, seq);
    run(upsert);
    sql.accountHasDeletions = true;
    ++stats.applied;
}

ApiResult SyncService::push(const Caller& caller, const std::string& body) {
    if (isBlank(body))
        return ApiResult::fail(rc::EmptyData);
    const JsonValue document = JsonValue::parse(body, nullptr, false);
    if (document.is_discarded() || !document.is_array())
        return ApiResult::fail(rc::InvalidType);
    for (const auto& entry : document)
        if (!entry.is_object() || !entry.contains("Table") || !entry["Table"].is_string())
            return ApiResult::fail(rc::InvalidType);

    auto db = database_.acquire();
    WriteTransaction tx(database_, *db);
    AccountService::touchToken(*db, caller);
    Sequence sequence{caller.accountId};
    PushStats stats;
    PushStatements statements(*db, caller.accountId);
    for (const auto& entry : document) {
        const WireTable* table = TableCatalog::byName(entry["Table"].get<std::string>());
        auto data = entry.find("Data");
        if (!table || data == entry.end() || !data->is_array())
            continue;
        for (const auto& array : *data) {
            if (!array.is_array())
                ++stats.malformed;
            else if (table->typeCode == 0)
                applyDeletion(statements, sequence, array, stats);
            else
                applyRecord(statements, sequence, *table, array, stats);
        }
    }
    SQLite::Statement query(*db, "SELECT last_seq FROM accounts WHERE id = ?");
    query.bind(1, caller.accountId);
    if (!query.executeStep())
        return ApiResult::fail(rc::InvalidToken);
    const int64_t lastSeq = query.getColumn(0).getInt64();
    query.reset();
    tx.commit();

    // A finished table keeps the point the client reached by pulling: what this push stored is newer than
    // that point and comes back once with the next pull (harmless: equal stamps change nothing), while
    // moving the point past it could hide another device's changes stored in between.
    JsonValue answer = JsonValue::array();
    for (const auto& entry : document) {
        const int64_t point = integerOr(entry, "SyncPoint", 0);
        const int64_t done = integerOr(entry, "Done", 0) == 1 ? 1 : 0;
        JsonValue out = JsonValue::object();
        out["Table"] = entry["Table"];
        out["SyncPoint"] = done ? std::min(point, lastSeq) : point;
        out["Done"] = done;
        out["Data"] = JsonValue::array();
        answer.push_back(std::move(out));
    }
    if (stats.applied + stats.ignored + stats.malformed > 0)
        ServerLog::info("push (" + caller.email + "): applied " + std::to_string(stats.applied) + ", kept newer " +
                        std::to_string(stats.ignored) + ", malformed " + std::to_string(stats.malformed));
    return ApiResult{rc::Ok, answer.dump()};
}

namespace {

struct PullEntry {
    const WireTable* table = nullptr;
    JsonValue source;
    int64_t syncPoint = 0;
    int64_t keyFirst = 0;  // LastModified, or DeletionDate
    int64_t keySecond = 0; // Id
    bool start = false;
    int64_t ceiling = 0;
};

} // namespace

ApiResult SyncService::pull(const Caller& caller, const std::string& body) {
    if (isBlank(body))
        return ApiResult::fail(rc::EmptyData);
    const JsonValue document = JsonValue::parse(body, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("Tables") ||
        !document["Tables"].is_array())
        return ApiResult::fail(rc::InvalidType);

    std::vector<PullEntry> entries;
    for (const auto& source : document["Tables"]) {
        if (!source.is_object() || !source.contains("Table") || !source["Table"].is_string() ||
            !source.contains("SyncPoint") || !source["SyncPoint"].is_number_integer() ||
            !source.contains("LastRecKey") || !source["LastRecKey"].is_object())
            return ApiResult::fail(rc::InvalidType);
        PullEntry entry;
        entry.table = TableCatalog::byName(source["Table"].get<std::string>());
        entry.source = source;
        entry.syncPoint = source["SyncPoint"].get<int64_t>();
        const JsonValue& key = source["LastRecKey"];
        if (entry.table && entry.table->typeCode == 0) {
            entry.keyFirst = integerOr(key, "DeletionDate", 0);
        } else {
            entry.keyFirst = integerOr(key, "LastModified", 0);
            entry.keySecond = integerOr(key, "Id", 0);
        }
        entry.start = entry.keyFirst == 0 && entry.keySecond == 0;
        entries.push_back(std::move(entry));
    }

    auto db = database_.acquire();
    // A table's pull runs over the changes stored up to its first request (the ceiling), remembered per
    // login: records that change meanwhile leave that set and come with the next synchronisation, so
    // pages never shift under the client's (LastModified, Id) key.
    bool anyStart = false;
    for (const auto& entry : entries)
        anyStart = anyStart || (entry.table && entry.start);
    if (anyStart) {
        WriteTransaction tx(database_, *db);
        SQLite::Statement query(*db, "SELECT last_seq FROM accounts WHERE id = ?");
        query.bind(1, caller.accountId);
        if (!query.executeStep())
            return ApiResult::fail(rc::InvalidToken);
        const int64_t lastSeq = query.getColumn(0).getInt64();
        query.reset();
        SQLite::Statement upsert(*db, "INSERT INTO pull_cursors(token_id, tbl, sync_point, ceiling) VALUES(?, ?, ?, ?) "
                                      "ON CONFLICT(token_id, tbl) DO UPDATE SET sync_point = excluded.sync_point, "
                                      "ceiling = excluded.ceiling");
        for (auto& entry : entries) {
            if (!entry.table || !entry.start)
                continue;
            entry.ceiling = lastSeq;
            upsert.bind(1, caller.tokenId);
            upsert.bind(2, entry.table->name);
            upsert.bind(3, entry.syncPoint);
            upsert.bind(4, lastSeq);
            upsert.exec();
            upsert.reset();
        }
        AccountService::touchToken(*db, caller);
        tx.commit();
    } else if (caller.staleUse) {
        WriteTransaction tx(database_, *db);
        AccountService::touchToken(*db, caller);
        tx.commit();
    }
    for (auto& entry : entries) {
        if (!entry.table || entry.start)
            continue;
        SQLite::Statement query(*db, "SELECT sync_point, ceiling FROM pull_cursors WHERE token_id = ? AND tbl = ?");
        query.bind(1, caller.tokenId);
        query.bind(2, entry.table->name);
        if (!query.executeStep() || query.getColumn(0).getInt64() != entry.syncPoint) {
            // Continuing a pull this server never began (or began with another point): refuse, so the client
            // keeps its stored point for this table and starts over next time.
            ServerLog::info("pull (" + caller.email + "): no pull in progress for " + entry.table->name);
            return ApiResult::fail(rc::LookupFault);
        }
        entry.ceiling = query.getColumn(1).getInt64();
    }

    ReadTransaction snapshot(*db);
    int64_t total = integerOr(document, "Total", 0);
    if (total <= 0) {
        total = 0;
        for (const auto& entry : entries) {
            if (!entry.table)
                continue;
            SQLite::Statement count(*db,
                                    entry.table->typeCode == 0
                                        ? "SELECT COUNT(*) FROM deletions WHERE account_id = ? AND seq > ? AND seq <= ?"
                                        : "SELECT COUNT(*) FROM records WHERE account_id = ? AND seq > ? AND "
                                          "seq <= ? AND type = ?");
            count.bind(1, caller.accountId);
            count.bind(2, entry.syncPoint);
            count.bind(3, entry.ceiling);
            if (entry.table->typeCode != 0)
                count.bind(4, entry.table->typeCode);
            if (count.executeStep())
                total += count.getColumn(0).getInt64();
        }
    }

    // Size bookkeeping: the answer's text must stay below the limit. Rows are spliced in as stored.
    const int64_t limit = settings_.pullAnswerLimit;
    int64_t used = 128;
    for (const auto& entry : entries)
        used +=
            160 + static_cast<int64_t>(entry.source["Table"].dump().size() + entry.source["LastRecKey"].dump().size());
    int64_t rowsInAnswer = 0;

    std::string tablesText;
    bool allDone = true;
    for (auto& entry : entries) {
        std::vector<std::string> rows;
        bool done = true;
        if (entry.table && entry.table->typeCode == 0) {
            // Deletions continue after a DeletionDate alone, so a page never splits deletions of one date.
            SQLite::Statement page(*db, "SELECT type, id, deletion_date FROM deletions INDEXED BY deletions_order "
                                        "WHERE account_id = ?1 AND (deletion_date, type, id) > (?2, ?3, ?4) "
                                        "AND seq > ?5 AND seq <= ?6 ORDER BY deletion_date, type, id LIMIT ?7");
            int64_t afterDate = entry.keyFirst;
            int64_t afterType = std::numeric_limits<int64_t>::max();
            std::string afterId;
            std::size_t groupStart = 0;
            int64_t groupDate = std::numeric_limits<int64_t>::min();
            int64_t groupUsedBefore = used;
            const int64_t rowsBefore = rowsInAnswer;
            bool forcing = false; // a single date group larger than the answer goes out whole, alone
            bool stop = false;
            while (!stop) {
                page.bind(1, caller.accountId);
                page.bind(2, afterDate);
                page.bind(3, afterType);
                page.bind(4, afterId);
                page.bind(5, entry.syncPoint);
                page.bind(6, entry.ceiling);
                page.bind(7, kBatch);
                int n = 0;
                while (page.executeStep()) {
                    ++n;
                    const int64_t type = page.getColumn(0).getInt64();
                    const std::string id = page.getColumn(1).getString();
                    const int64_t date = page.getColumn(2).getInt64();
                    if (date != groupDate) {
                        if (forcing) {
                            stop = true;
                            break;
                        }
                        groupStart = rows.size();
                        groupDate = date;
                        groupUsedBefore = used;
                    }
                    std::string row =
                        "[" + std::to_string(type) + "," + JsonValue(id).dump() + "," + std::to_string(date) + "]";
                    const int64_t cost = static_cast<int64_t>(row.size()) + 1;
                    if (!forcing && used + cost >= limit && rowsInAnswer > 0) {
                        if (groupStart > 0 || rowsBefore > 0) {
                            rowsInAnswer -= static_cast<int64_t>(rows.size() - groupStart);
                            rows.resize(groupStart);
                            used = groupUsedBefore;
                            stop = true;
                            break;
                        }
                        forcing = true;
                    }
                    rows.push_back(std::move(row));
                    used += cost;
                    ++rowsInAnswer;
                    afterDate = date;
                    afterType = type;
                    afterId = id;
                }
                page.reset();
                if (stop) {
                    done = false;
                } else if (n < kBatch) {
                    break;
                }
            }
        } else if (entry.table) {
            SQLite::Statement page(*db, "SELECT id, last_modified, data FROM records INDEXED BY records_order "
                                        "WHERE account_id = ?1 AND type = ?2 AND (last_modified, id) > (?3, ?4) "
                                        "AND seq > ?5 AND seq <= ?6 ORDER BY last_modified, id LIMIT ?7");
            int64_t afterLm = entry.keyFirst;
            int64_t afterId = entry.keySecond;
            bool stop = false;
            while (!stop) {
                page.bind(1, caller.accountId);
                page.bind(2, entry.table->typeCode);
                page.bind(3, afterLm);
                page.bind(4, afterId);
                page.bind(5, entry.syncPoint);
                page.bind(6, entry.ceiling);
                page.bind(7, kBatch);
                int n = 0;
                while (page.executeStep()) {
                    ++n;
                    std::string row = page.getColumn(2).getString();
                    const int64_t cost = static_cast<int64_t>(row.size()) + 1;
                    if (used + cost >= limit && rowsInAnswer > 0) {
                        stop = true;
                        break;
                    }
                    rows.push_back(std::move(row));
                    used += cost;
                    ++rowsInAnswer;
                    afterId = page.getColumn(0).getInt64();
                    afterLm = page.getColumn(1).getInt64();
                }
                page.reset();
                if (stop)
                    done = false;
                else if (n < kBatch)
                    break;
            }
        }
        allDone = allDone && done;
        const int64_t point = done && entry.table ? entry.ceiling : entry.syncPoint;
        if (!tablesText.empty())
            tablesText += ",";
        tablesText += "{\"Table\":" + entry.source["Table"].dump() + ",\"SyncPoint\":" + std::to_string(point) +
                      ",\"Count\":" + std::to_string(rows.size()) + ",\"Done\":" + (done ? "1" : "0") +
                      ",\"LastRecKey\":" + entry.source["LastRecKey"].dump() + ",\"Data\":[";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (i > 0)
                tablesText += ",";
            tablesText += rows[i];
        }
        tablesText += "]}";
    }
    std::string answer = "{\"Total\":" + std::to_string(total) + ",\"Done\":" + (allDone ? "1" : "0") +
                         ",\"Tables\":[" + tablesText + "]}";
    return ApiResult{rc::Ok, std::move(answer)};
}

} // namespace orbit::server
