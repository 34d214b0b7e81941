#include "core/search/SearchIndex.h"

#include "core/base/Log.h"
#include "core/db/Connection.h"
#include "core/db/SyncTables.h"
#include "core/db/Transaction.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

namespace orbit {

namespace {

const QString kTag = QStringLiteral("SearchIndex");

// What one record table gives the index. An empty column is a text the table does not have. The owner is
// what a result needs to open: the plan of a task, the kanban of a list, the card of a checklist, item or
// comment, the kanban or card of a label; records that open themselves name their own id.
struct Source {
    int kind;
    const char* table;
    const char* title;
    const char* body;
    const char* owner;
};

constexpr std::array<Source, 10> kSources{{
    {1, "PlanCategories", "Name", "", "Id"},
    {2, "Plans", "Title", "Description", "Id"},
    {18, "PlanTasks", "Comment", "Material", "PlanId"},
    {9, "KbKanbans", "Name", "Description", "Id"},
    {10, "KbLists", "Name", "", "KanbanId"},
    {11, "KbCards", "Name", "Description", "Id"},
    {12, "KbChecklists", "Name", "", "CardId"},
    {13, "KbChecklistItems", "Name", "", "CardId"},
    {14, "KbComments", "", "Content", "CardId"},
    {15, "KbLabels", "Name", "", "OwnerId"},
}};

std::string column(const char* row, const char* name) {
    if (!*name)
        return "''";
    return std::string(row) + "." + name;
}

std::string values(const Source& s, const char* row) {
    return std::to_string(s.kind) + ", " + column(row, "Id") + ", " + column(row, s.title) + ", " +
           column(row, s.body) + ", " + column(row, "LastModified") + ", " + column(row, s.owner);
}

// The entries of a table's stored records (`where` narrows them), as the triggers would have made them.
std::string fillEntries(const Source& s, const std::string& where = {}) {
    return std::string("INSERT INTO orbit_search_entries (kind, rid, title, body, modified, owner) SELECT ") +
           values(s, s.table) + " FROM " + s.table + where;
}

std::string triggerName(const Source& s, const char* event) {
    return std::string("orbit_search_") + s.table + "_" + event;
}

// A write to a record only notes which entry to look at; catchUp() reads the record then and brings its
// entry and full text up to date. Tokenizing every text into trigrams inside the writing transaction made
// a tree copy or deletion several times slower than the write itself.
std::string noteRecord(const Source& s, const char* row) {
    return std::string("INSERT INTO orbit_search_pending (kind, rid) VALUES (") + std::to_string(s.kind) + ", " + row +
           ".Id); ";
}

std::string insertTrigger(const Source& s) {
    return "CREATE TRIGGER IF NOT EXISTS " + triggerName(s, "insert") + " AFTER INSERT ON " + s.table + " BEGIN " +
           noteRecord(s, "new") + "END";
}

std::string updateTrigger(const Source& s) {
    // Every replace rewrites every column, so the trigger itself looks at what the index holds.
    std::string changed;
    for (const char* name : {"Id", s.title, s.body, "LastModified", s.owner}) {
        if (!*name || (std::string_view(name) == "Id" && !changed.empty()))
            continue;
        if (!changed.empty())
            changed += " OR ";
        changed += std::string("old.") + name + " IS NOT new." + name;
    }
    // A record whose id changed leaves an entry under the old id to take out.
    return "CREATE TRIGGER IF NOT EXISTS " + triggerName(s, "update") + " AFTER UPDATE ON " + s.table + " WHEN " +
           changed + " BEGIN " + noteRecord(s, "new") + "INSERT INTO orbit_search_pending (kind, rid) SELECT " +
           std::to_string(s.kind) + ", old.Id WHERE old.Id IS NOT new.Id; END";
}

std::string deleteTrigger(const Source& s) {
    return "CREATE TRIGGER IF NOT EXISTS " + triggerName(s, "delete") + " AFTER DELETE ON " + s.table + " BEGIN " +
           noteRecord(s, "old") + "END";
}

// Records written since the entries were last brought up to date, in the order written; the same record
// may be noted many times.
const char* const kCreatePending =
    "CREATE TABLE IF NOT EXISTS orbit_search_pending (kind INTEGER NOT NULL, rid INTEGER NOT NULL)";

// The entries of one kind whose records were noted up to a point: an entry whose record is gone is taken
// out, the others are made or brought up to date. Rewriting an entry that is current would rewrite its
// full text for nothing.
std::string dropGoneEntries(const Source& s) {
    return std::string("DELETE FROM orbit_search_entries WHERE kind = ") + std::to_string(s.kind) +
           " AND rid IN (SELECT rid FROM orbit_search_pending WHERE rowid <= ?1 AND kind = " + std::to_string(s.kind) +
           ") AND NOT EXISTS (SELECT 1 FROM " + s.table + " WHERE Id = orbit_search_entries.rid)";
}

std::string refreshEntries(const Source& s) {
    return fillEntries(s, std::string(" WHERE Id IN (SELECT rid FROM orbit_search_pending WHERE rowid <= ?1 AND "
                                      "kind = ") +
                              std::to_string(s.kind) +
                              ") ON CONFLICT (kind, rid) DO UPDATE SET title = excluded.title, body = "
                              "excluded.body, modified = excluded.modified, owner = excluded.owner WHERE title IS "
                              "NOT excluded.title OR body IS NOT excluded.body OR modified IS NOT excluded.modified "
                              "OR owner IS NOT excluded.owner");
}

const char* const kCreateEntries =
    "CREATE TABLE IF NOT EXISTS orbit_search_entries (docid INTEGER PRIMARY KEY, kind INTEGER NOT NULL, "
    "rid INTEGER NOT NULL, title TEXT NOT NULL, body TEXT NOT NULL, modified INTEGER NOT NULL, "
    "owner INTEGER NOT NULL, UNIQUE (kind, rid))";

// Results are taken newest first; with this index a query walks the entries in that order and stops once it
// has enough, instead of sorting every match.
const char* const kCreateRecency =
    "CREATE INDEX IF NOT EXISTS orbit_search_entries_recency ON orbit_search_entries (modified DESC, docid DESC)";

// Trigrams find any substring of three or more characters, in Chinese as in English, case-folded. Results
// are ranked by our own columns, not by bm25, so the per-document sizes are not stored (a write less per entry).
const char* const kCreateFullText =
    "CREATE VIRTUAL TABLE IF NOT EXISTS orbit_search USING fts5(title, body, content='orbit_search_entries', "
    "content_rowid='docid', tokenize='trigram', columnsize=0)";

// A build writes segment after segment of the full text, and FTS5 merges them four at a time by default,
// rewriting every entry once more for each level they climb (three times over at a million entries).
// Sixteen at a time, its largest setting, a build rewrites them about once; the default comes back when the
// build ends, for the small writes after it, whose searches would otherwise read up to sixteen segments a
// level.
const char* const kMergeForBuild = "INSERT INTO orbit_search (orbit_search, rank) VALUES ('automerge', 16)";
const char* const kMergeForWrites = "INSERT INTO orbit_search (orbit_search, rank) VALUES ('automerge', 4)";

// The full-text index follows its entries. A change of recency or owner alone leaves the text as it was.
// While the index is built in steps, the full text follows only the entries it already holds (`indexed`
// and below); the steps take the others as they come to them.
std::array<std::string, 3> entryTriggers(bool whileBuilding) {
    const auto indexed = [whileBuilding](const char* row) {
        return whileBuilding ? std::string(row) + ".docid <= (SELECT indexed FROM orbit_search_progress)"
                             : std::string();
    };
    const auto trigger = [](const char* event, const char* on, const std::string& when, const std::string& body) {
        return std::string("CREATE TRIGGER IF NOT EXISTS orbit_search_entries_") + event + " AFTER " + on +
               " ON orbit_search_entries" + (when.empty() ? "" : " WHEN " + when) + " BEGIN " + body + "END";
    };
    const std::string deleteOld = "INSERT INTO orbit_search (orbit_search, rowid, title, body) "
                                  "VALUES ('delete', old.docid, old.title, old.body); ";
    const std::string insertNew = "INSERT INTO orbit_search (rowid, title, body) VALUES (new.docid, new.title, "
                                  "new.body); ";
    std::string changed = "(old.title IS NOT new.title OR old.body IS NOT new.body)";
    if (whileBuilding)
        changed += " AND " + indexed("old");
    return {
        trigger("insert", "INSERT", indexed("new"), insertNew),
        trigger("delete", "DELETE", indexed("old"), deleteOld),
        trigger("update", "UPDATE OF title, body", changed, deleteOld + insertNew),
    };
}

// Marks an index being built in steps; its one row says up to which entry the full text is written.
const char* const kProgress = "orbit_search_progress";

bool exists(Connection& conn, const std::string& name) {
    auto stmt = conn.prepare("SELECT COUNT(*) FROM sqlite_master WHERE name = ?");
    stmt->bind(1, name);
    return stmt->executeStep() && stmt->getColumn(0).getInt64() > 0;
}

const Source* sourceOf(std::string_view table) {
    for (const Source& s : kSources)
        if (table == s.table)
            return &s;
    return nullptr;
}

} // namespace

std::vector<std::string> SearchIndex::createStatements() {
    std::vector<std::string> statements{kCreateEntries, kCreateRecency, kCreateFullText, kCreatePending};
    for (std::string& trigger : entryTriggers(false))
        statements.push_back(std::move(trigger));
    for (const Source& s : kSources) {
        statements.push_back(insertTrigger(s));
        statements.push_back(updateTrigger(s));
        statements.push_back(deleteTrigger(s));
    }
    return statements;
}

std::vector<std::string> SearchIndex::dropAllTriggerStatements() {
    std::vector<std::string> statements = dropTriggerStatements();
    for (const char* name :
         {"orbit_search_entries_insert", "orbit_search_entries_delete", "orbit_search_entries_update"})
        statements.push_back(std::string("DROP TRIGGER IF EXISTS ") + name);
    return statements;
}

std::vector<std::string> SearchIndex::dropTriggerStatements() {
    std::vector<std::string> statements;
    for (const Source& s : kSources)
        for (const char* event : {"insert", "update", "delete"})
            statements.push_back("DROP TRIGGER IF EXISTS " + triggerName(s, event));
    return statements;
}

int SearchIndex::triggerCount(Connection& conn) {
    return int(conn.queryInt("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE "
                             "'orbit\\_search\\_%' ESCAPE '\\'"));
}

int SearchIndex::expectedTriggerCount() {
    return int(3 + kSources.size() * 3);
}

void SearchIndex::install(Connection& conn) {
    try {
        for (const SyncTable& table : SyncTables::all())
            if (!exists(conn, table.table))
                return;
        Transaction transaction(conn);
        // Without its entries table the file is from before the index; without every trigger, or with a
        // build in steps unfinished, it was left during a bulk load, and what the entries hold may be stale.
        // Either way the entries are filled from the records before the triggers exist, and the full-text
        // index is then built at once, far quicker than one insert per entry.
        const bool refill =
            !exists(conn, kEntries) || exists(conn, kProgress) || triggerCount(conn) != expectedTriggerCount();
        if (refill) {
            Log::i(kTag, QStringLiteral("install() - indexing the stored records."));
            for (const std::string& sql : dropAllTriggerStatements())
                conn.exec(sql);
            conn.exec(std::string("DROP TABLE IF EXISTS ") + kProgress);
            conn.exec(kCreateEntries);
            conn.exec(kCreatePending);
            conn.exec("DELETE FROM orbit_search_entries");
            conn.exec("DELETE FROM orbit_search_pending");
            for (const Source& s : kSources)
                conn.exec(fillEntries(s));
        } else if (!exists(conn, kPending)) {
            // The records' triggers of an earlier version wrote the entries themselves, so these are current;
            // only the triggers are replaced.
            for (const std::string& sql : dropTriggerStatements())
                conn.exec(sql);
        }
        for (const std::string& sql : createStatements())
            conn.exec(sql);
        if (refill) {
            conn.exec(kMergeForBuild);
            conn.exec("INSERT INTO orbit_search (orbit_search) VALUES ('rebuild')");
            conn.exec(kMergeForWrites);
        }
        transaction.commit();
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("install() failed with ") + QString::fromUtf8(e.what()));
    }
}

