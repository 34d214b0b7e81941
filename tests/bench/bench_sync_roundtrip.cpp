// End-to-end synchronisation throughput with the real programs: device A (orbit-cli, its own home)
// generates records and pushes them over HTTPS to a real orbit-sync-server; a fresh device B logs in,
// which pulls them all. Push and pull are timed as whole processes and set beside a raw SQLite merge of
// the same records, made in the same run, into the program's own empty database (same tables, indices
// and full-text triggers). The pull is set beside that merge, search index included, as B keeps one; the
// push beside the same merge without the search index, as the server keeps none. B must end up with
// exactly A's records, or the figures are void.
// Usage: bench_sync_roundtrip [records...]   (default 100000). Several sizes run one after another, and each
// later one is set beside the first: time at most linear in the records, peak memory flat.
#include "core/db/records/KbCard.h"
#include "core/db/records/KbChecklist.h"
#include "core/db/records/KbChecklistItem.h"
#include "core/db/records/KbComment.h"
#include "core/db/records/KbKanban.h"
#include "core/db/records/KbLabel.h"
#include "core/db/records/KbList.h"
#include "core/db/records/Plan.h"
#include "core/db/records/PlanCategory.h"
#include "core/db/records/PlanTask.h"

#include "core/db/Connection.h"
#include "core/search/SearchIndex.h"

#include "BenchProcesses.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <variant>
#include <vector>

using namespace orbit;
using namespace orbit::bench;

namespace {

// ---- the ten synchronised tables --------------------------------------------------------------------

struct TableInfo {
    std::string table;
    std::vector<std::string> columns;     // all columns, in table order
    std::vector<std::string> wireColumns; // the ones that travel
};

template <class R> TableInfo tableInfo() {
    TableInfo info{R::kTable, {}, {}};
    for (const auto& column : R::columns()) {
        info.columns.emplace_back(column.name);
        if (column.onWire)
            info.wireColumns.emplace_back(column.name);
    }
    return info;
}

std::vector<TableInfo> syncedTables() {
    return {tableInfo<PlanCategory>(), tableInfo<Plan>(),   tableInfo<PlanTask>(),    tableInfo<KbKanban>(),
            tableInfo<KbList>(),       tableInfo<KbCard>(), tableInfo<KbChecklist>(), tableInfo<KbChecklistItem>(),
            tableInfo<KbComment>(),    tableInfo<KbLabel>()};
}

std::string joined(const std::vector<std::string>& names, const std::string& prefix = "") {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + prefix + name;
    return out;
}

// ---- raw SQLite ---------------------------------------------------------------------------------------

class Db {
public:
    explicit Db(const fs::path& file, int flags = SQLITE_OPEN_READWRITE) {
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK)
            die("cannot open " + file.string() + ": " + sqlite3_errmsg(db_));
    }
    ~Db() { sqlite3_close(db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    void exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            die(sql + ": " + message);
        }
    }
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            die(sql + ": " + sqlite3_errmsg(db_));
        return stmt;
    }
    long long queryInt(const std::string& sql) {
        sqlite3_stmt* stmt = prepare(sql);
        const long long value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return value;
    }
    const char* error() const { return sqlite3_errmsg(db_); }

private:
    sqlite3* db_ = nullptr;
};

using Value = std::variant<std::monostate, sqlite3_int64, double, std::string>;
using Rows = std::vector<std::vector<Value>>;

Rows readRows(Db& db, const TableInfo& table) {
    Rows rows;
    sqlite3_stmt* stmt = db.prepare("SELECT " + joined(table.columns) + " FROM " + table.table);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<Value>& row = rows.emplace_back();
        for (int i = 0; i < int(table.columns.size()); ++i) {
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                row.emplace_back(sqlite3_column_int64(stmt, i));
                break;
            case SQLITE_FLOAT:
                row.emplace_back(sqlite3_column_double(stmt, i));
                break;
            case SQLITE_NULL:
                row.emplace_back(std::monostate{});
                break;
            default:
                row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                             std::size_t(sqlite3_column_bytes(stmt, i))));
            }
        }
    }
    sqlite3_finalize(stmt);
    return rows;
}

