// Redrawing a busy calendar page after one write: 100,000 rows in each of PlanTasks, KbCards and
// KbChecklistItems (about 14 dated rows of each a day), the month grid of September 2024 (42 days) drawn
// offscreen at the size it has in a 1280 × 720 window. Each round makes one write to a card of the page,
// then times the page query's re-run, the cells' update and the repaint of what changed together.
//   bench_calendar_page [repetitions]
#include "CalendarBenchRows.h"

#include "core/calendar/CalendarModel.h"
#include "core/db/AppDatabase.h"
#include "core/db/ChangeHub.h"
#include "support/TestHome.h"
#include "ui/calendar/CalendarDayCell.h"
#include "ui/calendar/CalendarView.h"
#include "ui/common/Theme.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

using namespace orbit;

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("TZ"))
        setenv("TZ", "Europe/Berlin", 1);
    tzset();
    setenv("ORBIT_SECRET_STORE", "file", 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;

    test::TestHome home;
    Theme::apply(false, QLocale(QLocale::English));
    Connection& c = AppDatabase::instance().connection();
    const qint64 from = QDateTime(QDate(2015, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
    const qint64 to = QDateTime(QDate(2035, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
    bench::fill(c, from, to - from);
    ChangeHub::instance().deliverNow();

    const CalendarModel::Handle model = CalendarModel::fresh();
    model->setSelectedMonth({2024, 9});
    // The grid's share of a 1280 × 720 window (rail, margins, header and weekday bar taken off).
    CalendarView grid(model);
    grid.resize(1128, 576);
    grid.show();
    app.processEvents();

    std::size_t events = 0, fewest = SIZE_MAX;
    for (const CalendarDayCell* cell : grid.cells()) {
        const std::size_t n = std::size_t(cell->dayCount());
        events += n;
        fewest = std::min(fewest, n);
    }
    std::printf("page: %zu days, %zu events (at least %zu a day)\n", grid.cells().size(), events, fewest);

    // The cards of the page, one of which each round renames.
    std::vector<qint64> cards;
    for (const CalendarDayCell* cell : grid.cells()) {
        for (const CalendarEvent& e : cell->dayEvents()) {
            if (e.type == 2)
                cards.push_back(e.id);
        }
    }
    if (cards.empty()) {
        std::printf("no card on the page\n");
        return 1;
    }

    // A task and a checklist item of the page too: each round renames one of the three.
    qint64 task = 0, item = 0;
    for (const CalendarDayCell* cell : grid.cells()) {
        for (const CalendarEvent& e : cell->dayEvents()) {
            if (e.type == 1 && !task)
                task = e.id;
            if (e.type == 3 && !item)
                item = e.id;
        }
    }
    const struct {
        const char* what;
        std::string table;
        std::string column;
        qint64 id;
    } writes[] = {{"card", "KbCards", "Name", cards.front()},
                  {"task", "PlanTasks", "Comment", task},
                  {"checklist item", "KbChecklistItems", "Name", item}};
    for (const auto& write : writes) {
        std::vector<double> total, update, paint;
        const int runsBefore = grid.pageQueryRuns();
        for (int r = 0; r < repetitions; ++r) {
            c.exec("UPDATE " + write.table + " SET " + write.column + " = 'renamed " + std::to_string(r) +
                   "' WHERE Id = " + std::to_string(write.id));
            QElapsedTimer t;
            t.start();
            ChangeHub::instance().deliverNow(); // the page's parts re-run and the cells take their days
            const qint64 updated = t.nsecsElapsed();
            app.processEvents(); // the changed line is repainted
            const qint64 painted = t.nsecsElapsed();
            update.push_back(double(updated) / 1e6);
            paint.push_back(double(painted - updated) / 1e6);
            total.push_back(double(painted) / 1e6);
        }
        std::printf("%s renamed: page put together %d times for %d writes; redraw median %.2f ms (min %.2f, max "
                    "%.2f): query and cells %.2f ms, paint %.2f ms\n",
                    write.what, grid.pageQueryRuns() - runsBefore, repetitions, median(total),
                    *std::min_element(total.begin(), total.end()), *std::max_element(total.begin(), total.end()),
                    median(update), median(paint));
    }
    return 0;
}