void SearchIndex::buildInSteps(Connection& conn, int rowsPerStep, const std::function<void()>& afterStep) {
    const std::int64_t step = std::max(rowsPerStep, 1);
    try {
        // First the triggers of the records, so that whatever is written from now on keeps its entry
        // current; the entries' own ones wait for the full text to reach them.
        {
            Transaction transaction(conn);
            for (const std::string& sql : dropAllTriggerStatements())
                conn.exec(sql);
            conn.exec(std::string("CREATE TABLE IF NOT EXISTS ") + kProgress + " (indexed INTEGER NOT NULL)");
            conn.exec(std::string("DELETE FROM ") + kProgress);
            conn.exec(std::string("INSERT INTO ") + kProgress + " (indexed) VALUES (0)");
            conn.exec(kCreateEntries);
            conn.exec(kCreateRecency);
            conn.exec(kCreateFullText);
            conn.exec(kCreatePending);
            conn.exec("DELETE FROM orbit_search_entries");
            conn.exec("DELETE FROM orbit_search_pending");
            conn.exec("INSERT INTO orbit_search (orbit_search) VALUES ('delete-all')");
            conn.exec(kMergeForBuild);
            for (const Source& s : kSources) {
                conn.exec(insertTrigger(s));
                conn.exec(updateTrigger(s));
                conn.exec(deleteTrigger(s));
            }
            transaction.commit();
        }
        const auto stepDone = [&] {
            if (afterStep)
                afterStep();
        };
        stepDone();
        // The entries, a slice of each table at a time. A record written meanwhile may have its entry
        // already (a catch-up made it); that entry is current.
        for (const Source& s : kSources) {
            std::int64_t after = std::numeric_limits<std::int64_t>::min();
            for (bool more = true; more;) {
                Transaction transaction(conn);
                auto last = conn.prepare(std::string("SELECT rowid FROM ") + s.table +
                                         " WHERE rowid > ? ORDER BY rowid LIMIT 1 OFFSET ?");
                last->bind(1, after);
                last->bind(2, step - 1);
                more = last->executeStep();
                const std::int64_t upTo =
                    more ? last->getColumn(0).getInt64() : std::numeric_limits<std::int64_t>::max();
                auto fill =
                    conn.prepare(fillEntries(s, " WHERE rowid > ? AND rowid <= ? ON CONFLICT (kind, rid) DO NOTHING"));
                fill->bind(1, after);
                fill->bind(2, upTo);
                fill->exec();
                transaction.commit();
                after = upTo;
                stepDone();
            }
        }
        // Until the full text holds an entry, the entries' triggers would only test each entry written and
        // do nothing (`indexed` is 0); made now, they are not run for every entry the slices above wrote.
        {
            Transaction transaction(conn);
            for (const std::string& sql : entryTriggers(true))
                conn.exec(sql);
            transaction.commit();
        }
        // The full text, a slice of entries at a time, until it has reached the last one; then the entries'
        // own triggers take over in the same transaction.
        for (;;) {
            Transaction transaction(conn);
            const std::int64_t indexed = conn.queryInt(std::string("SELECT indexed FROM ") + kProgress);
            const std::int64_t lastEntry = conn.queryInt("SELECT IFNULL(MAX(docid), 0) FROM orbit_search_entries");
            const std::int64_t upTo = std::min(lastEntry, indexed + step);
            auto write = conn.prepare("INSERT INTO orbit_search (rowid, title, body) SELECT docid, title, body "
                                      "FROM orbit_search_entries WHERE docid > ? AND docid <= ?");
            write->bind(1, indexed);
            write->bind(2, upTo);
            write->exec();
            if (upTo >= lastEntry) {
                for (const char* event : {"insert", "delete", "update"})
                    conn.exec(std::string("DROP TRIGGER IF EXISTS orbit_search_entries_") + event);
                for (const std::string& sql : entryTriggers(false))
                    conn.exec(sql);
                conn.exec(kMergeForWrites);
                conn.exec(std::string("DROP TABLE ") + kProgress);
                transaction.commit();
                break;
            }
            auto progress = conn.prepare(std::string("UPDATE ") + kProgress + " SET indexed = ?");
            progress->bind(1, upTo);
            progress->exec();
            transaction.commit();
            stepDone();
        }
        // What was written during the build was noted, and entries made before that may be behind it.
        catchUp(conn, int(step));
        Log::i(kTag, QStringLiteral("buildInSteps() - the index holds every record."));
    } catch (const std::exception& e) {
        // What is left unfinished is finished the next time the file opens.
        Log::e(kTag, QStringLiteral("buildInSteps() failed with ") + QString::fromUtf8(e.what()));
    }
}

