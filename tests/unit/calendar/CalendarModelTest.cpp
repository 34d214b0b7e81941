/*
 * Checks the calendar page model: which days a month's grid shows, when the selected month and
 * today change, and how long a shared model lives. Each model test pins the clock before it takes
 * a handle, because a new model picks its month from the clock's time. The handle then keeps the
 * model alive while the test reads its getters or counts its signals. Dates are built in local
 * time, so the expected day lengths hold only in a zone that changes its clocks on 31 March and 27
 * October 2024, as in the European Union.
 */
#include "core/calendar/CalendarModel.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using namespace orbit;

namespace {

// The offset is the number of cells before the 1st in a week that starts on Monday. September 2024
// starts on a Sunday, so 6 + 30 = 36 cells need 6 rows, and the 42 days run from 26 August to 6
// October.
struct MonthCase {
    Month month;
    int offset;
    int dayCount;
    int rows;
    QDate first;
    QDate last;
};

class MonthPages : public ::testing::TestWithParam<MonthCase> {};

} // namespace

TEST_P(MonthPages, gridCoversWholeWeeksFromMonday) {
    const MonthCase& c = GetParam();
    EXPECT_EQ(c.month.offset(), c.offset);
    EXPECT_EQ(c.month.dayCount(), c.dayCount);
    EXPECT_EQ(CalendarModel::computeRowCount(c.month), c.rows);

    // January 2030 is in none of the cases, so the grid must come from the month set below and not
    // from the clock.
    ScopedFakeClock clock(QDateTime(QDate(2030, 1, 15), QTime(12, 0)).toMSecsSinceEpoch());
    const CalendarModel::Handle handle = CalendarModel::fresh();
    CalendarModel& model = *handle;
    model.setSelectedMonth(c.month);
    const auto& days = model.dayList();
    // Stops the test on a wrong size, since front() and back() need a vector that is not empty.
    ASSERT_EQ(int(days.size()), c.rows * 7);
    EXPECT_EQ(model.pageRowCount(), c.rows);
    EXPECT_EQ(days.front().toDate(), c.first);
    EXPECT_EQ(days.back().toDate(), c.last);
    EXPECT_EQ(days.front().toDate().dayOfWeek(), 1);
    // Steps are compared as calendar dates, not milliseconds, so the 25-hour day in October 2024
    // still counts as one step.
    for (std::size_t i = 1; i < days.size(); ++i)
        EXPECT_EQ(days[i - 1].toDate().addDays(1), days[i].toDate()) << i;
}

// February 2021 fills exactly 4 rows, with no days from other months. In March 2025, 5 + 31 = 36
// is one cell over 5 rows and forces a sixth.
INSTANTIATE_TEST_SUITE_P(
    Calendar, MonthPages,
    ::testing::Values(MonthCase{{2024, 9}, 6, 30, 6, QDate(2024, 8, 26), QDate(2024, 10, 6)},
                      MonthCase{{2021, 2}, 0, 28, 4, QDate(2021, 2, 1), QDate(2021, 2, 28)},
                      MonthCase{{2024, 3}, 4, 31, 5, QDate(2024, 2, 26), QDate(2024, 3, 31)},
                      MonthCase{{2025, 3}, 5, 31, 6, QDate(2025, 2, 24), QDate(2025, 4, 6)},
                      MonthCase{{2024, 10}, 1, 31, 5, QDate(2024, 9, 30), QDate(2024, 11, 3)}, // clocks go back
                      MonthCase{{2025, 12}, 0, 31, 5, QDate(2025, 12, 1), QDate(2026, 1, 4)},  // into a new year
                      MonthCase{{2024, 2}, 3, 29, 5, QDate(2024, 1, 29), QDate(2024, 3, 3)})); // leap year

TEST(CalendarModel, startsOnTheCurrentMonthAndNotifiesOnlyOnChange) {
    ScopedFakeClock clock(QDateTime(QDate(2024, 12, 31), QTime(23, 59)).toMSecsSinceEpoch());
    CalendarModel::Handle handle = CalendarModel::fresh();
    CalendarModel& model = *handle;
    EXPECT_EQ(model.selectedMonth(), (Month{2024, 12}));
    int changed = 0;
    QObject::connect(&model, &CalendarModel::changed, [&] { ++changed; });
    model.setSelectedMonth({2024, 12});
    EXPECT_EQ(changed, 0);
    // Stepping on from December must also raise the year, and a real change gives exactly one
    // signal.
    model.setSelectedMonth(model.selectedMonth().next());
    EXPECT_EQ(model.selectedMonth(), (Month{2025, 1}));
    EXPECT_EQ(changed, 1);
    model.setSelectedMonth(Month{2025, 1}.previous());
    EXPECT_EQ(model.selectedMonth(), (Month{2024, 12}));
    clock->set(QDateTime(QDate(2025, 1, 1), QTime(0, 1)).toMSecsSinceEpoch());
    EXPECT_EQ(model.selectedMonth(), (Month{2024, 12})); // does not follow the clock
    handle.reset(); // the last holder lets go: the next model starts on the month of now
    // The temporary handle lives to the end of this statement, long enough for the month to be
    // read.
    EXPECT_EQ(CalendarModel::current()->selectedMonth(), (Month{2025, 1}));
}

