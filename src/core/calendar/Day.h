#pragma once

#include <QDate>
#include <QDateTime>

namespace orbit {

// A calendar day in local time.
struct Day {
    int year = 1970;
    int month = 1;
    int day = 1;

    static Day fromDate(const QDate& date) { return {date.year(), date.month(), date.day()}; }
    QDate toDate() const { return QDate(year, month, day); }
    // Local midnight at the start of the day.
    QDateTime date() const;
    // The last millisecond of the day, local time (23:59:59.999; 25 h after date() on the day the
    // clocks go back, 23 h when they go forward).
    QDateTime end() const;
    bool isToday() const;
    // The calendar day `n` days later (earlier when negative), across month and year ends.
    Day addDays(int n) const { return fromDate(toDate().addDays(n)); }

    bool operator==(const Day&) const = default;
};

} // namespace orbit