std::int64_t SearchIndex::catchUp(Connection& conn, int rowsPerStep, const std::atomic<bool>* stop) {
    const std::int64_t step = std::max(rowsPerStep, 1);
    std::int64_t done = 0;
    try {
        // Looked at before the write transaction: a search finding nothing noted must not wait for a writer.
        while (!(stop && stop->load()) && hasPending(conn)) {
            Transaction transaction(conn);
            // Read inside the write transaction: another connection may have caught up meanwhile.
            auto last = conn.prepare("SELECT rowid FROM orbit_search_pending ORDER BY rowid LIMIT 1 OFFSET ?");
            last->bind(1, step - 1);
            const std::int64_t upTo = last->executeStep() ? last->getColumn(0).getInt64()
                                                          : conn.queryInt("SELECT IFNULL(MAX(rowid), 0) FROM "
                                                                          "orbit_search_pending");
            if (upTo == 0)
                break;
            std::vector<int> kinds;
            {
                auto noted = conn.prepare("SELECT DISTINCT kind FROM orbit_search_pending WHERE rowid <= ?");
                noted->bind(1, upTo);
                while (noted->executeStep())
                    kinds.push_back(noted->getColumn(0).getInt());
            }
            for (const Source& s : kSources) {
                if (std::find(kinds.begin(), kinds.end(), s.kind) == kinds.end())
                    continue;
                for (const std::string& sql : {dropGoneEntries(s), refreshEntries(s)}) {
                    auto stmt = conn.prepare(sql);
                    stmt->bind(1, upTo);
                    stmt->exec();
                }
            }
            auto taken = conn.prepare("DELETE FROM orbit_search_pending WHERE rowid <= ?");
            taken->bind(1, upTo);
            done += taken->exec();
            transaction.commit();
        }
    } catch (const std::exception& e) {
        // The notes stay; the next catch-up takes them.
        Log::e(kTag, QStringLiteral("catchUp() failed with ") + QString::fromUtf8(e.what()));
    }
    return done;
}

