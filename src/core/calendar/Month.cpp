/*
 * Derives a month's start, weekday offset and length from its first day through QDate.
 */
#include "core/calendar/Month.h"

#include "core/base/Clock.h"

namespace orbit {

Month Month::current() {
    const QDate today = Clock::nowLocal().date();
    return {today.year(), today.month()};
}

QDateTime Month::date() const {
    return QDateTime(QDate(year, month, 1), QTime(0, 0));
}

int Month::offset() const {
    // Qt numbers weekdays from Monday 1 to Sunday 7, so a month starting on a Wednesday gives 3 -
    // 1 = 2.
    return QDate(year, month, 1).dayOfWeek() - 1;
}

int Month::dayCount() const {
    return QDate(year, month, 1).daysInMonth();
}

Month Month::next() const {
    return month == 12 ? Month{year + 1, 1} : Month{year, month + 1};
}

Month Month::previous() const {
    return month == 1 ? Month{year - 1, 12} : Month{year, month - 1};
}

} // namespace orbit
