/*
 * Checks how calendar events are read from tasks, cards and checklist items: for one day, for a
 * whole page of days, and as a live page that follows writes. Rows are put in with plain SQL and
 * the per-day query serves as the yardstick, after its own results and its text have been checked
 * against fixed values. A page must equal the per-day lists in page order, or their first events
 * when a limit is set. Live queries report to a listener, once on listen() and again after
 * ChangeHub::deliverNow() followed by processEvents(), in that order.
 */
#include "core/calendar/CalendarEventQuery.h"
#include "core/calendar/CalendarModel.h"
#include "core/db/AppDatabase.h"
#include "core/db/ChangeHub.h"
#include "core/db/Transaction.h"
#include "core/i18n/LocaleFormat.h"
#include "core/sync/WorkerPools.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <tuple>

using namespace orbit;

namespace {

// Gives epoch milliseconds for a local time. Seconds and milliseconds are there for the edges of a
// day, such as 23:59:59.999.
qint64 at(int y, int m, int d, int h, int min, int s = 0, int msec = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s, msec)).toMSecsSinceEpoch();
}

// Supplies a database of its own to each test, with short helpers that insert rows directly and so
// can also make states with missing parents.
class CalendarEventTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so `home` has to stand above `db`:
    // the database is fetched once the test's folder is set up.
    test::TestHome home;
    AppDatabase& db = AppDatabase::instance();

    void sql(const std::string& s) { db.connection().exec(s); }
    // A schedule id of 0 marks a task as done; any other value, -1 included, leaves it pending.
    // The text is 't' followed by the id, so a wrong row shows in a failure message.
    void task(qint64 id, qint64 planId, qint64 dateTime, qint64 scheduleId, qint64 lastModified = 1) {
        sql("INSERT INTO PlanTasks (Id, PlanId, DateTime, Comment, ScheduleId, LastModified) VALUES (" +
            std::to_string(id) + ", " + std::to_string(planId) + ", " + std::to_string(dateTime) + ", 't" +
            std::to_string(id) + "', " + std::to_string(scheduleId) + ", " + std::to_string(lastModified) + ")");
    }
    // Kanban 999 is not inserted by the tests, which shows that a card is listed whatever its
    // kanban is. Status 0 is pending and 1 is done.
    void card(qint64 id, int status, qint64 remindTime, qint64 lastModified) {
        sql("INSERT INTO KbCards (Id, KanbanId, Name, Status, RemindTime, LastModified) VALUES (" + std::to_string(id) +
            ", 999, 'c" + std::to_string(id) + "', " + std::to_string(status) + ", " + std::to_string(remindTime) +
            ", " + std::to_string(lastModified) + ")");
    }
    // Status runs the other way round from cards: 1 is an open item and 0 is one ticked off.
    void item(qint64 id, qint64 kanbanId, int status, qint64 remindTime) {
        sql("INSERT INTO KbChecklistItems (Id, KanbanId, Name, Status, RemindTime, LastModified) VALUES (" +
            std::to_string(id) + ", " + std::to_string(kanbanId) + ", 'i" + std::to_string(id) + "', " +
            std::to_string(status) + ", " + std::to_string(remindTime) + ", 1)");
    }
    // A day's events in the page's order. The per-day statement orders by status and time only, so
    // events with equal keys may come in any order there; the page settles them by kind, then id.
    static std::vector<CalendarEvent> inPageOrder(std::vector<CalendarEvent> events) {
        // Kind and id settle equal times, so no two different events of a day compare as equal and
        // std::sort gives one fixed order although it is not stable.
        std::sort(events.begin(), events.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
            return std::tuple(a.status, a.remindTime, a.type, a.id) < std::tuple(b.status, b.remindTime, b.type, b.id);
        });
        return events;
    }
    // Packs status and kind into one number for short expectations: a done card is 1 × 10 + 2 =
    // 12, a pending item is 0 × 10 + 3 = 3.
    static std::vector<std::pair<int, qint64>> keys(const std::vector<CalendarEvent>& events) {
        std::vector<std::pair<int, qint64>> out;
        for (const auto& e : events)
            out.push_back({e.status * 10 + e.type, e.id});
        return out;
    }
};

} // namespace