bool SearchIndex::indexesTable(std::string_view table) {
    return sourceOf(table) != nullptr;
}

void SearchIndex::noteWritten(Connection& conn, std::string_view table, const std::vector<std::int64_t>& ids) {
    const Source* s = sourceOf(table);
    if (!s || ids.empty() || !exists(conn, triggerName(*s, "insert")))
        return;
    // One statement for any number of ids.
    std::string list = "[";
    for (const std::int64_t id : ids) {
        if (list.size() > 1)
            list += ',';
        list += std::to_string(id);
    }
    list += ']';
    auto note = conn.prepare("INSERT INTO orbit_search_pending (kind, rid) SELECT ?, value FROM json_each(?)");
    note->bind(1, s->kind);
    note->bind(2, list);
    note->exec();
}

bool SearchIndex::hasPending(Connection& conn) {
    try {
        return exists(conn, kPending) && conn.queryInt("SELECT EXISTS (SELECT 1 FROM orbit_search_pending)") != 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool SearchIndex::beginBulkLoad(Connection& conn) {
    try {
        // Records noted but not yet taken in are an index in use as much as entries are.
        if (!exists(conn, kEntries) || conn.queryInt("SELECT EXISTS (SELECT 1 FROM orbit_search_entries)") != 0 ||
            hasPending(conn))
            return false;
        Transaction transaction(conn);
        for (const std::string& sql : dropAllTriggerStatements())
            conn.exec(sql);
        transaction.commit();
        Log::i(kTag, QStringLiteral("beginBulkLoad() - the index is built when the load ends."));
        return true;
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("beginBulkLoad() failed with ") + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace orbit