// Newer-wins merge of every row into `file`, opened as the program opens its database, in one
// transaction with one prepared statement per table. Returns the seconds from opening to closing.
// Without the search index the triggers that feed it are dropped first, outside the time. With it, the
// merge goes the quickest way into an empty index, as a first pull does: every trigger of the index off,
// then the index built from the stored records in one pass, both inside the time.
double rawMerge(const fs::path& file, const std::vector<TableInfo>& tables, const std::vector<Rows>& rows,
                bool withSearchIndex) {
    if (!withSearchIndex) {
        Db db(file);
        for (const std::string& sql : orbit::SearchIndex::dropTriggerStatements())
            db.exec(sql);
    }
    const auto started = Clk::now();
    {
        Db db(file);
        if (withSearchIndex)
            for (const std::string& sql : orbit::SearchIndex::dropAllTriggerStatements())
                db.exec(sql);
        db.exec("PRAGMA journal_mode=WAL");
        db.exec("PRAGMA synchronous=FULL");
        db.exec("PRAGMA cache_size=-32000");
        db.exec("PRAGMA temp_store=MEMORY");
        db.exec("BEGIN IMMEDIATE");
        for (std::size_t t = 0; t < tables.size(); ++t) {
            const TableInfo& table = tables[t];
            std::string marks, set;
            for (const std::string& column : table.columns) {
                marks += marks.empty() ? "?" : ", ?";
                if (column != "Id")
                    set += (set.empty() ? "" : ", ") + column + " = excluded." + column;
            }
            sqlite3_stmt* upsert = db.prepare("INSERT INTO " + table.table + " (" + joined(table.columns) +
                                              ") VALUES (" + marks + ") ON CONFLICT(Id) DO UPDATE SET " + set +
                                              " WHERE " + table.table + ".LastModified < excluded.LastModified");
            for (const auto& row : rows[t]) {
                for (int i = 0; i < int(row.size()); ++i) {
                    const Value& value = row[std::size_t(i)];
                    if (const auto* n = std::get_if<sqlite3_int64>(&value))
                        sqlite3_bind_int64(upsert, i + 1, *n);
                    else if (const auto* d = std::get_if<double>(&value))
                        sqlite3_bind_double(upsert, i + 1, *d);
                    else if (const auto* s = std::get_if<std::string>(&value))
                        sqlite3_bind_text(upsert, i + 1, s->data(), int(s->size()), SQLITE_STATIC);
                    else
                        sqlite3_bind_null(upsert, i + 1);
                }
                if (sqlite3_step(upsert) != SQLITE_DONE)
                    die("raw merge into " + table.table + ": " + db.error());
                sqlite3_reset(upsert);
            }
            sqlite3_finalize(upsert);
        }
        db.exec("COMMIT");
    }
    if (withSearchIndex) {
        orbit::Connection conn(QString::fromStdString(file.string()));
        orbit::SearchIndex::install(conn);
        if (conn.queryInt("SELECT COUNT(*) FROM orbit_search_entries") == 0)
            die("the raw merge built no search index");
    }
    return secondsSince(started);
}

// ---- the check --------------------------------------------------------------------------------------

// Rows per table of A and B, and rows of either side that the other lacks (every column that travels).
bool sameRecords(const fs::path& a, const fs::path& b, const std::vector<TableInfo>& tables, long long& total) {
    Db db(a, SQLITE_OPEN_READONLY);
    db.exec("ATTACH DATABASE '" + b.string() + "' AS b");
    bool same = true;
    total = 0;
    for (const TableInfo& table : tables) {
        const std::string columns = joined(table.wireColumns);
        const long long countA = db.queryInt("SELECT COUNT(*) FROM main." + table.table);
        const long long countB = db.queryInt("SELECT COUNT(*) FROM b." + table.table);
        const long long onlyA = db.queryInt("SELECT COUNT(*) FROM (SELECT " + columns + " FROM main." + table.table +
                                            " EXCEPT SELECT " + columns + " FROM b." + table.table + ")");
        const long long onlyB = db.queryInt("SELECT COUNT(*) FROM (SELECT " + columns + " FROM b." + table.table +
                                            " EXCEPT SELECT " + columns + " FROM main." + table.table + ")");
        total += countA;
        if (countA != countB || onlyA != 0 || onlyB != 0) {
            std::fprintf(stderr, "%-18s A %lld rows, B %lld rows, only in A %lld, only in B %lld\n",
                         table.table.c_str(), countA, countB, onlyA, onlyB);
            same = false;
        }
    }
    return same;
}

void expectSuccess(const Run& run, const char* label) {
    if (run.output.find("0 Operation successful") == std::string::npos)
        die(std::string(label) + " did not report success:\n" + run.output);
}

// One round trip's whole-process figures, for the comparison of sizes.
struct Figures {
    long long records = 0;
    double pushSeconds = 0;
    double pullSeconds = 0;
    long pullPeakKb = 0;
    long pushPeakKb = 0;
    long serverPeakKb = 0;
};

