#include "core/calendar/CalendarEventQuery.h"

#include "core/db/AppDatabase.h"
#include "core/db/ChangeHub.h"
#include "core/sync/WorkerPools.h"

#include <QFuture>
#include <QThread>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace orbit {

namespace {

CalendarEvent readEvent(SQLite::Statement& stmt) {
    CalendarEvent e;
    e.type = stmt.getColumn(0).getInt();
    e.status = stmt.getColumn(1).getInt();
    e.id = stmt.getColumn(2).getInt64();
    e.name = QString::fromUtf8(stmt.getColumn(3).getText());
    e.remindTime = stmt.getColumn(4).getInt64();
    e.lastModified = stmt.getColumn(5).getInt64();
    return e;
}

// A page reads the rows of the per-day statement over the page's whole range, in three parts by the
// tables they read, so a write re-runs only the part that reads its table: a card's change never scans
// the tasks or the checklist items again. Columns come in the order readEvent expects; a seventh
// carries the plan's title for a task without a text.
enum class PagePart { tasks, cards, items };
constexpr PagePart kPageParts[] = {PagePart::tasks, PagePart::cards, PagePart::items};

std::string partSql(PagePart part, qint64 from, qint64 to) {
    const std::string f = std::to_string(from);
    const std::string t = std::to_string(to);
    switch (part) {
    case PagePart::tasks:
        // Pending and done tasks in one pass, reached through their plans by the (PlanId, DateTime)
        // index: there is no index on DateTime alone, and a plan's tasks of one page are few. A task
        // whose plan is gone has no partner in the join, as the per-day statement's EXISTS requires.
        return "SELECT 1, CASE WHEN t.ScheduleId = 0 THEN 1 ELSE 0 END, t.Id, t.Comment, t.DateTime, t.LastModified,"
               " CASE WHEN t.Comment = '' THEN p.Title END"
               " FROM Plans AS p CROSS JOIN PlanTasks AS t INDEXED BY index_PlanTasks_PlanId_asc_DateTime_asc"
               " WHERE t.PlanId = p.Id AND t.DateTime >= " +
               f + " AND t.DateTime <= " + t;
    case PagePart::cards:
        return "SELECT 2, 0, Id, Name, RemindTime, LastModified, NULL FROM KbCards"
               " WHERE RemindTime >= " +
               f + " AND RemindTime <= " + t +
               " AND Status = 0"
               " UNION ALL SELECT 2, 1, Id, Name, RemindTime, LastModified, NULL FROM KbCards WHERE Status = 1"
               " AND ((RemindTime <> 0 AND RemindTime >= " +
               f + " AND RemindTime <= " + t + ") OR (LastModified >= " + f + " AND LastModified <= " + t + "))";
    case PagePart::items:
        return "SELECT 3, 0, Id, Name, RemindTime, LastModified, NULL FROM KbChecklistItems"
               " WHERE RemindTime >= " +
               f + " AND RemindTime <= " + t +
               " AND Status = 1 AND KanbanId <> 0"
               " AND EXISTS(SELECT 1 FROM KbKanbans WHERE Id = KanbanId AND TemplateType = 0)";
    }
    return {};
}

QStringList partTables(PagePart part) {
    switch (part) {
    case PagePart::tasks:
        return {QStringLiteral("Plans"), QStringLiteral("PlanTasks")};
    case PagePart::cards:
        return {QStringLiteral("KbCards")};
    case PagePart::items:
        return {QStringLiteral("KbChecklistItems"), QStringLiteral("KbKanbans")};
    }
    return {};
}

// One row of a page part: the event and, for a task without a text, its plan's title. A row of a cut
// page also says which day it is listed on.
struct PageRow {
    CalendarEvent event;
    QString planTitle;
    int day = -1;
    bool operator==(const PageRow&) const = default;
};
// A part's rows; on a cut page only each day's first ones, with the part's count of every day beside them.
struct PageRows {
    std::vector<PageRow> rows;
    std::vector<int> dayCounts;
    bool operator==(const PageRows&) const = default;
};

PageRows readPart(PagePart part, qint64 from, qint64 to) {
    auto stmt = AppDatabase::instance().connection().prepare(partSql(part, from, to));
    PageRows result;
    while (stmt->executeStep()) {
        PageRow row{readEvent(*stmt), QString()};
        if (!stmt->getColumn(6).isNull())
            row.planTitle = QString::fromUtf8(stmt->getColumn(6).getText());
        result.rows.push_back(std::move(row));
    }
    return result;
}

// The days of a page as time ranges, and the page put together from the rows of its parts.
class PageLayout {
public:
    explicit PageLayout(const std::vector<Day>& days) {
        // Each cell's range exactly as the per-day query gets it: [date, end] of its local day. Looking
        // a time up among these bounds avoids a time-zone conversion per row.
        starts_.reserve(days.size());
        ends_.reserve(days.size());
        for (const Day& d : days) {
            starts_.push_back(d.date().toMSecsSinceEpoch());
            ends_.push_back(d.end().toMSecsSinceEpoch());
        }
    }

