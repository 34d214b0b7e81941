#pragma once

#include "core/base/SharedModel.h"
#include "core/calendar/Day.h"
#include "core/calendar/Month.h"

#include <QDate>
#include <QObject>

#include <vector>

class QTimer;

namespace orbit {

// The month page the views of the calendar tab share, and its days in whole Monday-first weeks so the
// grid never has a partial row. It does not follow the clock: a page left open across the end of a
// month keeps the month the person chose until they choose another. Today's date is followed, though,
// so the page left open overnight marks the new day.
class CalendarModel : public QObject, public SharedModel<CalendarModel> {
    Q_OBJECT
public:
    ~CalendarModel() override;

    // Week rows needed by the month: ceil((dayCount + offset) / 7), so 4, 5 or 6.
    static int computeRowCount(const Month& month);

    // The model the calendar tab shows. Unlike the other tab models it outlives its tab, so leaving the
    // Calendar destination and coming back shows the month the person chose; the application lets go
    // of it when it quits.
    static Handle kept();
    // Forgets the kept model; the next kept() starts on the current month.
    static void releaseKept();
    // The month the kept model shows, or the current month when there is none yet; read without making one.
    static Month keptMonth();
    // The days of the month's page: whole Monday-first weeks from the one holding the first.
    static std::vector<Day> pageDays(const Month& month);

    const Month& selectedMonth() const { return selectedMonth_; }
    int pageRowCount() const { return pageRowCount_; }
    const std::vector<Day>& dayList() const { return dayList_; }
    // The local date the page marks as today.
    QDate today() const { return today_; }

    void setSelectedMonth(const Month& month);
    // Compares today() with the clock and announces a new date. A timer calls it at each local
    // midnight (and at least hourly, so a machine that slept through midnight catches up).
    void checkToday();

Q_SIGNALS:
    void changed();
    void todayChanged(QDate today);

private:
    friend class SharedModel<CalendarModel>;
    CalendarModel();
    void fillPageDays();
    void scheduleTodayCheck();

    Month selectedMonth_;
    int pageRowCount_ = 0;
    std::vector<Day> dayList_;
    QDate today_;
    QTimer* todayTimer_ = nullptr;
};

} // namespace orbit
