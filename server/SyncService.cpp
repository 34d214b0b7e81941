#include "SyncService.h"

#include "AccountService.h"
#include "PushDocument.h"
#include "ServerClock.h"
#include "ServerLog.h"
#include "TableCatalog.h"
#include "WireJson.h"

#include <algorithm>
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
    if (it == object.end())
        return fallback;
    return WireJson::toInt64(*it).value_or(fallback);
}

// Whether a member is absent or an integer that fits the server's 64-bit values.
bool absentOrInt64(const JsonValue& object, const char* member) {
    auto it = object.find(member);
    return it == object.end() || WireJson::toInt64(*it).has_value();
}

} // namespace

// The statements a push runs for every record, within one of its transactions.
struct SyncService::PushStatements {
    PushStatements(StoreTransaction& transaction, int64_t accountId) : tx(transaction) {
        accountHasDeletions = !tx.query("SELECT 1 FROM deletions WHERE account_id = $1 LIMIT 1", {accountId}).empty();
    }

    std::optional<int64_t> recordStampOf(int64_t accountId, int64_t type, int64_t id) {
        const SqlRows rows = tx.query(
            "SELECT last_modified FROM records WHERE account_id = $1 AND type = $2 AND id = $3", {accountId, type, id});
        return rows.empty() ? std::nullopt : std::optional<int64_t>(rows.integer(0, 0));
    }

    std::optional<int64_t> deletionDateOf(int64_t accountId, int64_t type, const std::string& id) {
        const SqlRows rows =
            tx.query("SELECT deletion_date FROM deletions WHERE account_id = $1 AND type = $2 AND id = $3",
                     {accountId, type, id});
        return rows.empty() ? std::nullopt : std::optional<int64_t>(rows.integer(0, 0));
    }

    StoreTransaction& tx;
    // Inside the transaction only the request itself adds deletions (the account is locked), so while the
    // account has none, no record needs a look-up for one.
    bool accountHasDeletions = false;
};

SyncService::SyncService(ServerStore& store, const ServerSettings& settings) : store_(store), settings_(settings) {}

// The upsert of `rows` records. A stored copy that is not older stays: its update then changes nothing.
const std::string& SyncService::upsertStatement(std::size_t rows) {
    static const std::vector<std::string> statements = [] {
        std::vector<std::string> texts(kRowsPerStatement + 1);
        for (std::size_t n = 1; n <= kRowsPerStatement; ++n) {
            std::string sql = "INSERT INTO records(account_id, type, id, last_modified, seq, data) VALUES";
            for (std::size_t row = 0; row < n; ++row) {
                sql += row == 0 ? "(" : ", (";
                for (std::size_t column = 0; column < 6; ++column)
                    sql += (column == 0 ? "$" : ", $") + std::to_string(row * 6 + column + 1);
                sql += ")";
            }
            sql += " ON CONFLICT(account_id, type, id) DO UPDATE SET last_modified = excluded.last_modified, "
                   "seq = excluded.seq, data = excluded.data WHERE records.last_modified < excluded.last_modified";
            texts[n] = std::move(sql);
        }
        return texts;
    }();
    return statements[rows];
}

// Rows of one statement are upserted one after another, as separate statements would be (SQLite lets a
// later row update one the same statement inserted), so only the count of rows changed differs: it is
// the statement's.
void SyncService::flushRows(StoreTransaction& tx, SqlParams& rows, PushStats& stats) {
    if (rows.empty())
        return;
    const std::size_t count = rows.size() / 6;
    const int64_t changed = tx.exec(upsertStatement(count), rows);
    stats.applied += changed;
    stats.ignored += static_cast<int64_t>(count) - changed;
    rows.clear();
}

int64_t SyncService::takeSequence(StoreTransaction& tx, Sequence& sequence) {
    if (sequence.value != 0)
        return sequence.value;
    const SqlRows rows = tx.query("UPDATE accounts SET last_seq = CASE WHEN last_seq + 1 > $1 THEN last_seq + 1 "
                                  "ELSE $1 END WHERE id = $2 RETURNING last_seq",
                                  {ServerClock::nowMs(), sequence.accountId});
    if (rows.empty())
        throw std::runtime_error("account vanished during a push");
    sequence.value = rows.integer(0, 0);
    return sequence.value;
}

