#include "core/calendar/CalendarModel.h"

#include "core/base/Clock.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

namespace orbit {

namespace {

CalendarModel::Handle& keptHandle() {
    static CalendarModel::Handle handle;
    return handle;
}

} // namespace

CalendarModel::CalendarModel() : selectedMonth_(Month::current()), today_(Clock::nowLocal().date()) {
    pageRowCount_ = computeRowCount(selectedMonth_);
    fillPageDays();
    todayTimer_ = new QTimer(this);
    todayTimer_->setSingleShot(true);
    connect(todayTimer_, &QTimer::timeout, this, &CalendarModel::checkToday);
    scheduleTodayCheck();
}

CalendarModel::~CalendarModel() = default;

int CalendarModel::computeRowCount(const Month& month) {
    return (month.dayCount() + month.offset() + 6) / 7;
}

CalendarModel::Handle CalendarModel::kept() {
    Handle& handle = keptHandle();
    if (!handle) {
        handle = current();
        // Dropped while the application still exists, so the model and its timer do not outlive the
        // event loop they belong to.
        static QCoreApplication* registeredWith = nullptr;
        if (registeredWith != QCoreApplication::instance()) {
            registeredWith = QCoreApplication::instance();
            qAddPostRoutine(&releaseKept);
        }
    }
    return handle;
}

Month CalendarModel::keptMonth() {
    const Handle& handle = keptHandle();
    return handle ? handle->selectedMonth() : Month::current();
}

void CalendarModel::releaseKept() {
    keptHandle().reset();
}

void CalendarModel::setSelectedMonth(const Month& month) {
    if (month.year == selectedMonth_.year && month.month == selectedMonth_.month)
        return;
    pageRowCount_ = computeRowCount(month);
    selectedMonth_ = month;
    fillPageDays();
    Q_EMIT changed();
}

void CalendarModel::checkToday() {
    const QDate now = Clock::nowLocal().date();
    if (now != today_) {
        today_ = now;
        Q_EMIT todayChanged(today_);
    }
    scheduleTodayCheck();
}

void CalendarModel::scheduleTodayCheck() {
    const QDateTime now = Clock::nowLocal();
    const QDateTime midnight(now.date().addDays(1), QTime(0, 0));
    // A second past midnight, so a timer that fires a little early still sees the new date.
    const qint64 untilMidnight = now.msecsTo(midnight) + 1000;
    constexpr qint64 hour = 3600 * 1000;
    todayTimer_->start(int(std::clamp<qint64>(untilMidnight, 1000, hour)));
}

std::vector<Day> CalendarModel::pageDays(const Month& month) {
    // Calendar-day arithmetic (QDate), never fixed 24 h steps, so daylight-saving changes and
    // month or year ends cannot skip or repeat a day.
    const Day first{month.year, month.month, 1};
    const int total = computeRowCount(month) * 7;
    std::vector<Day> days;
    days.reserve(std::size_t(total));
    for (int i = -month.offset(); int(days.size()) < total; ++i)
        days.push_back(first.addDays(i));
    return days;
}

void CalendarModel::fillPageDays() {
    dayList_ = pageDays(selectedMonth_);
}

} // namespace orbit
