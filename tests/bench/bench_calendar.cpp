// Re-running a calendar month page after one write, with 100,000 rows in each of PlanTasks, KbCards
// and KbChecklistItems. Compares the one page query with the 42 per-day queries it replaces.
//   bench_calendar [repetitions]
#include "CalendarBenchRows.h"
#include "core/calendar/CalendarEventQuery.h"
#include "core/calendar/CalendarModel.h"
#include "core/db/AppDatabase.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace orbit;
using orbit::bench::fill;
using orbit::bench::kRows;

namespace {

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the two middle
// values: 30 runs give v[15]. The list must not be empty.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

// Fills the tables, prints the page statement's query plan, then times the page query against the
// per-day queries in alternation. It ends with 1 as soon as their event totals differ.
int main(int argc, char** argv) {
    if (!std::getenv("TZ"))
        setenv("TZ", "Europe/Berlin", 1);
    // The day bounds are computed in local time, so the zone has to be in force before the first
    // date is made.
    tzset();
    setenv("ORBIT_SECRET_STORE", "file", 1);
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so the medians and minimums below
    // have at least one value.
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    test::TestHome home;
    Connection& c = AppDatabase::instance().connection();
    // Twenty years of history and plans: about 14 rows of each table per day.
    const qint64 from = QDateTime(QDate(2015, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
    const qint64 to = QDateTime(QDate(2035, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
    QElapsedTimer fillTimer;
    fillTimer.start();
    fill(c, from, to - from);
    std::printf("filled %d rows in each of PlanTasks, KbCards, KbChecklistItems in %lld ms\n", kRows,
                static_cast<long long>(fillTimer.elapsed()));

    const CalendarModel::Handle handle = CalendarModel::fresh();
    CalendarModel& model = *handle;
    // 1 September 2024 is a Sunday: with weeks starting on Monday, six days of August precede it,
    // and 36 cells need a sixth row.
    model.setSelectedMonth({2024, 9}); // a 6-row page: 42 days
    const std::vector<Day> days = model.dayList();
    std::printf("page: %zu days, %s .. %s\n", days.size(), qPrintable(days.front().toDate().toString(Qt::ISODate)),
                qPrintable(days.back().toDate().toString(Qt::ISODate)));

    {
        const std::string sql =
            CalendarEventQuery::pageSql(days.front().date().toMSecsSinceEpoch(), days.back().end().toMSecsSinceEpoch());
        // EXPLAIN QUERY PLAN reports how SQLite would run the statement without running it. The
        // block ends the statement's life before the timed part.
        SQLite::Statement plan(c.database(), "EXPLAIN QUERY PLAN " + sql);
        std::printf("query plan:\n");
        // Column 3 holds the readable text of a plan step.
        while (plan.executeStep())
            std::printf("  %s\n", plan.getColumn(3).getText());
    }

    // BENCH_BRANCHES=1 also times the parts of the page statement.
    if (std::getenv("BENCH_BRANCHES")) {
        const std::string f = std::to_string(days.front().date().toMSecsSinceEpoch());
        const std::string t = std::to_string(days.back().end().toMSecsSinceEpoch());
        // From the bare range scans to the whole page statement, so that the cost of each part can
        // be told apart. CROSS JOIN makes SQLite keep Plans as the outer loop, and INDEXED BY
        // makes the statement fail rather than choose another index. Each entry has to yield a
        // single number, as queryInt reads it.
        const std::vector<std::string> sqls{
            "SELECT COUNT(*) FROM PlanTasks WHERE DateTime >= " + f + " AND DateTime <= " + t,
            "SELECT COUNT(*) FROM Plans AS p CROSS JOIN PlanTasks AS t INDEXED BY "
            "index_PlanTasks_PlanId_asc_DateTime_asc WHERE t.PlanId = p.Id AND t.DateTime >= " +
                f + " AND t.DateTime <= " + t,
            "SELECT COUNT(*) FROM KbChecklistItems WHERE RemindTime >= " + f + " AND RemindTime <= " + t,
            "SELECT COUNT(*) FROM KbChecklistItems WHERE RemindTime >= " + f + " AND RemindTime <= " + t +
                " AND Status = 1 AND KanbanId <> 0",
            "SELECT COUNT(*) FROM KbCards WHERE RemindTime >= " + f + " AND RemindTime <= " + t,
            "SELECT COUNT(*) FROM (" +
                CalendarEventQuery::pageSql(days.front().date().toMSecsSinceEpoch(),
                                            days.back().end().toMSecsSinceEpoch()) +
                ")",
        };
        for (const auto& sql : sqls) {
            std::vector<double> times;
            qint64 n = 0;
            // The first run counts too; the median of 15 keeps one slow start from deciding the
            // figure.
            for (int r = 0; r < 15; ++r) {
                QElapsedTimer t0;
                t0.start();
                n = c.queryInt(sql);
                times.push_back(double(t0.nsecsElapsed()) / 1e6);
            }
            std::printf("%8.2f ms  %lld  %s\n", median(times), (long long)n, sql.substr(0, 110).c_str());
        }
    }

    std::vector<double> page, perDay;
    std::size_t events = 0;
    for (int r = 0; r < repetitions; ++r) {
        // One write to a table the page reads, then the page's refresh.
        c.exec("UPDATE PlanTasks SET ScheduleId = " + std::to_string(r % 2) + " WHERE Id = 77");
        // Started after the write, so the figure holds the reading alone.
        QElapsedTimer t;
        t.start();
        const auto result = CalendarEventQuery::getPageEvents(days);
        page.push_back(double(t.nsecsElapsed()) / 1e6);
        events = 0;
        for (const auto& d : result)
            events += d.size();

        // Restarted here so that adding up the page's events counts for neither side.
        t.restart();
        std::size_t perDayEvents = 0;
        for (const Day& d : days)
            perDayEvents +=
                CalendarEventQuery::getEvents(d.date().toMSecsSinceEpoch(), d.end().toMSecsSinceEpoch()).size();
        perDay.push_back(double(t.nsecsElapsed()) / 1e6);
        // Both ways must find equally many events, or the times would not compare the same work.
        // Only the totals are compared, not the events themselves.
        if (perDayEvents != events) {
            std::printf("MISMATCH: page %zu events, per-day %zu\n", events, perDayEvents);
            return 1;
        }
    }
    std::printf("events on the page: %zu\n", events);
    std::printf("page query after one write: median %.2f ms, min %.2f ms (%d runs)\n", median(page),
                *std::min_element(page.begin(), page.end()), repetitions);
    // The minimum stands beside the median as the run least disturbed by other load.
    std::printf("42 per-day queries after one write: median %.2f ms, min %.2f ms\n", median(perDay),
                *std::min_element(perDay.begin(), perDay.end()));
    return 0;
}
