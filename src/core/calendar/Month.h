#pragma once

#include <QDateTime>

namespace orbit {

// A calendar month in local time.
struct Month {
    int year = 1970;
    int month = 1; // 1..12

    static Month current();
    // Local midnight of the first day.
    QDateTime date() const;
    // Days before the first in a Monday-first week: 0 when the month starts on a Monday, 6 on a Sunday.
    int offset() const;
    int dayCount() const;
    Month next() const;
    Month previous() const;

    bool operator==(const Month&) const = default;
};

} // namespace orbit