TEST_F(CalendarEventTest, dayQuerySelectsTheFiveKindsInOrder) {
    sql("INSERT INTO Plans (Id, Title) VALUES (1, 'p')");
    sql("INSERT INTO KbKanbans (Id, TemplateType) VALUES (5, 0), (6, 1)");
    const Day day{2024, 3, 15};
    task(101, 1, at(2024, 3, 15, 23, 59, 59, 999), 7);          // last millisecond belongs to the day
    task(102, 1, at(2024, 3, 16, 0, 0), 7);                     // next day
    task(103, 1, at(2024, 3, 15, 8, 0), 0);                     // done
    task(104, 2, at(2024, 3, 15, 9, 0), 7);                     // plan deleted
    task(105, 1, at(2024, 3, 15, 0, 0), -1);                    // first millisecond, never scheduled
    card(201, 0, at(2024, 3, 15, 10, 0), 1);                    // pending card, any kanban
    card(202, 1, 0, at(2024, 3, 15, 12, 0));                    // done card listed by its change
    card(203, 1, at(2024, 3, 15, 7, 0), at(2024, 3, 20, 0, 0)); // done card listed by its reminder
    card(204, 1, at(2024, 3, 10, 7, 0), at(2024, 3, 11, 0, 0)); // neither on this day
    item(301, 5, 1, at(2024, 3, 15, 11, 0));                    // open item on a board
    item(302, 6, 1, at(2024, 3, 15, 11, 0));                    // template kanban
    item(303, 5, 0, at(2024, 3, 15, 11, 0));                    // ticked off
    item(304, 0, 1, at(2024, 3, 15, 11, 0));                    // no kanban
    item(305, 7, 1, at(2024, 3, 15, 11, 0));                    // kanban gone

    // The end passed here is the last millisecond of the day, not the start of the next: the
    // statement compares with <=, so task 101 is in and task 102 is out.
    const auto events = CalendarEventQuery::getEvents(day.date().toMSecsSinceEpoch(), day.end().toMSecsSinceEpoch());
    // Pending in time order, then done in time order (202 has no time: it sorts first).
    EXPECT_EQ(keys(events), (std::vector<std::pair<int, qint64>>{
                                {1, 105}, {2, 201}, {3, 301}, {1, 101}, {12, 202}, {12, 203}, {11, 103}}));
    ASSERT_EQ(events.size(), 7u);
    // Card 202 has the reminder time 0, which stands for no time and is shown as dashes instead of
    // an hour in 1970.
    EXPECT_EQ(events[4].remindTimeString(), "--:--");
    EXPECT_TRUE(events[4].isDone());
    EXPECT_EQ(events[0].name, "t105");
    EXPECT_EQ(events[0].toString(),
              QStringLiteral("type = 1, status = 0, id = 105, remindTime = %1, name = t105, lastModified = 1")
                  .arg(at(2024, 3, 15, 0, 0)));
}

TEST_F(CalendarEventTest, timeOfDayFollowsTheLocale) {
    CalendarEvent e;
    e.remindTime = at(2024, 3, 15, 21, 5);
    // The default locale is shared by the whole process, so it is put back at the end. The checks
    // in between are EXPECTs, which let the test reach that line even when one fails.
    const QString previous = LocaleFormat::defaultLocale();
    LocaleFormat::setDefaultLocale("de_DE");
    EXPECT_EQ(e.remindTimeString(), "21:05");
    LocaleFormat::setDefaultLocale("en");
    // Start and end are checked separately because the kind of space between the time and "PM"
    // depends on the locale data.
    EXPECT_TRUE(e.remindTimeString().startsWith("9:05")) << e.remindTimeString().toStdString();
    EXPECT_TRUE(e.remindTimeString().endsWith("PM"));
    LocaleFormat::setDefaultLocale(previous);
}

TEST_F(CalendarEventTest, pageQueryYieldsExactlyThePerDayLists) {
    // March 2024 has the spring change on the 31st; the page runs 26 Feb to 31 Mar.
    sql("INSERT INTO Plans (Id, Title) VALUES (1, 'p'), (2, 'q')");
    sql("INSERT INTO KbKanbans (Id, TemplateType) VALUES (5, 0), (6, 1)");
    // The rows are spread from 20 February to 5 April, wider than the page, so some fall outside
    // it and must be left out.
    const qint64 from = at(2024, 2, 20, 0, 0);
    const qint64 span = at(2024, 4, 6, 0, 0) - from;
    // A fixed seed repeats the data from run to run. The order in which call arguments are
    // evaluated is left to the compiler, though, so the checks compare two queries and do not
    // expect particular rows.
    QRandomGenerator random(42);
    const auto when = [&] { return from + qint64(random.generateDouble() * double(span)); };
    Transaction transaction;
    for (int i = 0; i < 400; ++i) {
        // Plan ids run from 1 to 3 but plan 3 does not exist, so its tasks must not appear. About
        // a third of the tasks are done.
        task(1000 + i, 1 + random.bounded(3), when(), random.bounded(3) == 0 ? 0 : 5);
        const int status = random.bounded(2);
        // About a quarter of the cards have no reminder time; the done ones among them can be
        // listed only by their change time.
        card(2000 + i, status, random.bounded(4) == 0 ? 0 : when(), when());
        // Kanban ids run from 4 to 7: 5 is a board, 6 is a template, 4 and 7 do not exist, so just
        // the open items on 5 may appear.
        item(3000 + i, 4 + random.bounded(4), random.bounded(2), when());
    }
    // The edges of the page and of its days.
    task(1, 1, at(2024, 2, 26, 0, 0), 5);
    task(2, 1, at(2024, 3, 31, 23, 59, 59, 999), 0);
    task(3, 1, at(2024, 2, 25, 23, 59, 59, 999), 5);
    card(4, 1, at(2024, 3, 31, 3, 0), at(2024, 3, 5, 12, 0)); // reminder day and change day
    card(5, 1, at(2024, 3, 5, 3, 0), at(2024, 3, 5, 12, 0));  // both on one day: listed once
    transaction.commit();

    // The handle keeps the model alive while `model` and `days` refer into it.
    const CalendarModel::Handle handle = CalendarModel::fresh();
    CalendarModel& model = *handle;
    // The month has to be chosen before the day list is read: the list then covers the whole weeks
    // around March.
    model.setSelectedMonth({2024, 3});
    const auto& days = model.dayList();
    const auto page = CalendarEventQuery::getPageEvents(days);
    ASSERT_EQ(page.size(), days.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const auto single =
            CalendarEventQuery::getEvents(days[i].date().toMSecsSinceEpoch(), days[i].end().toMSecsSinceEpoch());
        EXPECT_EQ(page[i], inPageOrder(single)) << days[i].toDate().toString(Qt::ISODate).toStdString();
        total += single.size();
    }
    // Guards against an empty success: if both queries returned nothing, all the comparisons above
    // would hold.
    EXPECT_GT(total, 500u);
}