    bool isEmpty() const { return starts_.empty(); }
    std::size_t dayCount() const { return starts_.size(); }
    qint64 from() const { return starts_.front(); }
    qint64 to() const { return ends_.back(); }

    // The days an event is listed on: the day of its time, and for a done card also the day of its last
    // change when that is another day (-1: none). A done card without a time has only the latter.
    std::pair<qint64, qint64> placesOf(const CalendarEvent& e) const {
        const bool doneCard = e.type == 2 && e.status == 1;
        const qint64 byTime = e.remindTime != 0 || !doneCard ? cellOf(e.remindTime) : -1;
        if (!doneCard)
            return {byTime, -1};
        const qint64 byChange = cellOf(e.lastModified);
        return {byTime, byChange != byTime ? byChange : -1};
    }

    // The per-day order: pending before done, then by time, then in the per-day statement's branch order
    // (within a status, the kind); the id settles what is left, so a page never reorders rows that did
    // not change.
    static bool listedBefore(const CalendarEvent& a, const CalendarEvent& b) {
        if (a.status != b.status)
            return a.status < b.status;
        if (a.remindTime != b.remindTime)
            return a.remindTime < b.remindTime;
        if (a.type != b.type)
            return a.type < b.type;
        return a.id < b.id;
    }

    CalendarPage combine(const std::vector<const PageRows*>& parts) const {
        CalendarPage result;
        std::vector<std::vector<CalendarEvent>>& page = result.days;
        page.resize(starts_.size());
        for (const PageRows* part : parts) {
            for (const PageRow& row : part->rows) {
                const CalendarEvent& e = row.event;
                if (e.type == 1 && e.name.isEmpty() && !row.planTitle.isEmpty())
                    result.planTitles[e.id] = row.planTitle;
                const auto [byTime, byChange] = placesOf(e);
                for (const qint64 day : {byTime, byChange}) {
                    if (day >= 0)
                        page[std::size_t(day)].push_back(e);
                }
            }
        }
        result.counts.reserve(page.size());
        for (auto& events : page) {
            std::sort(events.begin(), events.end(), listedBefore);
            result.counts.push_back(int(events.size()));
        }
        return result;
    }

    // A page cut to `limit` events a day, from parts cut the same way: the day's first `limit` events
    // are among the parts' first `limit` each, since every part keeps its first by the page's order.
    CalendarPage combineCut(const std::vector<const PageRows*>& parts, int limit) const {
        CalendarPage result;
        result.days.resize(starts_.size());
        result.counts.assign(starts_.size(), 0);
        std::map<qint64, QString> titles;
        for (const PageRows* part : parts) {
            for (const PageRow& row : part->rows) {
                const CalendarEvent& e = row.event;
                if (e.type == 1 && e.name.isEmpty() && !row.planTitle.isEmpty())
                    titles[e.id] = row.planTitle;
                result.days[std::size_t(row.day)].push_back(e);
            }
            for (std::size_t i = 0; i < part->dayCounts.size() && i < result.counts.size(); ++i)
                result.counts[i] += part->dayCounts[i];
        }
        for (auto& events : result.days) {
            std::sort(events.begin(), events.end(), listedBefore);
            if (events.size() > std::size_t(limit))
                events.resize(std::size_t(limit));
            // Only the titles of the tasks listed, so a task cut off the page changes nothing on it.
            for (const CalendarEvent& e : events) {
                if (const auto it = titles.find(e.id); e.type == 1 && it != titles.end())
                    result.planTitles.insert(*it);
            }
        }
        return result;
    }

private:
    qint64 cellOf(qint64 ms) const {
        const auto it = std::upper_bound(starts_.begin(), starts_.end(), ms);
        if (it == starts_.begin())
            return -1;
        const auto index = std::size_t(it - starts_.begin() - 1);
        return ms <= ends_[index] ? qint64(index) : -1;
    }

