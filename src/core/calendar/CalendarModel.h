#pragma once

#include "core/base/SharedModel.h"
#include "core/calendar/Day.h"
#include "core/calendar/Month.h"

#include <QObject>

#include <vector>

namespace orbit {

// The month page the views of one calendar tab share, and its days in whole Monday-first weeks so the
// grid never has a partial row. It does not follow the clock: a page left open across the end of a
// month keeps the month the person chose until they choose another.
class CalendarModel : public QObject, public SharedModel<CalendarModel> {
    Q_OBJECT
public:
    // Week rows needed by the month: ceil((dayCount + offset) / 7), so 4, 5 or 6.
    static int computeRowCount(const Month& month);

    const Month& selectedMonth() const { return selectedMonth_; }
    int pageRowCount() const { return pageRowCount_; }
    const std::vector<Day>& dayList() const { return dayList_; }

    void setSelectedMonth(const Month& month);

Q_SIGNALS:
    void changed();

private:
    friend class SharedModel<CalendarModel>;
    CalendarModel();
    void fillPageDays();

    Month selectedMonth_;
    int pageRowCount_ = 0;
    std::vector<Day> dayList_;
};

} // namespace orbit
