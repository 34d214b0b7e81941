#pragma once

#include "core/calendar/Day.h"

#include <QWidget>

namespace orbit {

class MiniEventListView;

// One day of the month grid: the day of month at the top (red on today, at half opacity for a day of
// the previous or next month) and the day's events under it, on a very faint grey ground.
class CalendarDayCell : public QWidget {
    Q_OBJECT
public:
    explicit CalendarDayCell(QWidget* parent = nullptr);

    void setDay(const Day& day, bool inSelectedMonth, bool today);
    void setToday(bool today);
    // The keyboard's day in the grid, drawn with a ring.
    void setCurrent(bool current);

    const Day& day() const { return day_; }
    bool isInSelectedMonth() const { return inSelectedMonth_; }
    bool isToday() const { return today_; }
    bool isCurrent() const { return current_; }
    // The opacity and colour the number is drawn with.
    qreal numberOpacity() const { return inSelectedMonth_ ? 1.0 : 0.5; }
    QColor numberColor() const;
    MiniEventListView* events() const { return events_; }

    static int numberHeight();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Day day_;
    bool inSelectedMonth_ = true;
    bool today_ = false;
    bool current_ = false;
    MiniEventListView* events_ = nullptr;
};

} // namespace orbit
