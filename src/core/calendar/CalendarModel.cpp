#include "core/calendar/CalendarModel.h"

namespace orbit {

CalendarModel::CalendarModel() : selectedMonth_(Month::current()) {
    pageRowCount_ = computeRowCount(selectedMonth_);
    fillPageDays();
}

int CalendarModel::computeRowCount(const Month& month) {
    return (month.dayCount() + month.offset() + 6) / 7;
}

void CalendarModel::setSelectedMonth(const Month& month) {
    if (month.year == selectedMonth_.year && month.month == selectedMonth_.month)
        return;
    pageRowCount_ = computeRowCount(month);
    selectedMonth_ = month;
    fillPageDays();
    Q_EMIT changed();
}

void CalendarModel::fillPageDays() {
    // Calendar-day arithmetic (QDate), never fixed 24 h steps, so daylight-saving changes and
    // month or year ends cannot skip or repeat a day.
    const Day first{selectedMonth_.year, selectedMonth_.month, 1};
    const int total = pageRowCount_ * 7;
    dayList_.clear();
    dayList_.reserve(std::size_t(total));
    for (int i = -selectedMonth_.offset(); int(dayList_.size()) < total; ++i)
        dayList_.push_back(first.addDays(i));
}

} // namespace orbit