// A record's id and stamp, or nothing when it is malformed.
std::optional<std::pair<int64_t, int64_t>> SyncService::keyOf(const WireTable& table, const PushDocument& document,
                                                              const PushDocument::Record& record) {
    using Kind = PushDocument::Element::Kind;
    if (record.elementCount == 0 || document.element(record, 0).kind != Kind::Integer ||
        document.element(record, 0).value == 0)
        return std::nullopt;
    const int64_t id = document.element(record, 0).value;
    const std::size_t lmIndex = static_cast<std::size_t>(table.lastModifiedIndex);
    int64_t lastModified = 0;
    if (lmIndex < record.elementCount && document.element(record, lmIndex).kind != Kind::Other) {
        const PushDocument::Element& stamp = document.element(record, lmIndex);
        if (stamp.kind == Kind::OutOfRange)
            return std::nullopt; // a stamp past the 64-bit range would be stored wrapped
        lastModified = stamp.value;
    }
    return std::pair{id, lastModified};
}

// The client's merge rule, applied on the server: a record is refused when a deletion of it dated after
// its stamp is known, or when the stored copy's stamp is not older; otherwise it replaces the stored copy.
void SyncService::applyRecord(PushStatements& sql, Sequence& sequence, const WireTable& table,
                              const PushDocument& document, const PushDocument::Record& record, PushStats& stats) {
    const auto key = keyOf(table, document, record);
    if (!key) {
        ++stats.malformed;
        return;
    }
    const auto [id, lastModified] = *key;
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
        // The transaction's sequence is taken by its first write: until then, look before writing.
        const auto stored = sql.recordStampOf(sequence.accountId, table.typeCode, id);
        if (stored && *stored >= lastModified) {
            ++stats.ignored;
            return;
        }
    }
    const int64_t seq = takeSequence(sql.tx, sequence);
    const int64_t changed = sql.tx.exec(upsertStatement(1), {sequence.accountId, int64_t{table.typeCode}, id,
                                                             lastModified, seq, std::string(document.text(record))});
    if (changed == 0) {
        ++stats.ignored;
        return;
    }
    if (deleted) {
        // Changed after its deletion: the record lives again and the older deletion is void.
        sql.tx.exec("DELETE FROM deletions WHERE account_id = $1 AND type = $2 AND id = $3",
                    {sequence.accountId, int64_t{table.typeCode}, idText});
    }
    ++stats.applied;
}

// A deletion removes the stored record unless that copy was changed at or after the deletion time (then
// the change wins and the deletion is dropped, as the client's own rule would keep that copy too).
void SyncService::applyDeletion(PushStatements& sql, Sequence& sequence, const JsonValue& array, PushStats& stats) {
    const std::optional<int64_t> type = array.size() >= 3 ? WireJson::toInt64(array[0]) : std::nullopt;
    if (!type || !TableCatalog::isRecordTypeCode(*type) || !array[1].is_string()) {
        ++stats.malformed;
        return;
    }
    const auto id = parseId(array[1].get<std::string>());
    // A date is milliseconds in the 64-bit range; a fraction is dropped as before.
    const auto date = WireJson::toMillis(array[2]);
    if (!id || !date || *date == 0) {
        ++stats.malformed;
        return;
    }
    const auto stored = sql.recordStampOf(sequence.accountId, *type, *id);
    if (stored && *stored >= *date) {
        ++stats.ignored;
        return;
    }
    if (stored)
        sql.tx.exec("DELETE FROM records WHERE account_id = $1 AND type = $2 AND id = $3",
                    {sequence.accountId, *type, *id});
    const std::string idText = std::to_string(*id);
    const auto known = sql.deletionDateOf(sequence.accountId, *type, idText);
    if (known && *known >= *date) {
        ++stats.ignored;
        return;
    }
    const int64_t seq = takeSequence(sql.tx, sequence);
    sql.tx.exec("INSERT INTO deletions(account_id, type, id, deletion_date, seq) VALUES($1, $2, $3, $4, $5) "
                "ON CONFLICT(account_id, type, id) DO UPDATE SET deletion_date = excluded.deletion_date, "
                "seq = excluded.seq",
                {sequence.accountId, *type, idText, *date, seq});
    sql.accountHasDeletions = true;
    ++stats.applied;
}