Figures run(long long records, const fs::path& root) {
    fs::create_directories(root);
    const std::vector<TableInfo> tables = syncedTables();
    const std::string count = std::to_string(records);

    SyncServer server(root);
    const int port = server.port();

    // Device A: logged in with nothing to sync yet, then fills its tables with local changes.
    cli(root, root / "A", {"login", "--password-stdin", kEmail}, port, "a_login");
    const Run generated = cli(root, root / "A", {"generate", "--records", count}, port, "a_generate");
    std::smatch match;
    if (!std::regex_search(generated.output, match, std::regex(R"(Total (\d+))")))
        die("generate printed no total:\n" + generated.output);
    const long long generatedTotal = std::stoll(match[1]);

    // BENCH_PERF_SERVER=<file>: the server's push is recorded by perf (call graphs) into that file; DWARF call
    // graphs, as the server and its libraries keep no frame pointers.
    pid_t perf = -1;
    if (const char* perfFile = std::getenv("BENCH_PERF_SERVER")) {
        perf = spawn({"/usr/bin/perf", "record", "--call-graph", "dwarf,16384", "-o", perfFile, "-p",
                      std::to_string(server.pid())},
                     root / "perf.out");
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // perf attaches before the push starts
    }
    const Run push = cli(root, root / "A", {"sync"}, port, "a_sync");
    if (perf > 0) {
        kill(perf, SIGINT);
        waitFor(perf, Clk::now(), root / "perf.out");
    }
    expectSuccess(push, "A's sync");
    const auto [pushRequests, pushServerSeconds] = server.requestTime("/syncData/pushDataChange");

    // Device B: a fresh home; its login runs the first synchronisation, which pulls everything.
    const Run pull = cli(root, root / "B", {"login", "--password-stdin", kEmail}, port, "b_login");
    expectSuccess(pull, "B's login");
    const auto [pullRequests, pullServerSeconds] = server.requestTime("/syncData/pullDataChange");
    const Run serverRun = server.stop();

    long long checkedTotal = 0;
    const fs::path dbA = root / "A" / "orbit_database_2.sqlite";
    const fs::path dbB = root / "B" / "orbit_database_2.sqlite";
    if (!sameRecords(dbA, dbB, tables, checkedTotal) || checkedTotal != generatedTotal)
        die("B does not hold exactly A's " + std::to_string(generatedTotal) + " records (" +
            std::to_string(checkedTotal) + " in A)");
    {
        Db b(dbB, SQLITE_OPEN_READONLY);
        if (b.queryInt("SELECT COUNT(*) FROM orbit_search_entries") != generatedTotal)
            die("B's search index does not hold every pulled record");
    }

    // The baseline: the program's own empty database (schema, indices, full-text triggers), made by
    // orbit-cli in a third home, receives A's rows straight through SQLite.
    cli(root, root / "E", {"status"}, port, "e_status");
    std::vector<Rows> rows;
    {
        Db a(dbA, SQLITE_OPEN_READONLY);
        for (const TableInfo& table : tables)
            rows.push_back(readRows(a, table));
    }
    // The median of three merges, each into its own fresh copy: one run alone swings with the disk.
    const auto rawMedian = [&](bool withSearchIndex) {
        std::vector<double> runs;
        for (int run = 0; run < 3; ++run) {
            const fs::path rawFile = root / ((withSearchIndex ? "raw" : "raw-plain") + std::to_string(run) + ".sqlite");
            fs::copy_file(root / "E" / "orbit_database_2.sqlite", rawFile);
            runs.push_back(rawMerge(rawFile, tables, rows, withSearchIndex));
            Db raw(rawFile, SQLITE_OPEN_READONLY);
            long long rawTotal = 0;
            for (const TableInfo& table : tables)
                rawTotal += raw.queryInt("SELECT COUNT(*) FROM " + table.table);
            if (rawTotal != generatedTotal)
                die("the raw merge stored " + std::to_string(rawTotal) + " records");
            std::error_code ignored;
            fs::remove(rawFile, ignored);
        }
        std::sort(runs.begin(), runs.end());
        return runs;
    };
    const std::vector<double> rawRuns = rawMedian(true);
    const std::vector<double> plainRuns = rawMedian(false);
    const double rawSeconds = rawRuns[1];
    const double plainSeconds = plainRuns[1];

    const double n = double(generatedTotal);
    const double rawRate = n / rawSeconds;
    const double plainRate = n / plainSeconds;
    std::printf("records                      %lld (ten tables; B holds exactly A's records; %s)\n", generatedTotal,
                loadAverage().c_str());
    std::printf("raw SQLite merge             %7.3f s %9.0f records/s  (median of 3 runs %.3f-%.3f s; one transaction "
                "into the program's empty database, its search index built after)\n",
                rawSeconds, rawRate, rawRuns.front(), rawRuns.back());
    std::printf("raw merge, no search index   %7.3f s %9.0f records/s  (median of 3 runs %.3f-%.3f s; the same "
                "without the triggers that feed the search index)\n",
                plainSeconds, plainRate, plainRuns.front(), plainRuns.back());
    std::printf("push  A: orbit-cli sync      %7.3f s %9.0f records/s  %.2f of raw without the search index, as the "
                "server keeps none (goal >= 0.7; %d requests, server %.3f s)\n",
                push.seconds, n / push.seconds, n / push.seconds / plainRate, pushRequests, pushServerSeconds);
    std::printf("pull  B: orbit-cli login     %7.3f s %9.0f records/s  %.2f of raw, search index included as B keeps "
                "one (goal >= 0.7; %d requests, server %.3f s)\n",
                pull.seconds, n / pull.seconds, n / pull.seconds / rawRate, pullRequests, pullServerSeconds);
    std::printf("peak memory                  B %.1f MB, A's push %.1f MB, server %.1f MB\n", pull.peakKb / 1024.0,
                push.peakKb / 1024.0, serverRun.peakKb / 1024.0);
    std::fflush(stdout);
    return {generatedTotal, push.seconds, pull.seconds, pull.peakKb, push.peakKb, serverRun.peakKb};
}

