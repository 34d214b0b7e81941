#pragma once

#include "core/calendar/CalendarEvent.h"
#include "core/calendar/CalendarPage.h"
#include "core/calendar/Day.h"
#include "core/db/LiveQuery.h"

#include <string>
#include <vector>

namespace orbit {

// The dated items of the calendar, read from plan tasks, kanban cards and checklist items.
class CalendarEventQuery {
public:
    // The tables every event query reads; a change to any of them re-runs it.
    static QStringList tables();

    // Events with times in [from, to] (ms, both inclusive), pending first, each group in time order.
    static LiveQueryPtr<std::vector<CalendarEvent>> watchEvents(qint64 from, qint64 to);
    static std::vector<CalendarEvent> getEvents(qint64 from, qint64 to);
    static std::string eventsSql(qint64 from, qint64 to);

    // One query for a whole month page: element i is exactly what getEvents(days[i].date(),
    // days[i].end()) yields, so a page re-runs one statement per change instead of one per day.
    // The days must be consecutive. A done card may appear twice: on its reminder day and on the
    // day it was last changed.
    static LiveQueryPtr<std::vector<std::vector<CalendarEvent>>> watchPageEvents(std::vector<Day> days);
    static std::vector<std::vector<CalendarEvent>> getPageEvents(const std::vector<Day>& days);
    // The page's statement: its three parts (tasks, cards, checklist items) in one union.
    static std::string pageSql(qint64 from, qint64 to);
    // The same page with the plan titles its unnamed tasks show: what the month grid listens to. Each
    // part is a live query of its own over its own tables, so a write re-runs only the parts that read
    // the table it changed, and the page is put together once per change. A `limit` above 0 keeps only
    // each day's first `limit` events (the lines a cell can show) beside the day's full count: a busy
    // month has tens of thousands of events and a cell shows a dozen.
    static LiveQueryPtr<CalendarPage> watchPage(std::vector<Day> days, int limit = 0);
    static CalendarPage getPage(const std::vector<Day>& days, int limit = 0);
    // Reads watchPage(days, limit)'s rows on a worker thread now, so that the calling thread's first
    // watchPage of that page, with this limit or a lower one, finds them read (it reads them itself if a
    // write came in meanwhile). The start uses it: the page is read on one core while the window builds
    // itself on the other.
    static void prefetchPage(const std::vector<Day>& days, int limit);
};

} // namespace orbit