    std::vector<qint64> starts_;
    std::vector<qint64> ends_;
};

// A part's rows for a cut page: kind, status, id, time and last change, in that order, and `withTexts`
// the name and a task's plan title after them. Without texts, tasks and cards are read from indices
// alone (the program's own, with the status beside the times), so counting a busy month reads no row of
// their tables, and the texts of the rows kept are read afterwards by id (a task's last change too).
// Checklist items are read from their table anyway, so they always come with their texts.
std::string keySql(PagePart part, qint64 from, qint64 to, bool withTexts) {
    const std::string f = std::to_string(from);
    const std::string t = std::to_string(to);
    switch (part) {
    case PagePart::tasks:
        return std::string("SELECT 1, CASE WHEN t.ScheduleId = 0 THEN 1 ELSE 0 END, t.Id, t.DateTime, ") +
               (withTexts ? "t.LastModified, t.Comment, CASE WHEN t.Comment = '' THEN p.Title END" : "0") +
               " FROM Plans AS p CROSS JOIN PlanTasks AS t WHERE t.PlanId = p.Id AND t.DateTime >= " + f +
               " AND t.DateTime <= " + t;
    case PagePart::cards: {
        const std::string texts = withTexts ? ", Name, NULL" : "";
        return "SELECT 2, 0, Id, RemindTime, LastModified" + texts + " FROM KbCards WHERE RemindTime >= " + f +
               " AND RemindTime <= " + t + " AND Status = 0 UNION ALL SELECT 2, 1, Id, RemindTime, LastModified" +
               texts + " FROM KbCards WHERE Status = 1 AND ((RemindTime <> 0 AND RemindTime >= " + f +
               " AND RemindTime <= " + t + ") OR (LastModified >= " + f + " AND LastModified <= " + t + "))";
    }
    case PagePart::items:
        return "SELECT 3, 0, Id, RemindTime, LastModified, Name, NULL FROM KbChecklistItems WHERE RemindTime >= " + f +
               " AND RemindTime <= " + t +
               " AND Status = 1 AND KanbanId <> 0"
               " AND EXISTS(SELECT 1 FROM KbKanbans WHERE Id = KanbanId AND TemplateType = 0)";
    }
    return {};
}

// The texts of one of a part's events by its id: name, last change and, for a task, its plan (whose
// title a task without a text shows).
std::string textSql(PagePart part) {
    switch (part) {
    case PagePart::tasks:
        return "SELECT Comment, LastModified, PlanId FROM PlanTasks WHERE Id = ?";
    case PagePart::cards:
        return "SELECT Name, LastModified, 0 FROM KbCards WHERE Id = ?";
    case PagePart::items:
        return "SELECT Name, LastModified, 0 FROM KbChecklistItems WHERE Id = ?";
    }
    return {};
}

// A part of a page cut to `limit` events a day: every row's keys are read (their number is the day's
// count), each day keeps its first `limit` in the page's order as they arrive, and only those have their
// texts decoded: read along with the keys, or afterwards by id. Numbering the rows per day with window functions and
// returning only the first of each day was measured slower: the statement's sorting and buffering of every row cost
// more than it spared.
PageRows readCutPart(PagePart part, const PageLayout& layout, int limit, bool withTexts) {
    Connection& connection = AppDatabase::instance().connection();
    PageRows result;
    result.dayCounts.assign(layout.dayCount(), 0);
    std::vector<std::vector<PageRow>> firsts(layout.dayCount());
    const auto before = [](const PageRow& a, const PageRow& b) { return PageLayout::listedBefore(a.event, b.event); };
    bool textsRead = false;
    {
        auto keys = connection.prepare(keySql(part, layout.from(), layout.to(), withTexts));
        textsRead = keys->getColumnCount() > 5;
        // A column reads its cell of the statement's current row, so one set serves every row: asked for
        // anew at each value, a column copies a shared pointer, a sixth of this loop on a month page
        // holding 14,000 tasks.
        std::vector<SQLite::Column> column;
        while (keys->executeStep()) {
            for (int i = int(column.size()); i < keys->getColumnCount(); ++i)
                column.push_back(keys->getColumn(i));
            PageRow row;
            CalendarEvent& e = row.event;
            e.type = column[0].getInt();
            e.status = column[1].getInt();
            e.id = column[2].getInt64();
            e.remindTime = column[3].getInt64();
            e.lastModified = column[4].getInt64();
            const auto [byTime, byChange] = layout.placesOf(e);
            for (const qint64 day : {byTime, byChange}) {
                if (day < 0)
                    continue;
                ++result.dayCounts[std::size_t(day)];
                std::vector<PageRow>& kept = firsts[std::size_t(day)];
                if (int(kept.size()) >= limit && !PageLayout::listedBefore(e, kept.back().event))
                    continue;
                if (textsRead && e.name.isEmpty()) {
                    e.name = QString::fromUtf8(column[5].getText());
                    if (!column[6].isNull())
                        row.planTitle = QString::fromUtf8(column[6].getText());
                }
                row.day = int(day);
                kept.insert(std::upper_bound(kept.begin(), kept.end(), row, before), row);
                if (int(kept.size()) > limit)
                    kept.pop_back();
            }
        }
    }
    if (textsRead) {
        for (std::vector<PageRow>& kept : firsts)
            std::move(kept.begin(), kept.end(), std::back_inserter(result.rows));
        return result;
    }
    auto texts = connection.prepare(textSql(part));
    for (std::vector<PageRow>& kept : firsts) {
        for (PageRow& row : kept) {
            texts->bind(1, int64_t(row.event.id));
            qint64 planId = 0;
            if (texts->executeStep()) {
                row.event.name = QString::fromUtf8(texts->getColumn(0).getText());
                row.event.lastModified = texts->getColumn(1).getInt64();
                planId = texts->getColumn(2).getInt64();
            } else {
                // Gone since its keys were read (another connection's write): the change's own
                // notification reads the page again.
                row.day = -1;
            }
            texts->reset();
            if (row.day >= 0 && row.event.type == 1 && row.event.name.isEmpty()) {
                auto plan = connection.prepare("SELECT Title FROM Plans WHERE Id = ?");
                plan->bind(1, int64_t(planId));
                if (plan->executeStep())
                    row.planTitle = QString::fromUtf8(plan->getColumn(0).getText());
                else
                    row.day = -1;
            }
        }
        std::copy_if(kept.begin(), kept.end(), std::back_inserter(result.rows),
                     [](const PageRow& row) { return row.day >= 0; });
    }
    return result;
}

// A page read ahead on worker threads while the window builds itself on the thread that asked: the
// first live page of the same days and limit takes its parts instead of reading them, unless a write
// came in since the read began. Only the asking thread takes them; each part is taken once.
struct PagePrefetch {
    std::vector<Day> days;
    int limit = 0;
    QThread* thread = nullptr;
    quint64 database = 0;
    quint64 generation = 0;
    // Each part's read, taken as soon as it is done.
    std::array<QFuture<std::optional<PageRows>>, std::size(kPageParts)> rows;
    std::array<bool, std::size(kPageParts)> taken{};
};

PagePrefetch& pagePrefetch() {
    static PagePrefetch prefetch;
    return prefetch;
}

// A part cut to fewer lines a day: the rows come day by day, each day's in the page's order.
PageRows firstRowsOfEachDay(const PageRows& part, int limit) {
    PageRows cut;
    cut.dayCounts = part.dayCounts;
    std::vector<int> kept(part.dayCounts.size(), 0);
    for (const PageRow& row : part.rows) {
        if (kept[std::size_t(row.day)]++ < limit)
            cut.rows.push_back(row);
    }
    return cut;
}

std::optional<PageRows> takePrefetched(const std::vector<Day>& days, int limit, PagePart part) {
    PagePrefetch& prefetch = pagePrefetch();
    const std::size_t index = std::size_t(part);
    if (!prefetch.rows[index].isValid() || prefetch.thread != QThread::currentThread())
        return std::nullopt;
    // Read ahead for the first page the thread watches: any other page first means it will not be asked for.
    if (prefetch.limit < limit || prefetch.days != days || prefetch.database != AppDatabase::instance().serial() ||
        prefetch.taken[index]) {
        prefetch = PagePrefetch{};
        return std::nullopt;
    }
    prefetch.taken[index] = true;
    std::optional<PageRows> rows;
    // Checked after the wait: a write committed while the worker read may be missing from what it read.
    if (const auto& read = prefetch.rows[index].result();
        read && ChangeHub::instance().generation() == prefetch.generation)
        rows = firstRowsOfEachDay(*read, limit);
    if (std::all_of(prefetch.taken.begin(), prefetch.taken.end(), [](bool taken) { return taken; }))
        prefetch = PagePrefetch{};
    return rows;
}

// A live page: one live query per part, each re-run only by a change to its own tables.
struct LivePage {
    LivePage(const std::vector<Day>& days, int limit) : days(days), layout(days), limit(limit) {}
    std::vector<Day> days;
    PageLayout layout;
    int limit;
    std::vector<LiveQueryPtr<PageRows>> parts;

