/*
 * Turns dated plan tasks, cards and checklist items into iCalendar to-dos and streams them into
 * one file. For each table a paging query hands its rows to a lambda, which builds a component,
 * adds status and alarm, and writes it out before the next row is read. All reads share one
 * transaction on a separate read-only connection, so the progress total and the pages describe the
 * same data. Failures travel as exceptions to a single handler, and the target file is replaced
 * only by the final commit.
 */
#include "core/backup/IcsExport.h"

#include "core/backup/BackupStore.h"
#include "core/base/Clock.h"
#include "core/base/Log.h"
#include "core/base/Version.h"
#include "core/db/AppDatabase.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <libical/ical.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

namespace orbit {

namespace {

// Both the LIMIT of the paging queries and the row count by which pages() recognises the last
// page; the two must stay equal, or paging would stop early or never end.
constexpr int kPage = 1000;

// Freeing a component also frees the properties and subcomponents added to it, so only the
// outermost one needs an owner.
struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Negative times need the extra 999 because integer division truncates toward zero: -1500 ms gives
// -(2499 / 1000) = -2 s, while 1999 ms gives 1 s.
icaltimetype utc(qint64 ms) {
    // Whole seconds, rounded down like the clock: iCalendar has no finer unit.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return icaltime_from_timet_with_zone(time_t(seconds), 0, icaltimezone_get_utc_timezone());
}

// The kind keeps equal ids from different tables apart: card 42 becomes "card-42@orbit". A
// checklist item's link to its card is built here too, so both must pass the same kind.
std::string uid(const char* kind, qint64 id) {
    return std::string(kind) + "-" + std::to_string(id) + "@orbit";
}

// Strings from SQLite go to libical as they are: it escapes commas, semicolons and newlines itself.
Component todo(const std::string& uidText, const std::string& summary, qint64 stamp) {
    Component c(icalcomponent_new_vtodo());
    icalcomponent_add_property(c.get(), icalproperty_new_uid(uidText.c_str()));
    icalcomponent_add_property(c.get(), icalproperty_new_dtstamp(utc(stamp)));
    icalcomponent_add_property(c.get(), icalproperty_new_summary(summary.c_str()));
    return c;
}

// A done item without a known done date (0) gets the completed status but no COMPLETED time.
void setDone(icalcomponent* c, bool done, qint64 doneDate) {
    icalcomponent_add_property(c, icalproperty_new_status(done ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    if (done && doneDate > 0)
        icalcomponent_add_property(c, icalproperty_new_completed(utc(doneDate)));
}

// The alarm is a raw pointer because adding it to `c` at the end hands over its ownership.
void addAlarm(icalcomponent* c, qint64 remindTime, const std::string& summary) {
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icaltriggertype trigger{};
    trigger.time = utc(remindTime);
    // A trigger is either an absolute time or an offset; the null duration leaves the time as the
    // one that counts.
    trigger.duration = icaldurationtype_null_duration();
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_property(alarm, icalproperty_new_description(summary.c_str()));
    icalcomponent_add_component(c, alarm);
}

// Turns a short write into an exception, so the row lambdas need no error checks. It only refers
// to the file, which must outlive it.
class Output {
public:
    explicit Output(QSaveFile& file) : file_(file) {}
    void write(const char* text, qint64 size) {
        if (file_.write(text, size) != size)
            throw std::runtime_error(file_.errorString().toStdString());
    }
    void write(const std::string& text) { write(text.data(), qint64(text.size())); }
    void write(const Component& c) {
        char* text = icalcomponent_as_ical_string_r(c.get());
        if (!text)
            throw std::runtime_error("libical could not write a component");
        // The _r variant returns a buffer the caller must free; the guard does so even when
        // write() throws.
        std::unique_ptr<char, decltype(&std::free)> owned(text, &std::free);
        write(text, qint64(std::strlen(text)));
    }

private:
    QSaveFile& file_;
};

// Runs `sql` (with "Id > ?" and "LIMIT" already in it) page by page by id, handing every row on.
template <class Row> void pages(SQLite::Database& db, const std::string& sql, Row&& row) {
    // Starting at the smallest value lets negative ids through as well.
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
        // Each page resumes after the last id seen instead of using OFFSET, so late pages cost no
        // more than early ones. This needs the id in column 0 and ascending order.
        SQLite::Statement stmt(db, sql);
        stmt.bind(1, static_cast<int64_t>(after));
        int rows = 0;
        while (stmt.executeStep()) {
            after = stmt.getColumn(0).getInt64();
            row(stmt);
            ++rows;
        }
        // A short page is the last one. With exactly 2000 rows, the third query returns none and
        // ends the loop.
        if (rows < kPage)
            return;
    }
}

} // namespace

IcsExport::Result IcsExport::exportIcs(const QString& path, const Progress& progress) {
    Result result;
    try {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error(file.errorString().toStdString());
        // Waits up to 5000 ms for a lock held by another connection before failing.
        SQLite::Database db(AppDatabase::instance().path().toStdString(), SQLite::OPEN_READONLY, 5000);
        db.exec("BEGIN");
        const std::string limit = " ORDER BY Id LIMIT " + std::to_string(kPage);
        // The left join keeps a task whose plan row is missing, as does the count below, which
        // looks at PlanTasks alone.
        const std::string taskSql = "SELECT t.Id, t.DateTime, t.ScheduleId, t.Comment, p.Title, t.LastModified "
                                    "FROM PlanTasks t LEFT JOIN Plans p ON p.Id = t.PlanId "
                                    "WHERE t.Id > ? AND t.DateTime <> 0 ORDER BY t.Id LIMIT " +
                                    std::to_string(kPage);
        // The parentheses matter: AND binds tighter than OR, so without them "Id > ?" would
        // restrict only the last condition and the same cards would come back on every page.
        const std::string cardWhere = " WHERE (StartDate <> 0 OR EndDate <> 0 OR RemindTime <> 0)";
        const std::string cardSql = "SELECT Id, Name, Description, Status, StartDate, EndDate, RemindTime, DoneDate, "
                                    "LastModified FROM KbCards" +
                                    cardWhere + " AND Id > ?" + limit;
        const std::string itemSql = "SELECT Id, Name, Status, RemindTime, DoneDate, CardId, LastModified "
                                    "FROM KbChecklistItems WHERE RemindTime <> 0 AND Id > ?" +
                                    limit;
        const qint64 total = db.execAndGet("SELECT COUNT(*) FROM PlanTasks WHERE DateTime <> 0").getInt64() +
                             db.execAndGet("SELECT COUNT(*) FROM KbCards" + cardWhere).getInt64() +
                             db.execAndGet("SELECT COUNT(*) FROM KbChecklistItems WHERE RemindTime <> 0").getInt64();
        qint64 done = 0;
        auto advance = [&] {
            ++done;
            // Reports once per 1000 items: 2500 items give 0.4 and 0.8, and the closing 1.0 comes
            // after the commit.
            if (progress && total > 0 && done % kPage == 0)
                progress(double(done) / double(total));
        };
        // Taken once, so every component of an export carries the same DTSTAMP.
        const qint64 stamp = Clock::now();

        Output out(file);
        // The calendar's opening and closing lines are written by hand, with the CRLF line ends
        // iCalendar requires, so that no enclosing component has to hold all items in memory.
        out.write(std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orbit//Orbit ") + version::kVersion +
                  "//EN\r\nCALSCALE:GREGORIAN\r\n");
        pages(db, taskSql, [&](SQLite::Statement& row) {
            const std::string title = row.getColumn(4).getString();
            Component c = todo(uid("plantask", row.getColumn(0).getInt64()), title, stamp);
            const qint64 when = row.getColumn(1).getInt64();
            icalcomponent_add_property(c.get(), icalproperty_new_due(utc(when)));
            const std::string comment = row.getColumn(3).getString();
            if (!comment.empty())
                icalcomponent_add_property(c.get(), icalproperty_new_description(comment.c_str()));
            const bool isDone = row.getColumn(2).getInt64() == 0;
            // No done date is read for plan tasks, hence the 0.
            setDone(c.get(), isDone, 0);
            // An open task's alarm goes off at its due time.
            if (!isDone)
                addAlarm(c.get(), when, title);
            out.write(c);
            advance();
        });
        pages(db, cardSql, [&](SQLite::Statement& row) {
            const std::string name = row.getColumn(1).getString();
            Component c = todo(uid("card", row.getColumn(0).getInt64()), name, stamp);
            const std::string description = row.getColumn(2).getString();
            if (!description.empty())
                icalcomponent_add_property(c.get(), icalproperty_new_description(description.c_str()));
            const qint64 start = row.getColumn(4).getInt64();
            const qint64 end = row.getColumn(5).getInt64();
            // Zero means no date, so a card selected for its reminder alone gets neither DTSTART
            // nor DUE.
            if (start != 0)
                icalcomponent_add_property(c.get(), icalproperty_new_dtstart(utc(start)));
            if (end != 0)
                icalcomponent_add_property(c.get(), icalproperty_new_due(utc(end)));
            // Cards use 1 for done, unlike the other two kinds, where 0 means done.
            const bool isDone = row.getColumn(3).getInt64() == 1;
            setDone(c.get(), isDone, row.getColumn(7).getInt64());
            const qint64 remind = row.getColumn(6).getInt64();
            if (remind != 0 && !isDone)
                addAlarm(c.get(), remind, name);
            out.write(c);
            advance();
        });
        pages(db, itemSql, [&](SQLite::Statement& row) {
            const std::string name = row.getColumn(1).getString();
            Component c = todo(uid("checklistitem", row.getColumn(0).getInt64()), name, stamp);
            const qint64 remind = row.getColumn(3).getInt64();
            icalcomponent_add_property(c.get(), icalproperty_new_due(utc(remind)));
            icalcomponent_add_property(c.get(),
                                       icalproperty_new_relatedto(uid("card", row.getColumn(5).getInt64()).c_str()));
            // A checklist item's status runs the other way: 0 is done.
            const bool isDone = row.getColumn(2).getInt64() == 0;
            setDone(c.get(), isDone, row.getColumn(4).getInt64());
            if (!isDone)
                addAlarm(c.get(), remind, name);
            out.write(c);
            advance();
        });
        out.write(std::string("END:VCALENDAR\r\n"));
        db.exec("COMMIT");
        // Puts the finished file in place of the old one; success is recorded only after this.
        if (!file.commit())
            throw std::runtime_error(file.errorString().toStdString());
        result.items = done;
        result.ok = true;
        if (progress)
            progress(1.0);
        Log::i(BackupStore::kLogTag, QStringLiteral("exportIcs() - %1 items").arg(done));
    } catch (const std::exception& e) {
        // By now the QSaveFile is destroyed; if it was not committed, its temporary data is
        // discarded and an existing file at `path` keeps its content.
        Log::e(BackupStore::kLogTag, QStringLiteral("exportIcs() - failed with ") + QString::fromUtf8(e.what()));
        result.error =
            QCoreApplication::translate("IcsExport", "The export failed: %1").arg(QString::fromUtf8(e.what()));
    }
    return result;
}

} // namespace orbit
