#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbit {

class Connection;

// The program's own full-text index over every searchable text of the ten synchronised tables. The
// schema's fts_ tables cannot serve: nothing keeps them current, and their tokenizer takes a run of
// Chinese characters for one word. This index is a table of entries, one per record keyed by (kind, id),
// with an FTS5 trigram index over it. Triggers on the record tables note each written record inside the
// writing transaction, so local edits, pulls, deletions and rollbacks need no code of their own (a tree copy
// or deletion notes its thousands of records in one go instead: SearchNoteBatch);
// catchUp() then brings the entries up to date off the writer's path (SearchIndexer, in the background) and
// before every search, so a search always sees every committed write. Only
// loads into an empty index (a first pull, an import into a new profile) hold the triggers off and build
// the index afterwards, which is several times quicker (SearchIndexBulkLoad).
class SearchIndex {
public:
    static constexpr const char* kEntries = "orbit_search_entries";
    static constexpr const char* kFullText = "orbit_search";
    static constexpr const char* kPending = "orbit_search_pending";

    // Creates what is missing and fills the entries of a file that predates the index. A file without
    // the record tables (a stub, or one from before the schema) is left alone; a failure is logged and
    // the database still opens, only without search.
    static void install(Connection& conn);

    // The statements that create the entries table, the full-text index over it and every trigger; all
    // IF NOT EXISTS.
    static std::vector<std::string> createStatements();
    // Drops the record tables' triggers, so a benchmark can measure writes without the index.
    static std::vector<std::string> dropTriggerStatements();
    // Drops every trigger of the index, the entries' own included.
    static std::vector<std::string> dropAllTriggerStatements();

    // Before many records arrive at an index that holds nothing (a first pull): drops the triggers, so the
    // records go in without an entry each, and says whether it did. buildInSteps() then makes the index
    // from the records, several times quicker than one entry per record; a program stopped in between
    // finds the index unfinished when it next opens the file and builds it then. Search finds nothing new
    // meanwhile, as before.
    static bool beginBulkLoad(Connection& conn);
    // Builds the whole index from the records in short transactions of `rowsPerStep` rows each, so that
    // other writers wait for one step at most; what they write meanwhile is indexed too. `afterStep` runs
    // after each committed step (tests write there).
    static void buildInSteps(Connection& conn, int rowsPerStep = 20000, const std::function<void()>& afterStep = {});

    // Brings the entries and the full text up to date with the records written since the last catch-up, in
    // transactions of `rowsPerStep` noted writes each, until none is left or `stop` is set; returns how many
    // notes it took. Failures are logged; what is left is taken the next time.
    static std::int64_t catchUp(Connection& conn, int rowsPerStep = 2000, const std::atomic<bool>* stop = nullptr);

    // Whether the index holds texts of this record table.
    static bool indexesTable(std::string_view table);
    // Notes records of such a table as written, as its triggers would have (SearchNoteBatch writes without
    // them); nothing where the file has none, as while an index is loaded in bulk.
    static void noteWritten(Connection& conn, std::string_view table, const std::vector<std::int64_t>& ids);

    // Whether writes wait for a catch-up; false also when the file has no index.
    static bool hasPending(Connection& conn);

    // Triggers of the index present in the file, and how many a complete index has.
    static int triggerCount(Connection& conn);
    static int expectedTriggerCount();
};

} // namespace orbit