    // Which parts kept most of their rows last time: a look-up by id per kept row then costs more than
    // reading every row's texts along (at 60 % kept a task write took 0.4 ms longer; at 1.4 % kept,
    // the generated month, the start took 17 ms less), so they are read along until that changes.
    mutable std::array<bool, std::size(kPageParts)> mostlyKept{};

    PageRows read(PagePart part) const {
        if (limit <= 0)
            return readPart(part, layout.from(), layout.to());
        bool& dense = mostlyKept[std::size_t(part)];
        std::optional<PageRows> ahead = takePrefetched(days, limit, part);
        PageRows rows = ahead ? std::move(*ahead) : readCutPart(part, layout, limit, dense);
        const int total = std::accumulate(rows.dayCounts.begin(), rows.dayCounts.end(), 0);
        dense = int(rows.rows.size()) * 4 > total;
        return rows;
    }
    CalendarPage combine(const std::vector<const PageRows*>& rows) const {
        return limit > 0 ? layout.combineCut(rows, limit) : layout.combine(rows);
    }
};

} // namespace

std::string CalendarEventQuery::pageSql(qint64 from, qint64 to) {
    std::string sql;
    for (const PagePart part : kPageParts)
        sql += (sql.empty() ? "" : " UNION ALL ") + partSql(part, from, to);
    return sql;
}