// One size in a child process of its own. Linux hands a process's peak memory on to the children it
// forks (and through their exec), so the programs of a later size, forked by a process that had held the
// rows of an earlier one, would report that peak instead of their own.
Figures runApart(long long records, const fs::path& folder) {
    std::fflush(nullptr);
    const fs::path result = folder.string() + ".figures";
    const pid_t pid = fork();
    if (pid == 0) {
        int status = 0;
        try {
            const Figures figures = run(records, folder);
            std::ofstream(result, std::ios::binary).write(reinterpret_cast<const char*>(&figures), sizeof figures);
        } catch (const Failure& failure) {
            std::fprintf(stderr, "bench_sync_roundtrip: %s\n(files kept in %s)\n", failure.what(), folder.c_str());
            status = 1;
        }
        std::fflush(nullptr);
        _exit(status);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        die("the run of " + std::to_string(records) + " records failed");
    Figures figures;
    std::ifstream(result, std::ios::binary).read(reinterpret_cast<char*>(&figures), sizeof figures);
    // A million records leave gigabytes behind; the next size starts on a clean disk.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return figures;
}

// Each size beside the first: time may grow with the records, memory should not.
void printScale(const Figures& base, const Figures& large) {
    const double records = double(large.records) / double(base.records);
    std::printf("scale %lld -> %lld records (%.1fx; goals: time <= %.1fx, peak memory <= 1.5x)\n", base.records,
                large.records, records, records * 1.1);
    std::printf("  time         push %.2fx, pull %.2fx\n", large.pushSeconds / base.pushSeconds,
                large.pullSeconds / base.pullSeconds);
    std::printf("  peak memory  B %.2fx, A's push %.2fx, server %.2fx\n", double(large.pullPeakKb) / base.pullPeakKb,
                double(large.pushPeakKb) / base.pushPeakKb, double(large.serverPeakKb) / base.serverPeakKb);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<long long> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoll(argv[i]));
    if (sizes.empty())
        sizes.push_back(100000);
    if (*std::min_element(sizes.begin(), sizes.end()) <= 0) {
        std::fprintf(stderr, "usage: bench_sync_roundtrip [records...]\n");
        return 2;
    }
    const fs::path base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    std::string pattern = (base / "orbit-bench-sync-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "bench_sync_roundtrip: cannot make a temporary folder in %s\n", base.c_str());
        return 1;
    }
    const fs::path root = pattern;
    try {
        std::vector<Figures> figures;
        for (const long long records : sizes)
            figures.push_back(runApart(records, root / std::to_string(records)));
        for (std::size_t i = 1; i < figures.size(); ++i)
            printScale(figures.front(), figures[i]);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "bench_sync_roundtrip: %s\n(files kept in %s)\n", failure.what(), root.c_str());
        return 1;
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
