#pragma once

#include "core/calendar/CalendarModel.h"
#include "core/calendar/CalendarPage.h"
#include "core/db/LiveQuery.h"

#include <QWidget>

#include <vector>

namespace orbit {

class CalendarDayCell;

// The month grid: pageRowCount rows of seven day cells, 2 pixels apart, filling the space exactly. The
// whole page is one live query: a change to any of the tables it reads re-runs it once, and each cell
// receives its day's events and redraws only the lines that changed.
//
// Keyboard: the arrow keys move the current day (across month ends, which turns the page), Enter opens
// the current day's first event, Space the list of all its events. A click on a day makes it current;
// a page turned otherwise starts on today when it shows it, else on the first of the month.
class CalendarView : public QWidget {
    Q_OBJECT
public:
    explicit CalendarView(CalendarModel::Handle model, QWidget* parent = nullptr);

    static constexpr int kGap = 2;
    // The cell size for an area: ((width - 12) / 7, (height - 10) / rows); empty when it has no room.
    static QSizeF cellSize(const QSize& area, int rows);

    const std::vector<CalendarDayCell*>& cells() const { return cells_; }
    // The cell of a day on the page, or null.
    CalendarDayCell* cellOf(const QDate& date) const;
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    // How often the page query ran (a change re-runs it once for the whole page).
    int pageQueryRuns() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void rebuild();
    void layoutCells();
    void showPage(const CalendarPage& page);
    void markToday();
    void moveCurrent(int days);

    CalendarModel::Handle model_;
    std::vector<CalendarDayCell*> cells_;
    LiveQueryPtr<CalendarPage> query_;
    int rows_ = 0;
    int current_ = -1;
    // A day to make current once the page that holds it is shown (the keyboard crossing a month end).
    QDate pendingCurrent_;
};

} // namespace orbit
