#include "core/calendar/CalendarEventQuery.h"

#include "core/db/AppDatabase.h"

#include <algorithm>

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

} // namespace

// The page statement reads the same rows as the per-day statement over the page's whole range, with
// the pending and done plan-task branches merged into one pass over the tasks. Columns come in the
// order readEvent expects; a seventh carries the plan's title for a task without a text.
std::string CalendarEventQuery::pageSql(qint64 from, qint64 to) {
    const std::string f = std::to_string(from);
    const std::string t = std::to_string(to);
    return "SELECT 1, CASE WHEN ScheduleId = 0 THEN 1 ELSE 0 END, Id, Comment, DateTime, LastModified,"
           " CASE WHEN Comment = '' THEN (SELECT Title FROM Plans WHERE Id = PlanId) END FROM PlanTasks"
           " WHERE DateTime >= " +
           f + " AND DateTime <= " + t +
           " AND EXISTS(SELECT 1 FROM Plans WHERE Id = PlanId)"
           " UNION ALL SELECT 2, 0, Id, Name, RemindTime, LastModified, NULL FROM KbCards"
           " WHERE RemindTime >= " +
           f + " AND RemindTime <= " + t +
           " AND Status = 0"
           " UNION ALL SELECT 3, 0, Id, Name, RemindTime, LastModified, NULL FROM KbChecklistItems"
           " WHERE RemindTime >= " +
           f + " AND RemindTime <= " + t +
           " AND Status = 1 AND KanbanId <> 0"
           " AND EXISTS(SELECT 1 FROM KbKanbans WHERE Id = KanbanId AND TemplateType = 0)"
           " UNION ALL SELECT 2, 1, Id, Name, RemindTime, LastModified, NULL FROM KbCards WHERE Status = 1"
           " AND ((RemindTime <> 0 AND RemindTime >= " +
           f + " AND RemindTime <= " + t +
           ")"
           " OR (LastModified >= " +
           f + " AND LastModified <= " + t + "))";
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

CalendarPage CalendarEventQuery::getPage(const std::vector<Day>& days) {
    CalendarPage result;
    std::vector<std::vector<CalendarEvent>>& page = result.days;
    page.resize(days.size());
    if (days.empty())
        return result;
    // Each cell's range exactly as the per-day query gets it: [date, end] of its local day. Looking a
    // time up among these bounds avoids a time-zone conversion per row.
    std::vector<qint64> starts, ends;
    starts.reserve(days.size());
    ends.reserve(days.size());
    for (const Day& d : days) {
        starts.push_back(d.date().toMSecsSinceEpoch());
        ends.push_back(d.end().toMSecsSinceEpoch());
    }
    const qint64 from = starts.front();
    const qint64 to = ends.back();
    const auto cellOf = [&](qint64 ms) -> qint64 {
        const auto it = std::upper_bound(starts.begin(), starts.end(), ms);
        if (it == starts.begin())
            return -1;
        const auto index = std::size_t(it - starts.begin() - 1);
        return ms <= ends[index] ? qint64(index) : -1;
    };

    auto stmt = AppDatabase::instance().connection().prepare(pageSql(from, to));
    while (stmt->executeStep()) {
        const CalendarEvent e = readEvent(*stmt);
        if (e.type == 1 && e.name.isEmpty() && !stmt->getColumn(6).isNull())
            result.planTitles[e.id] = QString::fromUtf8(stmt->getColumn(6).getText());
        const qint64 byTime = e.remindTime != 0 || e.type != 2 || e.status != 1 ? cellOf(e.remindTime) : -1;
        if (byTime >= 0 && byTime < qint64(page.size()))
            page[std::size_t(byTime)].push_back(e);
        if (e.type == 2 && e.status == 1) {
            // A done card is also listed on the day of its last change.
            const qint64 byChange = cellOf(e.lastModified);
            if (byChange >= 0 && byChange < qint64(page.size()) && byChange != byTime)
                page[std::size_t(byChange)].push_back(e);
        }
    }
    // The per-day order: pending before done, then by time; equal keys keep the branch order.
    const auto branch = [](const CalendarEvent& e) { return e.status == 0 ? e.type : 3 + e.type; };
    for (auto& events : page)
        std::stable_sort(events.begin(), events.end(), [&](const CalendarEvent& a, const CalendarEvent& b) {
            if (a.status != b.status)
                return a.status < b.status;
            if (a.remindTime != b.remindTime)
                return a.remindTime < b.remindTime;
            return branch(a) < branch(b);
        });
    return result;
}

LiveQueryPtr<std::vector<std::vector<CalendarEvent>>> CalendarEventQuery::watchPageEvents(std::vector<Day> days) {
    return makeLiveQuery<std::vector<std::vector<CalendarEvent>>>(
        tables(), [days = std::move(days)] { return getPageEvents(days); });
}

LiveQueryPtr<CalendarPage> CalendarEventQuery::watchPage(std::vector<Day> days) {
    return makeLiveQuery<CalendarPage>(tables(), [days = std::move(days)] { return getPage(days); });
}

} // namespace orbit