TEST_F(CalendarEventTest, livePageQueryRunsOncePerChange) {
    sql("INSERT INTO Plans (Id, Title) VALUES (1, 'p')");
    std::vector<Day> days;
    for (int i = 0; i < 42; ++i)
        days.push_back(Day::fromDate(QDate(2024, 8, 26).addDays(i)));
    auto query = CalendarEventQuery::watchPageEvents(days);
    std::vector<std::size_t> firstDaySizes;
    // listen() reports the current state at once, which is the 0 at the front of the expected
    // sizes.
    query->listen(
        [&](const std::vector<std::vector<CalendarEvent>>& page) { firstDaySizes.push_back(page[0].size()); });
    task(1, 1, at(2024, 8, 26, 9, 0), 5);
    task(2, 1, at(2024, 8, 26, 10, 0), 5);
    // deliverNow() hands the collected changes to the queries, and processEvents() lets the event
    // loop work off what they posted. Both are needed before the listener's results are checked.
    ChangeHub::instance().deliverNow();
    QCoreApplication::processEvents();
    // One run for listen() and one for the two inserts together, so the sizes go from 0 straight
    // to 2.
    EXPECT_EQ(query->runCount(), 2);
    EXPECT_EQ(firstDaySizes, (std::vector<std::size_t>{0, 2}));
    sql("UPDATE KbChecklistItems SET Name = 'x'"); // a table the query reads, even without rows
    sql("INSERT INTO KbLabels (Id) VALUES (1)");   // a table it does not read
    ChangeHub::instance().deliverNow();
    QCoreApplication::processEvents();
    // The update touches no row, so it may or may not cause a run; the label insert must not add
    // one. Hence at most 3.
    EXPECT_LE(query->runCount(), 3);
}

// Compares the text letter by letter, spaces included, and needs no database. The done cards are
// read by one SELECT with an OR, so a card whose reminder and change both fall in the range comes
// out once. 111 and 222 make the places of the two bounds easy to find.
TEST(CalendarEventSql, dayStatementTextIsTheFiveBranchUnion) {
    const std::string expected =
        " SELECT 1 as e_type, 0 as e_status,   Id as e_id, Comment as e_name, DateTime as e_remind_time, LastModified "
        "as e_last_modified FROM PlanTasks  WHERE DateTime >= 111 AND DateTime <= 222 AND ScheduleId <> 0     AND "
        "EXISTS(SELECT 1 FROM Plans WHERE Id = PlanId) UNION ALL  SELECT 2 as e_type, 0 as e_status,     Id as e_id, "
        "Name as e_name, RemindTime as e_remind_time, LastModified as e_last_modified FROM KbCards  WHERE RemindTime "
        ">= 111 AND RemindTime <= 222 AND Status = 0  UNION ALL  SELECT 3 as e_type, 0 as e_status,     Id as e_id, "
        "Name as e_name, RemindTime as e_remind_time, LastModified as e_last_modified FROM KbChecklistItems   WHERE "
        "RemindTime >= 111 AND RemindTime <= 222 AND Status = 1     AND KanbanId <> 0     AND EXISTS(SELECT 1 FROM "
        "KbKanbans WHERE Id = KanbanId AND TemplateType = 0)  UNION ALL  SELECT 1 as e_type, 1 as e_status,     Id as "
        "e_id, comment as e_name, DateTime as e_remind_time, LastModified as e_last_modified FROM PlanTasks   WHERE "
        "DateTime >= 111 AND DateTime <= 222 AND ScheduleId = 0     AND EXISTS(SELECT * FROM Plans WHERE Id = "
        "PlanId) UNION ALL  SELECT 2 as e_type, 1 as e_status,     Id as e_id, Name as e_name, RemindTime as "
        "e_remind_time, LastModified as e_last_modified FROM KbCards   WHERE Status = 1     AND (        (RemindTime "
        "<> 0 AND RemindTime >= 111 AND RemindTime <= 222)        OR (LastModified >= 111 AND LastModified <= 222)  "
        "   )  ORDER BY e_status ASC, e_remind_time ASC ";
    EXPECT_EQ(CalendarEventQuery::eventsSql(111, 222), expected);
}