ApiResult SyncService::push(const Caller& caller, const std::string& body) {
    if (isBlank(body))
        return ApiResult::fail(rc::EmptyData);
    const std::optional<PushDocument> document = PushDocument::parse(body, WireJson::kMaxDepth);
    if (!document)
        return ApiResult::fail(rc::InvalidType);
    for (const auto& entry : document->entries()) {
        const JsonValue& members = entry.members;
        if (!members.contains("Table") || !members["Table"].is_string() || !absentOrInt64(members, "SyncPoint") ||
            !absentOrInt64(members, "Done"))
            return ApiResult::fail(rc::InvalidType);
    }

    // The records in document order, applied in slices of one transaction each.
    std::vector<std::pair<const WireTable*, const PushDocument::Record*>> work;
    PushStats stats;
    for (const auto& entry : document->entries()) {
        const WireTable* table = TableCatalog::byName(entry.members["Table"].get<std::string>());
        auto data = entry.members.find("Data");
        if (!table || data == entry.members.end() || !data->is_array())
            continue;
        for (const auto& record : entry.records)
            work.emplace_back(table, &record);
        stats.malformed += entry.notArrays;
    }

    int64_t lastSeq = 0;
    std::size_t next = 0;
    do {
        // One sync of the disk per request: the last slice's makes the earlier ones durable before the
        // answer. A crash before it may take back earlier slices, but the device was not answered and
        // pushes them again.
        const bool lastSlice = work.size() - next <= static_cast<std::size_t>(kRecordsPerTransaction);
        auto tx = store_.begin(lastSlice ? ServerStore::Access::Write : ServerStore::Access::WriteUnsynced);
        // The account's row is locked first: pushes to one account apply one after another, in the order
        // of their sequence values, while other accounts go on.
        if (tx->query(std::string("SELECT last_seq FROM accounts WHERE id = $1") + tx->forUpdate(), {caller.accountId})
                .empty())
            return ApiResult::fail(rc::InvalidToken);
        if (next == 0)
            AccountService::touchToken(*tx, caller);
        Sequence sequence{caller.accountId};
        PushStatements statements(*tx, caller.accountId);
        const std::size_t end = std::min(work.size(), next + static_cast<std::size_t>(kRecordsPerTransaction));
        // Once the slice has its sequence value and while the account has no deletions, a record needs no
        // look-up before its upsert, and records go to SQLite several to a statement. PostgreSQL takes
        // them one by one: it refuses a statement that would update one row twice.
        SqlParams batch;
        for (; next < end; ++next) {
            const auto& [table, record] = work[next];
            if (table->typeCode != 0 && tx->isSqlite() && sequence.value != 0 && !statements.accountHasDeletions) {
                const auto key = keyOf(*table, *document, *record);
                if (!key) {
                    ++stats.malformed;
                    continue;
                }
                batch.insert(batch.end(), {sequence.accountId, int64_t{table->typeCode}, key->first, key->second,
                                           sequence.value, std::string(document->text(*record))});
                if (batch.size() == kRowsPerStatement * 6)
                    flushRows(*tx, batch, stats);
                continue;
            }
            flushRows(*tx, batch, stats);
            if (table->typeCode == 0)
                applyDeletion(statements, sequence, JsonValue::parse(document->text(*record)), stats);
            else
                applyRecord(statements, sequence, *table, *document, *record, stats);
        }
        flushRows(*tx, batch, stats);
        const SqlRows rows = tx->query("SELECT last_seq FROM accounts WHERE id = $1", {caller.accountId});
        if (rows.empty())
            return ApiResult::fail(rc::InvalidToken);
        lastSeq = rows.integer(0, 0);
        tx->commit();
    } while (next < work.size());

    // A finished table keeps the point the client reached by pulling: what this push stored is newer than
    // that point and comes back once with the next pull (harmless: equal stamps change nothing), while
    // moving the point past it could hide another device's changes stored in between.
    JsonValue answer = JsonValue::array();
    for (const auto& entry : document->entries()) {
        const JsonValue& members = entry.members;
        const int64_t point = integerOr(members, "SyncPoint", 0);
        const int64_t done = integerOr(members, "Done", 0) == 1 ? 1 : 0;
        JsonValue out = JsonValue::object();
        out["Table"] = members["Table"];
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
    const JsonValue document = WireJson::parse(body);
    if (document.is_discarded() || !document.is_object() || !document.contains("Tables") ||
        !document["Tables"].is_array() || !absentOrInt64(document, "Total"))
        return ApiResult::fail(rc::InvalidType);

    std::vector<PullEntry> entries;
    for (const auto& source : document["Tables"]) {
        if (!source.is_object() || !source.contains("Table") || !source["Table"].is_string() ||
            !source.contains("SyncPoint") || !WireJson::toInt64(source["SyncPoint"]) ||
            !source.contains("LastRecKey") || !source["LastRecKey"].is_object())
            return ApiResult::fail(rc::InvalidType);
        PullEntry entry;
        entry.table = TableCatalog::byName(source["Table"].get<std::string>());
        entry.source = source;
        entry.syncPoint = *WireJson::toInt64(source["SyncPoint"]);
        const JsonValue& key = source["LastRecKey"];
        // A key past the 64-bit range would be read wrapped and page from the wrong place.
        for (const char* member : {"DeletionDate", "LastModified", "Id"})
            if (!absentOrInt64(key, member))
                return ApiResult::fail(rc::InvalidType);
        if (entry.table && entry.table->typeCode == 0) {
            entry.keyFirst = integerOr(key, "DeletionDate", 0);
        } else {
            entry.keyFirst = integerOr(key, "LastModified", 0);
            entry.keySecond = integerOr(key, "Id", 0);
        }
        entry.start = entry.keyFirst == 0 && entry.keySecond == 0;
        entries.push_back(std::move(entry));
    }

    // A table's pull runs over the changes stored up to its first request (the ceiling), remembered per
    // login: records that change meanwhile leave that set and come with the next synchronisation, so
    // pages never shift under the client's (LastModified, Id) key.
    bool anyStart = false;
    for (const auto& entry : entries)
        anyStart = anyStart || (entry.table && entry.start);
    if (anyStart || caller.staleUse) {
        auto tx = store_.begin(ServerStore::Access::Write);
        AccountService::touchToken(*tx, caller);
        if (anyStart) {
            const SqlRows rows = tx->query("SELECT last_seq FROM accounts WHERE id = $1", {caller.accountId});
            if (rows.empty())
                return ApiResult::fail(rc::InvalidToken);
            const int64_t lastSeq = rows.integer(0, 0);
            for (auto& entry : entries) {
                if (!entry.table || !entry.start)
                    continue;
                entry.ceiling = lastSeq;
                tx->exec("INSERT INTO pull_cursors(token_id, tbl, sync_point, ceiling) VALUES($1, $2, $3, $4) "
                         "ON CONFLICT(token_id, tbl) DO UPDATE SET sync_point = excluded.sync_point, "
                         "ceiling = excluded.ceiling",
                         {caller.tokenId, entry.table->name, entry.syncPoint, lastSeq});
            }
        }
        tx->commit();
    }

    auto snapshot = store_.begin(ServerStore::Access::Read);
    StoreTransaction& db = *snapshot;
    for (auto& entry : entries) {
        if (!entry.table || entry.start)
            continue;
        const SqlRows cursor = db.query("SELECT sync_point, ceiling FROM pull_cursors WHERE token_id = $1 AND tbl = $2",
                                        {caller.tokenId, entry.table->name});
        if (cursor.empty() || cursor.integer(0, 0) != entry.syncPoint) {
            // Continuing a pull this server never began (or began with another point): refuse, so the client
            // keeps its stored point for this table and starts over next time.
            ServerLog::info("pull (" + caller.email + "): no pull in progress for " + entry.table->name);
            return ApiResult::fail(rc::LookupFault);
        }
        entry.ceiling = cursor.integer(0, 1);
    }

    int64_t total = integerOr(document, "Total", 0);
    if (total <= 0) {
        total = 0;
        for (const auto& entry : entries) {
            if (!entry.table)
                continue;
            const SqlRows count =
                entry.table->typeCode == 0
                    ? db.query("SELECT COUNT(*) FROM deletions WHERE account_id = $1 AND seq > $2 AND seq <= $3",
                               {caller.accountId, entry.syncPoint, entry.ceiling})
                    : db.query("SELECT COUNT(*) FROM records WHERE account_id = $1 AND seq > $2 AND seq <= $3 AND "
                               "type = $4",
                               {caller.accountId, entry.syncPoint, entry.ceiling, int64_t{entry.table->typeCode}});
            if (!count.empty())
                total += count.integer(0, 0);
        }
    }

    const int64_t pointMarginMs = settings_.pullPointMarginSeconds * 1000;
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
            const std::string sql = std::string("SELECT type, id, deletion_date FROM deletions") +
                                    (db.isSqlite() ? " INDEXED BY deletions_order" : "") +
                                    " WHERE account_id = $1 AND (deletion_date, type, id) > ($2, $3, $4) "
                                    "AND seq > $5 AND seq <= $6 ORDER BY deletion_date, type, id LIMIT $7";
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
                const SqlRows page = db.query(sql, {caller.accountId, afterDate, afterType, afterId, entry.syncPoint,
                                                    entry.ceiling, int64_t{kBatch}});
                int n = 0;
                for (std::size_t r = 0; r < page.size(); ++r) {
                    ++n;
                    const int64_t type = page.integer(r, 0);
                    const std::string& id = page.text(r, 1);
                    const int64_t date = page.integer(r, 2);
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
                if (stop) {
                    done = false;
                } else if (n < kBatch) {
                    break;
                }
            }
        } else if (entry.table) {
            const std::string sql = std::string("SELECT id, last_modified, data FROM records") +
                                    (db.isSqlite() ? " INDEXED BY records_order" : "") +
                                    " WHERE account_id = $1 AND type = $2 AND (last_modified, id) > ($3, $4) "
                                    "AND seq > $5 AND seq <= $6 ORDER BY last_modified, id LIMIT $7";
            int64_t afterLm = entry.keyFirst;
            int64_t afterId = entry.keySecond;
            bool stop = false;
            while (!stop) {
                const SqlRows page = db.query(sql, {caller.accountId, int64_t{entry.table->typeCode}, afterLm, afterId,
                                                    entry.syncPoint, entry.ceiling, int64_t{kBatch}});
                int n = 0;
                for (std::size_t r = 0; r < page.size(); ++r) {
                    ++n;
                    std::string row = page.text(r, 2);
                    const int64_t cost = static_cast<int64_t>(row.size()) + 1;
                    if (used + cost >= limit && rowsInAnswer > 0) {
                        stop = true;
                        break;
                    }
                    rows.push_back(std::move(row));
                    used += cost;
                    ++rowsInAnswer;
                    afterId = page.integer(r, 0);
                    afterLm = page.integer(r, 1);
                }
                if (stop)
                    done = false;
                else if (n < kBatch)
                    break;
            }
        }
        allDone = allDone && done;
        // A finished table's point stays a margin below its ceiling. The device compares the point with its
        // own clock to select the edits it pushes, and with a clock that lags the server's an edit made right
        // after this pull would be stamped below the ceiling and never pushed. The next pull delivers the
        // changes inside the margin once more, which the merge makes harmless.
        const int64_t point =
            done && entry.table ? std::max<int64_t>(0, entry.ceiling - pointMarginMs) : entry.syncPoint;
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
