#pragma once

#include "core/calendar/CalendarEvent.h"
#include "core/calendar/CalendarPage.h"
#include "core/calendar/Day.h"
#include "core/db/LiveListModel.h"
#include "core/db/LiveQuery.h"

#include <QListView>

#include <map>
#include <utility>
#include <vector>

class QLabel;

namespace orbit {

// The events of one day, one line each, in the order of the event query. In a day cell it shows what
// fits and a "+N more" line that opens the whole day; in the day's dialog it scrolls. A click on a line
// opens the editor of the event's record.
class MiniEventListView : public QListView {
    Q_OBJECT
public:
    // A task, a card and an item may share an id; the type tells them apart.
    using EventKey = std::pair<int, qint64>;
    using EventModel = LiveListModel<CalendarEvent, EventKey>;
    enum Role { DoneRole = LiveListModelBase::FirstScreenRole };

    // `inCell`: the list of a day cell (no scroll bar, overflow summarised); otherwise the day's full list.
    explicit MiniEventListView(bool inCell, QWidget* parent = nullptr);

    // The day's first events, as the month page delivers them, out of `count` in all; `titles` names the
    // plans of unnamed tasks. A cell's model holds only the lines that fit: a busy day has thousands of
    // events and shows a few.
    void setEvents(const std::vector<CalendarEvent>& events, int count, const std::map<qint64, QString>& titles);
    // The day's first events in the order of the event query, as many as the page holds (every one in
    // the day's full list).
    const std::vector<CalendarEvent>& dayEvents() const { return events_; }
    // How many events the day has, held or not.
    int dayCount() const { return count_; }
    // A list of its own for one day (the day's dialog): a live one-day page.
    void watchDay(const Day& day);

    const Day& day() const { return day_; }
    void setDay(const Day& day) { day_ = day; }
    // Its rows: in a cell only the lines it shows, in the full list every event of the day.
    EventModel* eventModel() const { return model_; }
    // How many events the cell could not show ("+N more"); 0 in the full list.
    int hiddenCount() const { return hiddenCount_; }
    QLabel* moreLabel() const { return more_; }

    // Opens the editor of the event's record (the card editor for a card or an item's card, the plan
    // editor for a task); a record that is gone opens nothing and is logged.
    void showEventEditor(const CalendarEvent& event);
    // Opens the dialog with the whole day.
    void showDayList();

    // The text a line shows and its tooltip.
    QString lineText(const CalendarEvent& event) const;
    QString toolTipText(const CalendarEvent& event) const;

Q_SIGNALS:
    // A cell has room for more lines than the page holds for its day; the page should hold `lines`.
    void moreLinesWanted(int lines);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateOverflow();
    // The lines a cell of this height has room for.
    int capacity() const;
    // The lines a cell of this height shows out of `total` events; the last line says "+N more" instead
    // when not all of them fit.
    int shownCount(int total) const;
    void applyShown();

    bool inCell_ = true;
    Day day_;
    EventModel* model_ = nullptr;
    std::vector<CalendarEvent> events_;
    int count_ = 0;
    std::map<qint64, QString> allTitles_;
    std::map<qint64, QString> titles_;
    LiveQueryPtr<CalendarPage> ownQuery_;
    QLabel* more_ = nullptr;
    int hiddenCount_ = 0;
};

} // namespace orbit