TEST(CalendarDays, localDaysAcrossDaylightSavingChanges) {
    struct Case {
        QDate date;
        qint64 lengthMs;
    };
    const qint64 hour = 3600000;
    const Case cases[] = {
        {QDate(2024, 3, 31), 23 * hour}, {QDate(2024, 10, 27), 25 * hour}, {QDate(2024, 6, 1), 24 * hour}};
    for (const auto& c : cases) {
        const Day d = Day::fromDate(c.date);
        EXPECT_EQ(d.date().time(), QTime(0, 0));
        // end() is the last millisecond inside the day, so adding 1 gives the next midnight. For
        // 31 March 2024 the difference is 23 * 3600000 = 82800000.
        EXPECT_EQ(d.end().toMSecsSinceEpoch() + 1 - d.date().toMSecsSinceEpoch(), c.lengthMs)
            << c.date.toString().toStdString();
        EXPECT_EQ(d.end().toMSecsSinceEpoch() + 1, d.addDays(1).date().toMSecsSinceEpoch());
    }
    // One millisecond before midnight still belongs to 31 March.
    ScopedFakeClock clock(QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59, 999)).toMSecsSinceEpoch());
    EXPECT_TRUE(Day::fromDate(QDate(2024, 3, 31)).isToday());
    EXPECT_FALSE(Day::fromDate(QDate(2024, 4, 1)).isToday());
}

TEST(CalendarModel, todayMovesAtLocalMidnightOnly) {
    ScopedFakeClock clock(QDateTime(QDate(2024, 3, 30), QTime(23, 59, 59)).toMSecsSinceEpoch());
    CalendarModel::Handle handle = CalendarModel::fresh();
    CalendarModel& model = *handle;
    EXPECT_EQ(model.today(), QDate(2024, 3, 30));
    std::vector<QDate> announced;
    QObject::connect(&model, &CalendarModel::todayChanged, [&](QDate today) { announced.push_back(today); });
    model.checkToday(); // still the same day: nothing to say
    EXPECT_TRUE(announced.empty());
    clock->set(QDateTime(QDate(2024, 3, 31), QTime(0, 0, 1)).toMSecsSinceEpoch());
    model.checkToday();
    // The night the clocks go forward is 23 hours long; the next midnight still turns the day.
    clock->set(QDateTime(QDate(2024, 4, 1), QTime(0, 0)).toMSecsSinceEpoch());
    model.checkToday();
    // A second check on the same date must add nothing, so the list below has two entries, not
    // three.
    model.checkToday();
    EXPECT_EQ(announced, (std::vector<QDate>{QDate(2024, 3, 31), QDate(2024, 4, 1)}));
    EXPECT_EQ(model.selectedMonth(), (Month{2024, 3})); // the page itself stays
}

TEST(CalendarModel, keptModelOutlivesItsViewsUntilReleased) {
    ScopedFakeClock clock(QDateTime(QDate(2024, 5, 10), QTime(12, 0)).toMSecsSinceEpoch());
    // Drops a model that an earlier test in this process may have kept; its month would otherwise
    // carry over.
    CalendarModel::releaseKept();
    {
        const CalendarModel::Handle tab = CalendarModel::kept();
        tab->setSelectedMonth({2023, 1});
    } // the tab is gone (another destination is shown)
    EXPECT_TRUE(CalendarModel::isHeld());
    EXPECT_EQ(CalendarModel::kept()->selectedMonth(), (Month{2023, 1}));
    CalendarModel::releaseKept();
    EXPECT_FALSE(CalendarModel::isHeld());
    // After the release, kept() has to build a new model, which starts on the clock's month and
    // not on January 2023.
    EXPECT_EQ(CalendarModel::kept()->selectedMonth(), (Month{2024, 5}));
    CalendarModel::releaseKept();
}