QStringList CalendarEventQuery::tables() {
    return {QStringLiteral("Plans"), QStringLiteral("PlanTasks"), QStringLiteral("KbKanbans"),
            QStringLiteral("KbCards"), QStringLiteral("KbChecklistItems")};
}

std::string CalendarEventQuery::eventsSql(qint64 from, qint64 to) {
    const std::string f = std::to_string(from);
    const std::string t = std::to_string(to);
    std::string sql;
    sql += std::string(" SELECT ") + "1" + " as e_type, " + "0" +
           " as e_status,   Id as e_id, Comment as e_name, DateTime as e_remind_time, LastModified as "
           "e_last_modified FROM " +
           "PlanTasks" + "  WHERE DateTime >= " + f + " AND DateTime <= " + t + " AND ScheduleId <> " + "0" +
           "     AND EXISTS(SELECT 1 FROM " + "Plans" + " WHERE Id = PlanId) UNION ALL  SELECT ";
    sql += std::string("2") + " as e_type, " + "0" +
           " as e_status,     Id as e_id, Name as e_name, RemindTime as e_remind_time, LastModified as "
           "e_last_modified FROM " +
           "KbCards" + "  WHERE RemindTime >= " + f + " AND RemindTime <= " + t + " AND Status = " + "0" +
           "  UNION ALL  SELECT ";
    sql += std::string("3") + " as e_type, " + "0" +
           " as e_status,     Id as e_id, Name as e_name, RemindTime as e_remind_time, LastModified as "
           "e_last_modified FROM " +
           "KbChecklistItems" + "   WHERE RemindTime >= " + f + " AND RemindTime <= " + t + " AND Status = " + "1" +
           "     AND KanbanId <> " + "0" + "     AND EXISTS(SELECT 1 FROM " + "KbKanbans" +
           " WHERE Id = KanbanId AND TemplateType = " + "0" + ")  UNION ALL  SELECT ";
    sql += std::string("1") + " as e_type, " + "1" +
           " as e_status,     Id as e_id, comment as e_name, DateTime as e_remind_time, LastModified as "
           "e_last_modified FROM " +
           "PlanTasks" + "   WHERE DateTime >= " + f + " AND DateTime <= " + t + " AND ScheduleId = " + "0" +
           "     AND EXISTS(SELECT * FROM " + "Plans" + " WHERE Id = PlanId) UNION ALL  SELECT ";
    sql += std::string("2") + " as e_type, " + "1" +
           " as e_status,     Id as e_id, Name as e_name, RemindTime as e_remind_time, LastModified as "
           "e_last_modified FROM " +
           "KbCards" + "   WHERE Status = " + "1" + "     AND (        (RemindTime <> " + "0" +
           " AND RemindTime >= " + f + " AND RemindTime <= " + t + ")        OR (LastModified >= " + f +
           " AND LastModified <= " + t + ")     )  ORDER BY e_status ASC, e_remind_time ASC ";
    return sql;
}

