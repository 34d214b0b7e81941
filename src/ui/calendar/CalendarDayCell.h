#pragma once

#include "core/calendar/CalendarEvent.h"
#include "core/calendar/Day.h"

#include <QWidget>

#include <map>
#include <span>
#include <vector>

namespace orbit {

// One day of the month grid: the day of month at the top (red on today, at half opacity for a day of
// the previous or next month) and the day's events under it, on a very faint grey ground. The events are
// lines the cell draws itself, the day's first ones in the order of the event query, as many as fit;
// when not all fit, the last line says "+N more" and opens the whole day. A click on a line opens the
// editor of the event's record.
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

    static int numberHeight();

    // The day's first events, as the month page delivers them, out of `count` in all; `titles` names the
    // plans of unnamed tasks. A busy day has thousands of events and the page holds a few. The cell is
    // redrawn only when what it shows changes.
    void setEvents(const std::vector<CalendarEvent>& events, int count, const std::map<qint64, QString>& titles);
    // The day's first events in the order of the event query, as many as the page holds.
    const std::vector<CalendarEvent>& dayEvents() const { return events_; }
    // How many events the day has, held or not.
    int dayCount() const { return count_; }
    // The events the cell shows, one line each.
    std::span<const CalendarEvent> lines() const { return {events_.data(), std::size_t(shown_)}; }
    // How many events the cell could not show ("+N more").
    int hiddenCount() const { return count_ - shown_; }
    // The text of the "+N more" line; empty when every event is shown.
    QString moreText() const;

    // The text a line shows and its tooltip.
    QString lineText(const CalendarEvent& event) const;
    QString toolTipText(const CalendarEvent& event) const;

    // Where the lines go: under the day of month.
    QRect linesArea() const;
    // The rectangle of a line's text (its gap below left out), and of the "+N more" line.
    QRect lineRect(int row) const;
    QRect moreRect() const;
    // The line under the mouse, -1 for none.
    int hoveredLine() const { return hovered_; }

    void showEventEditor(const CalendarEvent& event);
    void showDayList();

Q_SIGNALS:
    // The cell has room for more lines than the page holds for its day; the page should hold `lines`.
    void moreLinesWanted(int lines);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // What a point of the cell hits: a line's row, kMore, or kNothing.
    static constexpr int kNothing = -1;
    static constexpr int kMore = -2;
    int hitAt(const QPoint& point) const;
    // The lines a cell of this height has room for.
    int capacity() const;
    // The lines shown of `held` events out of `count`: what fits, the last place given to "+N more" when
    // not all of them fit, and never more than the page holds (a grown cell leaves its last places empty
    // until the page holds more).
    int shownCount(int count, int held) const;
    // The shown lines changed: their texts, the accessible description and the drawing follow.
    void linesChanged();
    void setHovered(int row);

    Day day_;
    bool inSelectedMonth_ = true;
    bool today_ = false;
    bool current_ = false;
    std::vector<CalendarEvent> events_;
    int count_ = 0;
    int shown_ = 0;
    // The titles of the held events' unnamed tasks, and of the shown ones.
    std::map<qint64, QString> heldTitles_;
    std::map<qint64, QString> titles_;
    std::vector<QString> texts_;
    int hovered_ = kNothing;
    int pressed_ = kNothing;
};

} // namespace orbit
