// The running window with many records, against a real orbit-sync-server on 127.0.0.1 (offscreen platform):
//  start  the program, logged in over that second device's home (all records, synchronised),
//         from exec to its first painted main view (ORBIT_EXIT_AFTER_FIRST_PAINT), beside a bare Qt Widgets
//         window started the same way (bare_window): wall time and peak memory, medians of alternate runs;
//  push   the window of a logged-in device that generated `records` records pushes them in the run it starts
//         with (ORBIT_EXIT_AFTER_SYNC) while its event loop is metered (ORBIT_STALL_METER): the longest stall;
//  pull   the same for a second device of the account, which holds nothing and pulls them all.
// Usage: bench_window [runs] [records]   (defaults 10 and 100000)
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

#include "BenchProcesses.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

using namespace orbit;
using namespace orbit::bench;

namespace {

const char* const kTables[] = {PlanCategory::kTable, Plan::kTable,   PlanTask::kTable,    KbKanban::kTable,
                               KbList::kTable,       KbCard::kTable, KbChecklist::kTable, KbChecklistItem::kTable,
                               KbComment::kTable,    KbLabel::kTable};

// Records of the ten synchronised tables in one home's database.
long long recordCount(const fs::path& home) {
    sqlite3* db = nullptr;
    const fs::path file = home / "orbit_database_2.sqlite";
    long long total = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        die("cannot open " + file.string());
    }
    for (const char* table : kTables) {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            total += sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return total;
}

long long generate(const fs::path& root, const fs::path& home, long long records, int seed, int port) {
    const Run run = cli(root, home, {"generate", "--seed", std::to_string(seed), "--records", std::to_string(records)},
                        port, ("generate_" + home.filename().string()).c_str());
    std::smatch match;
    if (!std::regex_search(run.output, match, std::regex(R"(Total (\d+))")))
        die("generate printed no total:\n" + run.output);
    return std::stoll(match[1]);
}

class Window {
public:
    Window(const fs::path& root, int port) : root_(root), port_(port) {}

    // One start of the program over `home`, with the benchmark switches in `switches`.
    Run run(const fs::path& home, const Environment& switches, const std::string& label) const {
        Environment environment{{"QT_QPA_PLATFORM", "offscreen"},
                                {"ORBIT_HOME", home.string()},
                                {"ORBIT_SERVICE_URL", "https://127.0.0.1:" + std::to_string(port_)},
                                {"ORBIT_PINNED_CERT", (root_ / "server.crt").string()}};
        environment.insert(environment.end(), switches.begin(), switches.end());
        const fs::path out = root_ / (label + ".out");
        const auto started = Clk::now();
        Run run = waitFor(spawn({ORBIT_APP_PATH}, out, "/dev/null", environment), started, out);
        if (run.status != 0)
            die(label + " exited with " + std::to_string(run.status) + ":\n" + run.output);
        return run;
    }

    Run bare() const {
        const fs::path out = root_ / "bare.out";
        const auto started = Clk::now();
        Run run = waitFor(spawn({ORBIT_BARE_WINDOW_PATH}, out, "/dev/null", {{"QT_QPA_PLATFORM", "offscreen"}}),
                          started, out);
        if (run.status != 0)
            die("bare_window exited with " + std::to_string(run.status) + ":\n" + run.output);
        return run;
    }

private:
    fs::path root_;
    int port_;
};

void start(const Window& window, const fs::path& home, int runs) {
    // Not counted: the day's first start of a home also makes its daily backup, and the files reach the cache.
    window.run(home, {{"ORBIT_EXIT_AFTER_FIRST_PAINT", "1"}}, "start");
    window.bare();
    std::vector<double> appSeconds, bareSeconds, appMb, bareMb;
    for (int i = 0; i < runs; ++i) {
        // Alternating, so that a burst of load elsewhere falls on both.
        const Run app = window.run(home, {{"ORBIT_EXIT_AFTER_FIRST_PAINT", "1"}}, "start");
        const Run bare = window.bare();
        appSeconds.push_back(app.seconds);
        bareSeconds.push_back(bare.seconds);
        appMb.push_back(app.peakKb / 1024.0);
        bareMb.push_back(bare.peakKb / 1024.0);
    }
    const double app = median(appSeconds), bare = median(bareSeconds);
    const double appPeak = median(appMb), barePeak = median(bareMb);
    std::printf("start, exec to first painted main view (medians of %d runs each; %s)\n", runs, loadAverage().c_str());
    std::printf("  orbit, logged in        %7.1f ms %7.1f MB\n", app * 1000, appPeak);
    std::printf("  bare Qt Widgets window  %7.1f ms %7.1f MB\n", bare * 1000, barePeak);
    std::printf("  ratio                   %7.2f    %7.2f     (goals: wall <= 3, peak memory <= 2.5)\n", app / bare,
                appPeak / barePeak);
}

// A window's run that synchronises and quits, with its event loop metered; the stall meter's line is its figure.
void meteredSync(const Window& window, const fs::path& home, const char* what, long long expected) {
    const std::string load = loadAverage();
    const Run run = window.run(home, {{"ORBIT_EXIT_AFTER_SYNC", "1"}, {"ORBIT_STALL_METER", "1"}}, what);
    std::smatch match;
    if (!std::regex_search(
            run.output, match,
            std::regex(R"(stall meter: longest gap ([\d.]+) ms \(at (\d+) ms\), (\d+) gaps over 50 ms, (\d+) ticks)")))
        die(std::string(what) + ": the window printed no stall figure:\n" + run.output);
    const long long held = recordCount(home);
    if (held != expected)
        die(std::string(what) + ": the device holds " + std::to_string(held) + " records, not " +
            std::to_string(expected));
    std::printf("%s: longest event-loop stall %s ms (%s gaps over 50 ms, %s ticks of 5 ms); the run %.2f s, peak "
                "%.1f MB; %s (goal: <= 50 ms)\n",
                what, match[1].str().c_str(), match[3].str().c_str(), match[4].str().c_str(), run.seconds,
                run.peakKb / 1024.0, load.c_str());
}

int runAll(int runs, long long records, const fs::path& root) {
    SyncServer server(root);
    const int port = server.port();
    // Both devices log in while the account is empty, so their first runs in the window carry everything:
    // A's run pushes the records it generated, then B's run pulls them, and B starts with all of them.
    for (const char* device : {"A", "B"})
        cli(root, root / device, {"login", "--password-stdin", kEmail}, port, (std::string(device) + "_login").c_str());
    const long long total = generate(root, root / "A", records, 1, port);

    const Window window(root, port);
    std::printf("records: %lld (orbit-cli generate, ten tables)\n", total);
    meteredSync(window, root / "A", "push", total);
    meteredSync(window, root / "B", "pull", total);
    start(window, root / "B", runs);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
    const long long records = argc > 2 ? std::atoll(argv[2]) : 100000;
    if (runs < 1 || records < 1) {
        std::fprintf(stderr, "usage: bench_window [runs] [records]\n");
        return 2;
    }
    const fs::path base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    std::string pattern = (base / "orbit-bench-window-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "bench_window: cannot make a temporary folder in %s\n", base.c_str());
        return 1;
    }
    const fs::path root = pattern;
    try {
        runAll(runs, records, root);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "bench_window: %s\n(files kept in %s)\n", failure.what(), root.c_str());
        return 1;
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