TEST_F(CalendarEventTest, unnamedTasksShowTheirPlansTitleAndFollowARename) {
    sql("INSERT INTO Plans (Id, Title) VALUES (1, 'Reading'), (2, 'Gym')");
    // Tasks 11 and 13 have an empty text and borrow their plan's title, while 12 has its own. Task
    // 13 has schedule id 0 and is done.
    sql("INSERT INTO PlanTasks (Id, PlanId, DateTime, Comment, ScheduleId) VALUES (11, 1, " +
        std::to_string(at(2024, 8, 27, 9, 0)) + ", '', 5), (12, 2, " + std::to_string(at(2024, 8, 27, 10, 0)) +
        ", 'Legs', 5), (13, 2, " + std::to_string(at(2024, 8, 28, 10, 0)) + ", '', 0)");
    std::vector<Day> days;
    for (int i = 0; i < 7; ++i)
        days.push_back(Day::fromDate(QDate(2024, 8, 26).addDays(i)));
    auto query = CalendarEventQuery::watchPage(days);
    std::vector<CalendarPage> pages;
    query->listen([&](const CalendarPage& page) { pages.push_back(page); });
    ASSERT_EQ(pages.size(), 1u);
    // This reference is good until the next page arrives: push_back may move the vector's
    // elements, so the check after the rename goes through pages[1].
    const CalendarPage& page = pages[0];
    // Day 0 is 26 August, so index 1 is the 27th with tasks 11 and 12, and index 2 is the 28th
    // with task 13.
    ASSERT_EQ(page.days[1].size(), 2u);
    EXPECT_EQ(page.displayName(page.days[1][0]), "Reading");
    EXPECT_EQ(page.displayName(page.days[1][1]), "Legs"); // a task with a text keeps it
    ASSERT_EQ(page.days[2].size(), 1u);
    EXPECT_EQ(page.displayName(page.days[2][0]), "Gym"); // done tasks too
    // Titles are held just for tasks without a text, so the named task 12 has no entry.
    EXPECT_EQ(page.planTitles.count(12), 0u);
    // The per-day lists are unchanged by the titles.
    for (std::size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ(page.days[i],
                  CalendarEventQuery::getEvents(days[i].date().toMSecsSinceEpoch(), days[i].end().toMSecsSinceEpoch()));

    // No task row changes here, so a new page arrives only because the live query also watches the
    // plans.
    sql("UPDATE Plans SET Title = 'Books' WHERE Id = 1");
    ChangeHub::instance().deliverNow();
    QCoreApplication::processEvents();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].displayName(pages[1].days[1][0]), "Books");
}

TEST_F(CalendarEventTest, livePageFollowsWritesToEachPart) {
    sql("INSERT INTO Plans (Id, Title) VALUES (1, 'p')");
    sql("INSERT INTO KbKanbans (Id, TemplateType) VALUES (5, 0)");
    std::vector<Day> days;
    for (int i = 0; i < 42; ++i)
        days.push_back(Day::fromDate(QDate(2024, 8, 26).addDays(i)));
    auto query = CalendarEventQuery::watchPage(days);
    std::vector<CalendarPage> pages;
    query->listen([&](const CalendarPage& page) { pages.push_back(page); });
    // Compares the latest page with lists read afresh from the database. It looks at pages.back()
    // when it is called, so one lambda serves all the steps.
    const auto matchesPerDay = [&] {
        for (std::size_t i = 0; i < days.size(); ++i) {
            if (pages.back().days[i] != inPageOrder(CalendarEventQuery::getEvents(days[i].date().toMSecsSinceEpoch(),
                                                                                  days[i].end().toMSecsSinceEpoch())))
                return false;
        }
        return true;
    };
    const auto deliver = [] {
        ChangeHub::instance().deliverNow();
        QCoreApplication::processEvents();
    };
    // One write to each part's tables, then one to two parts at once: the page follows each, once.
    const std::vector<std::pair<const char*, std::vector<std::string>>> steps{
        {"task",
         {"INSERT INTO PlanTasks (Id, PlanId, DateTime, Comment, ScheduleId) VALUES (1, 1, " +
          std::to_string(at(2024, 9, 3, 9, 0)) + ", 'x', 5)"}},
        {"card",
         {"INSERT INTO KbCards (Id, KanbanId, Name, Status, RemindTime) VALUES (2, 5, 'c', 0, " +
          std::to_string(at(2024, 9, 3, 8, 0)) + ")"}},
        {"item",
         {"INSERT INTO KbChecklistItems (Id, KanbanId, Name, Status, RemindTime) VALUES (3, 5, 'i', 1, " +
          std::to_string(at(2024, 9, 3, 7, 0)) + ")"}},
        {"kanban becomes a template", {"UPDATE KbKanbans SET TemplateType = 1 WHERE Id = 5"}},
        {"plan deleted and card done",
         {"DELETE FROM Plans WHERE Id = 1",
          "UPDATE KbCards SET Status = 1, LastModified = " + std::to_string(at(2024, 9, 20, 12, 0)) + " WHERE Id = 2"}},
    };
    // The 3rd gains the task, the card and the item, one by one. The kanban turned template takes
    // the item away, leaving 2. Deleting the plan removes the task, while the card, now done,
    // stays on its reminder day, leaving 1.
    const std::vector<std::size_t> sizesOnThe3rd{1, 2, 3, 2, 1};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::size_t before = pages.size();
        for (const std::string& statement : steps[i].second)
            sql(statement);
        deliver();
        // Exactly one page per step, also for the last one, whose two statements touch two
        // different parts before a single delivery.
        EXPECT_EQ(pages.size(), before + 1) << steps[i].first;
        // Index 8 is 3 September: counted from 26 August, index 6 is the 1st.
        EXPECT_EQ(pages.back().days[8].size(), sizesOnThe3rd[i]) << steps[i].first;
        EXPECT_TRUE(matchesPerDay()) << steps[i].first;
    }
    // The done card is on its reminder day and on the day it was done.
    EXPECT_EQ(pages.back().days[25].size(), 1u);
    // A write that changes nothing on the page delivers nothing.
    sql("UPDATE KbCards SET RemindTime = RemindTime");
    deliver();
    // One page came from listen() and one from each of the five steps, six in all; the write
    // without effect adds none.
    EXPECT_EQ(pages.size(), steps.size() + 1);
}

