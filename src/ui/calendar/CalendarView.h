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
// receives its day's first events (as many as the tallest cell can show) and their count, and is redrawn
// only when what it shows changed.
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
    // How many events of each day the page holds: the lines of the tallest cell the screen has room for,
    // raised when a cell grows taller still. The rest of a day is only counted.
    int lineLimit() const { return lineLimit_; }
    // The lines a day cell has room for at most when the grid takes a whole screen of this height.
    static int linesOfTallestCell(int screenHeight);
    // At least linesOfTallestCell, known before the fonts are loaded: a line is never less tall than its
    // font's size and the gap under it.
    static int mostLinesOfTallestCell(int screenHeight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void rebuild();
    void layoutCells();
    void watchPage();
    void showPage(const CalendarPage& page);
    void holdMoreLines(int lines);
    void markToday();
    void moveCurrent(int days);

    CalendarModel::Handle model_;
    std::vector<CalendarDayCell*> cells_;
    LiveQueryPtr<CalendarPage> query_;
    int rows_ = 0;
    int current_ = -1;
    int lineLimit_ = 1;
    // Set while the page query delivers to the cells, which must not replace the query under it: a cell
    // that wants more lines then has the page read again on the next turn of the event loop.
    bool delivering_ = false;
    bool rewatchQueued_ = false;
    // A day to make current once the page that holds it is shown (the keyboard crossing a month end).
    QDate pendingCurrent_;
};

} // namespace orbit
