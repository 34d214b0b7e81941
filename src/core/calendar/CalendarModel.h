#pragma once

#include "core/calendar/Day.h"
#include "core/calendar/Month.h"

#include <QObject>

#include <vector>

namespace orbit {

// The month shown by the calendar tab and the days of its grid: whole weeks, Monday first.
// It does not follow the clock; only setSelectedMonth changes the month.
class CalendarModel : public QObject {
    Q_OBJECT
public:
    static CalendarModel& instance();
    static void dispose();

    // Week rows needed by the month: ceil((dayCount + offset) / 7), so 4, 5 or 6.
    static int computeRowCount(const Month& month);

    const Month& selectedMonth() const { return selectedMonth_; }
    int pageRowCount() const { return pageRowCount_; }
    const std::vector<Day>& dayList() const { return dayList_; }

    void setSelectedMonth(const Month& month);

Q_SIGNALS:
    void changed();

private:
    CalendarModel();
    void fillPageDays();

    Month selectedMonth_;
    int pageRowCount_ = 0;
    std::vector<Day> dayList_;
};

} // namespace orbit