namespace {

// A local wall-clock time of the Berlin zone the tests run in; all zero stands for "no time" (0 ms).
struct LocalTime {
    int y = 0, m = 0, d = 0, h = 0, min = 0, s = 0, ms = 0;
    // The year decides: with y at 0 the result is 0 ms, whatever the other fields hold.
    qint64 toMs() const { return y == 0 ? 0 : at(y, m, d, h, min, s, ms); }
};

// One dated row: a task of plan 1 (kind 't'; done tasks are those never scheduled again), a task without
// a text ('u'), a card ('c') or an open checklist item on kanban 5 ('i').
struct CutRow {
    char kind;
    qint64 id;
    // 0 is pending and 1 is done. Rows of kind 'i' ignore it, since add() inserts them as open.
    int status;
    LocalTime time;
    // The time of the last change, read for cards only. Left out, it becomes 0 ms, which is on no
    // tested page.
    LocalTime changed = {};
};

struct CutCase {
    const char* name;
    int year;
    int month;
    // How many events a day of the page may hold; the day's count still covers all of them.
    int limit;
    std::vector<CutRow> rows;
};

// Lets a failure message show the case by its name; without it GoogleTest would print the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const CutCase& c) {
    return out << c.name;
}

} // namespace

// Adds rows of every kind from short descriptions and checks a page with a limit on events per day
// against the per-day query.
class CalendarCutPageTest : public CalendarEventTest {
protected:
    // The page of September 2024 (26 August to 6 October) with five pending tasks on the 12th.
    std::vector<Day> septemberWithFiveTasks() {
        std::vector<Day> days;
        for (int i = 0; i < 42; ++i)
            days.push_back(Day::fromDate(QDate(2024, 8, 26).addDays(i)));
        // Tasks 1 to 5 fall at 09:00, 10:00, 11:00, 12:00 and 13:00, so ids and times run in the
        // same order.
        for (int i = 1; i <= 5; ++i)
            task(i, 1, at(2024, 9, 12, 8 + i, 0), 5);
        return days;
    }
    // Plan 1 and kanban 5 are the parents that the rows from add() refer to; without them the
    // tasks and items would not be listed at all.
    void SetUp() override {
        sql("INSERT INTO Plans (Id, Title) VALUES (1, 'Reading')");
        sql("INSERT INTO KbKanbans (Id, TemplateType) VALUES (5, 0)");
    }
    void add(const CutRow& row) {
        const qint64 time = row.time.toMs();
        switch (row.kind) {
        case 't':
            task(row.id, 1, time, row.status == 1 ? 0 : 5);
            break;
        case 'u':
            task(row.id, 1, time, row.status == 1 ? 0 : 5);
            // The helper gives each task a text, so an unnamed task is inserted normally and its
            // text is emptied afterwards.
            sql("UPDATE PlanTasks SET Comment = '' WHERE Id = " + std::to_string(row.id));
            break;
        case 'c':
            card(row.id, row.status, time, row.changed.toMs());
            break;
        case 'i':
            item(row.id, 5, 1, time);
            break;
        }
    }
    // The cut page against the per-day statement: each day holds its first `limit` events in the page's
    // order, counts all of them, and names the plans of exactly the unnamed tasks it holds.
    static void expectCutPage(const CalendarPage& page, const std::vector<Day>& days, int limit) {
        // The sizes are checked first because the loop indexes both lists by day. A failure here
        // ends this helper and not the test that called it.
        ASSERT_EQ(page.days.size(), days.size());
        ASSERT_EQ(page.counts.size(), days.size());
        std::set<qint64> unnamed;
        for (std::size_t i = 0; i < days.size(); ++i) {
            std::vector<CalendarEvent> all = inPageOrder(
                CalendarEventQuery::getEvents(days[i].date().toMSecsSinceEpoch(), days[i].end().toMSecsSinceEpoch()));
            const std::string date = days[i].toDate().toString(Qt::ISODate).toStdString();
            // The count is compared before `all` is cut on the next line, as it must include the
            // events that are not held.
            EXPECT_EQ(page.counts[i], int(all.size())) << date;
            // The minimum matters on quiet days: resizing two events to a limit of 4 would add two
            // blank ones.
            all.resize(std::min(all.size(), std::size_t(limit)));
            EXPECT_EQ(page.days[i], all) << date;
            for (const CalendarEvent& e : page.days[i]) {
                // The names are gathered from the events the page holds, so an unnamed task cut
                // off by the limit must not bring a title along.
                if (e.type == 1 && e.name.isEmpty())
                    unnamed.insert(e.id);
            }
        }
        std::set<qint64> titled;
        SQLite::Statement planTitle(
            AppDatabase::instance().connection().database(),
            "SELECT p.Title FROM PlanTasks AS t JOIN Plans AS p ON p.Id = t.PlanId WHERE t.Id = ?");
        for (const auto& [id, title] : page.planTitles) {
            titled.insert(id);
            // qint64 is long long, while int64_t can be long; the cast picks one bind() overload
            // instead of leaving the call ambiguous.
            planTitle.bind(1, int64_t(id));
            ASSERT_TRUE(planTitle.executeStep()) << id;
            EXPECT_EQ(title, QString::fromUtf8(planTitle.getColumn(0).getText())) << id;
            // SQLite takes a new value only after the statement has been reset, so this must come
            // before the next round binds the next id.
            planTitle.reset();
        }
        // Comparing whole sets catches a missing title as well as one that is not needed.
        EXPECT_EQ(titled, unnamed);
    }
};