std::vector<CalendarEvent> CalendarEventQuery::getEvents(qint64 from, qint64 to) {
    SQLite::Statement stmt(AppDatabase::instance().connection().database(), eventsSql(from, to));
    // Column order of the statement: e_type, e_status, e_id, e_name, e_remind_time, e_last_modified.
    std::vector<CalendarEvent> events;
    while (stmt.executeStep())
        events.push_back(readEvent(stmt));
    return events;
}

LiveQueryPtr<std::vector<CalendarEvent>> CalendarEventQuery::watchEvents(qint64 from, qint64 to) {
    return makeLiveQuery<std::vector<CalendarEvent>>(tables(), [from, to] { return getEvents(from, to); });
}

std::vector<std::vector<CalendarEvent>> CalendarEventQuery::getPageEvents(const std::vector<Day>& days) {
    return getPage(days).days;
}

CalendarPage CalendarEventQuery::getPage(const std::vector<Day>& days, int limit) {
    const LivePage page(days, limit);
    if (page.layout.isEmpty())
        return {};
    std::vector<PageRows> parts;
    for (const PagePart part : kPageParts)
        parts.push_back(page.read(part));
    return page.combine({&parts[0], &parts[1], &parts[2]});
}

LiveQueryPtr<std::vector<std::vector<CalendarEvent>>> CalendarEventQuery::watchPageEvents(std::vector<Day> days) {
    return makeLiveQuery<std::vector<std::vector<CalendarEvent>>>(
        tables(), [days = std::move(days)] { return getPageEvents(days); });
}

void CalendarEventQuery::prefetchPage(const std::vector<Day>& days, int limit) {
    if (days.empty() || limit <= 0)
        return;
    PagePrefetch& prefetch = pagePrefetch();
    prefetch = PagePrefetch{
        days, limit, QThread::currentThread(), AppDatabase::instance().serial(), ChangeHub::instance().generation(),
        {},   {}};
    const auto read = [layout = PageLayout(days), limit](PagePart part) -> std::optional<PageRows> {
        try {
            return readCutPart(part, layout, limit, false);
        } catch (const std::exception&) {
            // The page then reads the part itself, and shows the error it meets.
            return std::nullopt;
        }
    };
    // The tasks take longest; the cards and the few checklist items are read beside them, one after the
    // other on a second worker: a third would only open one more connection, whose reading of the schema
    // costs as much as the items.
    prefetch.rows[std::size_t(PagePart::tasks)] = WorkerPools::run([read] { return read(PagePart::tasks); });
    prefetch.rows[std::size_t(PagePart::cards)] = WorkerPools::run([read] { return read(PagePart::cards); });
    prefetch.rows[std::size_t(PagePart::items)] = prefetch.rows[std::size_t(PagePart::cards)].then(
        [read](const std::optional<PageRows>&) { return read(PagePart::items); });
}

LiveQueryPtr<CalendarPage> CalendarEventQuery::watchPage(std::vector<Day> days, int limit) {
    auto live = std::make_shared<LivePage>(days, limit);
    if (!live->layout.isEmpty()) {
        for (const PagePart part : kPageParts) {
            // The part's query lives in the page it reads for, so a plain pointer to the page is enough.
            const LivePage* page = live.get();
            live->parts.push_back(makeLiveQuery<PageRows>(partTables(part), [part, page] { return page->read(part); }));
            live->parts.back()->listen([](const PageRows&) {});
        }
    }
    // Made after its parts, so on a change it runs after them (the hub calls its listeners in the order
    // they connected) and puts the page together once, however many parts re-ran.
    return makeLiveQuery<CalendarPage>(tables(), [live]() -> CalendarPage {
        if (live->layout.isEmpty())
            return {};
        std::vector<const PageRows*> parts;
        for (const auto& part : live->parts) {
            if (part->hasError())
                throw std::runtime_error(part->error().toStdString());
            parts.push_back(&*part->value());
        }
        return live->combine(parts);
    });
}

} // namespace orbit
