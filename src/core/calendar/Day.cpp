/*
 * Builds local date-times from the day's three numbers and compares them with the date Clock gives
 * at each call.
 */
#include "core/calendar/Day.h"

#include "core/base/Clock.h"

namespace orbit {

QDateTime Day::date() const {
    return QDateTime(toDate(), QTime(0, 0));
}

QDateTime Day::end() const {
    return QDateTime(toDate(), QTime(23, 59, 59, 999));
}

bool Day::isToday() const {
    return Clock::nowLocal().date() == toDate();
}

} // namespace orbit