// Joins the fixture above with the case table, so that each CutCase runs as a test with its own
// database.
class CalendarCutPageCases : public CalendarCutPageTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CalendarCutPageCases, daysHoldTheirFirstEventsAndCountAll) {
    const CutCase& c = GetParam();
    {
        Transaction transaction;
        for (const CutRow& row : c.rows)
            add(row);
        transaction.commit();
    }
    const CalendarModel::Handle model = CalendarModel::fresh();
    model->setSelectedMonth({c.year, c.month});
    const std::vector<Day>& days = model->dayList();
    const CalendarPage page = CalendarEventQuery::getPage(days, c.limit);
    expectCutPage(page, days, c.limit);
    // The live page is the same page.
    auto live = CalendarEventQuery::watchPage(days, c.limit);
    std::optional<CalendarPage> delivered;
    live->listen([&](const CalendarPage& p) { delivered = p; });
    ASSERT_TRUE(delivered.has_value());
    EXPECT_EQ(*delivered, page);
}

// In busyDayPastTheLimit the 12th has 8 pending and 3 done events. With a limit of 4 it holds 8,
// 1, 3 and 4, counts 11, and names the plan of task 4 but not of task 5. In doneCardOnTwoDays the
// 20th holds pending task 4, then done card 3, whose time 0 sorts before the other done events,
// and counts 4. In equalTimes the first three are tasks 3 and 7, then card 1, out of 8.
INSTANTIATE_TEST_SUITE_P(
    Pages, CalendarCutPageCases,
    ::testing::Values(CutCase{"busyDayPastTheLimit",
                              2024,
                              9,
                              4,
                              {{'t', 1, 0, {2024, 9, 12, 8, 0}},
                               {'t', 2, 1, {2024, 9, 12, 8, 5}},
                               {'t', 3, 0, {2024, 9, 12, 8, 10}},
                               {'u', 4, 0, {2024, 9, 12, 8, 15}},
                               {'u', 5, 0, {2024, 9, 12, 20, 0}},
                               {'t', 6, 1, {2024, 9, 12, 6, 0}},
                               {'t', 7, 0, {2024, 9, 12, 19, 0}},
                               {'c', 8, 0, {2024, 9, 12, 7, 0}, {2024, 9, 1, 0, 0}},
                               {'c', 9, 1, {2024, 9, 12, 5, 0}, {2024, 9, 2, 0, 0}},
                               {'i', 10, 0, {2024, 9, 12, 9, 0}},
                               {'i', 11, 0, {2024, 9, 12, 23, 0}},
                               {'t', 12, 0, {2024, 9, 13, 8, 0}}}},
                      // Done events come after every pending one, however early they are.
                      CutCase{"doneCutBehindPending",
                              2024,
                              9,
                              3,
                              {{'t', 1, 1, {2024, 9, 12, 6, 0}},
                               {'c', 2, 1, {2024, 9, 12, 6, 30}, {2024, 9, 12, 7, 0}},
                               {'t', 3, 0, {2024, 9, 12, 22, 0}},
                               {'i', 4, 0, {2024, 9, 12, 22, 30}},
                               {'c', 5, 0, {2024, 9, 12, 23, 0}, {2024, 9, 1, 0, 0}}}},
                      // A done card on its reminder day and on the day of its change; one changed on its reminder day
                      // is listed once; one without a time only on its change day.
                      CutCase{"doneCardOnTwoDays",
                              2024,
                              9,
                              2,
                              {{'c', 1, 1, {2024, 9, 10, 9, 0}, {2024, 9, 20, 12, 0}},
                               {'c', 2, 1, {2024, 9, 5, 9, 0}, {2024, 9, 5, 12, 0}},
                               {'c', 3, 1, {}, {2024, 9, 20, 8, 0}},
                               {'t', 4, 0, {2024, 9, 20, 9, 0}},
                               {'t', 5, 1, {2024, 9, 20, 1, 0}},
                               {'c', 6, 1, {2024, 8, 1, 9, 0}, {2024, 9, 21, 12, 0}},
                               {'c', 7, 1, {2024, 9, 21, 9, 0}, {2024, 12, 1, 12, 0}}}},
                      // October 2024 ends summer time on the 27th (a 25-hour day), with its first and last millisecond.
                      CutCase{"dayTheClocksGoBack",
                              2024,
                              10,
                              2,
                              {{'t', 1, 0, {2024, 10, 26, 23, 59, 59, 999}},
                               {'t', 2, 0, {2024, 10, 27, 0, 0}},
                               {'c', 3, 0, {2024, 10, 27, 2, 30}, {2024, 9, 1, 0, 0}},
                               {'i', 4, 0, {2024, 10, 27, 3, 30}},
                               {'t', 5, 0, {2024, 10, 27, 23, 59, 59, 999}},
                               {'t', 6, 0, {2024, 10, 28, 0, 0}},
                               {'t', 7, 0, {2024, 10, 28, 23, 0}},
                               {'c', 8, 1, {2024, 10, 27, 23, 0}, {2024, 10, 28, 0, 30}}}},
                      // March 2024 starts summer time on the 31st (a 23-hour day), the page's last day.
                      CutCase{"dayTheClocksGoForward",
                              2024,
                              3,
                              2,
                              {{'t', 1, 0, {2024, 3, 30, 23, 59, 59, 999}},
                               {'t', 2, 0, {2024, 3, 31, 0, 0}},
                               {'i', 3, 0, {2024, 3, 31, 1, 59}},
                               {'c', 4, 0, {2024, 3, 31, 3, 0}, {2024, 3, 1, 0, 0}},
                               {'t', 5, 0, {2024, 3, 31, 23, 59, 59, 999}},
                               {'t', 6, 0, {2024, 4, 1, 0, 0}},
                               {'t', 7, 0, {2024, 2, 26, 0, 0}},
                               {'t', 8, 0, {2024, 2, 25, 23, 59, 59, 999}}}},
                      // Equal times: the kind, then the id decide, pending before done.
                      CutCase{"equalTimes",
                              2024,
                              9,
                              3,
                              {{'t', 7, 0, {2024, 9, 12, 9, 0}},
                               {'c', 3, 0, {2024, 9, 12, 9, 0}, {2024, 9, 1, 0, 0}},
                               {'i', 2, 0, {2024, 9, 12, 9, 0}},
                               {'t', 3, 0, {2024, 9, 12, 9, 0}},
                               {'c', 1, 0, {2024, 9, 12, 9, 0}, {2024, 9, 1, 0, 0}},
                               {'i', 9, 0, {2024, 9, 12, 9, 0}},
                               {'t', 4, 1, {2024, 9, 12, 9, 0}},
                               {'c', 8, 1, {2024, 9, 12, 9, 0}, {2024, 9, 12, 9, 0}}}},
                      CutCase{"oneLine",
                              2024,
                              9,
                              1,
                              {{'t', 1, 0, {2024, 9, 12, 10, 0}},
                               {'c', 2, 0, {2024, 9, 12, 9, 0}, {2024, 9, 1, 0, 0}},
                               {'i', 3, 0, {2024, 9, 12, 11, 0}}}},
                      CutCase{"emptyPage", 2024, 9, 3, {}}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST_F(CalendarCutPageTest, randomPagesAtEveryLimit) {
    // Many events of every kind over a page with a daylight-saving day, cut at a few limits.
    sql("INSERT INTO Plans (Id, Title) VALUES (2, 'q')");
    // Kanban 6 is a template and 4 and 7 are missing, so about three quarters of the items below
    // have no valid board and must not be counted.
    sql("INSERT INTO KbKanbans (Id, TemplateType) VALUES (6, 1)");
    const qint64 from = at(2024, 2, 20, 0, 0);
    const qint64 span = at(2024, 4, 6, 0, 0) - from;
    QRandomGenerator random(17);
    const auto when = [&] { return from + qint64(random.generateDouble() * double(span)); };
    {
        Transaction transaction;
        for (int i = 0; i < 400; ++i) {
            task(1000 + i, 1 + random.bounded(3), when(), random.bounded(3) == 0 ? 0 : 5);
            card(2000 + i, random.bounded(2), random.bounded(4) == 0 ? 0 : when(), when());
            item(3000 + i, 4 + random.bounded(4), random.bounded(2), when());
        }
        // Equal times across kinds.
        for (int i = 0; i < 6; ++i) {
            // Even numbers are pending and odd ones done. With the cards on the next line that
            // makes six events of each status at 09:00 on 12 March, enough for the limits 1, 2 and
            // 5 to cut through equal times.
            task(4000 + i, 1, at(2024, 3, 12, 9, 0), i % 2 == 0 ? 5 : 0);
            card(5000 + i, i % 2, at(2024, 3, 12, 9, 0), at(2024, 3, 12, 9, 0));
        }
        // Empties the text of about one task in seven, so that the pages need plan titles and the
        // title check has something to compare.
        sql("UPDATE PlanTasks SET Comment = '' WHERE Id % 7 = 0");
        transaction.commit();
    }
    const CalendarModel::Handle model = CalendarModel::fresh();
    model->setSelectedMonth({2024, 3});
    for (const int limit : {1, 2, 5, 40}) {
        // Adds the limit to the messages of failures inside expectCutPage, which would otherwise
        // look alike for all four.
        SCOPED_TRACE(limit);
        expectCutPage(CalendarEventQuery::getPage(model->dayList(), limit), model->dayList(), limit);
    }
    // Without a limit every event is held and counted.
    const CalendarPage whole = CalendarEventQuery::getPage(model->dayList());
    // Without a cut the count and the list must agree on every day, which ties the two numbers
    // together independently of the per-day query.
    for (std::size_t i = 0; i < whole.days.size(); ++i)
        EXPECT_EQ(whole.counts[i], int(whole.days[i].size()));
}

TEST_F(CalendarCutPageTest, livePageFollowsWritesAcrossTheLimit) {
    const std::vector<Day> days = septemberWithFiveTasks();
    // Counted from 26 August at index 0, 1 September is index 6 and the 12th is index 17.
    const std::size_t day = 17; // 12 September
    constexpr int limit = 3;
    auto query = CalendarEventQuery::watchPage(days, limit);
    std::vector<CalendarPage> pages;
    query->listen([&](const CalendarPage& page) { pages.push_back(page); });
    ASSERT_EQ(pages.size(), 1u);
    expectCutPage(pages.back(), days, limit);
    const auto deliver = [] {
        ChangeHub::instance().deliverNow();
        QCoreApplication::processEvents();
    };
    // Shows the held events of the 12th as single numbers: card 1 is 2 × 100 + 1 = 201. That stays
    // unambiguous because the ids used here are below 100.
    const auto ids = [&] {
        std::vector<qint64> out;
        for (const CalendarEvent& e : pages.back().days[day])
            out.push_back(e.type * 100 + e.id);
        return out;
    };
    // The steps build on each other, so their order matters. Tasks 1, 2 and 3 are shown at first;
    // task 5 moved to 07:00 gives 5, 1, 2, and task 1 moved to 20:00 then lets task 3 in. When
    // task 5 is done it goes behind tasks 2, 3, 4, 1 and 6 although its time is the earliest, so
    // 2, 3 and 4 are shown.
    const struct {
        const char* what;
        std::string statement;
        std::vector<qint64> shown; // type * 100 + id
        int count;
    } steps[] = {
        {"a hidden task moves to the top",
         "UPDATE PlanTasks SET DateTime = " + std::to_string(at(2024, 9, 12, 7, 0)) + " WHERE Id = 5",
         {105, 101, 102},
         5},
        {"a shown task moves behind the others",
         "UPDATE PlanTasks SET DateTime = " + std::to_string(at(2024, 9, 12, 20, 0)) + " WHERE Id = 1",
         {105, 102, 103},
         5},
        {"a task added behind the shown ones only counts",
         "INSERT INTO PlanTasks (Id, PlanId, DateTime, Comment, ScheduleId) VALUES (6, 1, " +
             std::to_string(at(2024, 9, 12, 22, 0)) + ", 't6', 5)",
         {105, 102, 103},
         6},
        {"a shown task done goes behind the pending ones",
         "UPDATE PlanTasks SET ScheduleId = 0 WHERE Id = 5",
         {102, 103, 104},
         6},
        {"a hidden task deleted", "DELETE FROM PlanTasks WHERE Id = 6", {102, 103, 104}, 5},
        {"a card before them all",
         "INSERT INTO KbCards (Id, KanbanId, Name, Status, RemindTime) VALUES (1, 5, 'c', 0, " +
             std::to_string(at(2024, 9, 12, 6, 0)) + ")",
         {201, 102, 103},
         6},
        {"an unnamed task comes to the top with its plan's title",
         "UPDATE PlanTasks SET Comment = '', DateTime = " + std::to_string(at(2024, 9, 12, 5, 0)) + " WHERE Id = 4",
         {104, 201, 102},
         6},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const std::size_t before = pages.size();
        sql(step.statement);
        deliver();
        // A page has to arrive even when the shown events stay the same and just the count
        // changes, as when task 6 is added or deleted out of sight.
        ASSERT_EQ(pages.size(), before + 1);
        EXPECT_EQ(ids(), step.shown);
        EXPECT_EQ(pages.back().counts[day], step.count);
        expectCutPage(pages.back(), days, limit);
    }
    // Task 4 is the one unnamed task in view, so its plan's title is the only one held.
    EXPECT_EQ(pages.back().planTitles, (std::map<qint64, QString>{{4, "Reading"}}));
    // A change to an event the page does not hold leaves the page as it was.
    sql("UPDATE PlanTasks SET Comment = 'renamed' WHERE Id = 1");
    deliver();
    // Task 1 has stood at 20:00 since the second step, outside the three shown, and its count is
    // unchanged, so the rename brings no ninth page after the first and the seven steps.
    EXPECT_EQ(pages.size(), std::size(steps) + 1);
}

// The page read ahead at start stands in for the first read only while it is what a read would give: a
// write since, or another database since, makes the page read itself; read with a higher limit, it is cut.
TEST_F(CalendarCutPageTest, pageReadAheadNeverShowsAnOlderState) {
    const std::vector<Day> days = septemberWithFiveTasks();
    const std::size_t day = 17; // 12 September
    constexpr int limit = 3;

    // Read ahead with more lines a day than the page then holds: each day keeps its first ones.
    CalendarEventQuery::prefetchPage(days, limit + 2);
    // This read does not wait for the one ahead, so the result has to be right whether that has
    // finished or not.
    CalendarPage page = CalendarEventQuery::getPage(days, limit);
    expectCutPage(page, days, limit);
    // The cut to three lines must leave the count at the full 5.
    EXPECT_EQ(page.counts[day], 5);

    // The read ahead finishes before the write, so it misses it.
    CalendarEventQuery::prefetchPage(days, limit);
    // Waiting up to 30 seconds for the workers fixes the order: a read still running could pick up
    // the new task, and the test would no longer show that an outdated page is dropped.
    ASSERT_TRUE(WorkerPools::waitForIdle(30000));
    // At 07:00 it comes before the five tasks that start at 09:00, so a current page has it first
    // and counts 6.
    task(6, 1, at(2024, 9, 12, 7, 0), 5);
    auto query = CalendarEventQuery::watchPage(days, limit);
    std::optional<CalendarPage> watched;
    query->listen([&](const CalendarPage& p) { watched = p; });
    ASSERT_TRUE(watched);
    expectCutPage(*watched, days, limit);
    EXPECT_EQ(watched->counts[day], 6);
    ASSERT_FALSE(watched->days[day].empty());
    EXPECT_EQ(watched->days[day].front().id, 6);

    // Read ahead over this database, then another database opens with nothing written to it yet.
    CalendarEventQuery::prefetchPage(days, limit);
    // The page must be ready before the databases change over, so that a finished result for the
    // same days and limit is at hand and only the database differs.
    ASSERT_TRUE(WorkerPools::waitForIdle(30000));
    {
        // Opens an empty database for the length of this block. Any event found here could only
        // come from the page read ahead over the first one.
        test::TestHome other;
        page = CalendarEventQuery::getPage(days, limit);
        EXPECT_EQ(page.counts[day], 0);
        EXPECT_TRUE(page.days[day].empty());
    }
}
