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

namespace orbit {

// The whole of one day's events, one line each in the order of the event query, scrolling: the list of
// the day's dialog. A click on a line (or Enter on it) opens the editor of the event's record.
class MiniEventListView : public QListView {
    Q_OBJECT
public:
    // A task, a card and an item may share an id; the type tells them apart.
    using EventKey = std::pair<int, qint64>;
    using EventModel = LiveListModel<CalendarEvent, EventKey>;
    enum Role { DoneRole = LiveListModelBase::FirstScreenRole };

    explicit MiniEventListView(QWidget* parent = nullptr);

    // The day's events out of `count` in all; `titles` names the plans of unnamed tasks.
    void setEvents(const std::vector<CalendarEvent>& events, int count, const std::map<qint64, QString>& titles);
    const std::vector<CalendarEvent>& dayEvents() const { return events_; }
    // How many events the day has.
    int dayCount() const { return count_; }
    // Follows one day: a live one-day page.
    void watchDay(const Day& day);

    EventModel* eventModel() const { return model_; }

    // The text a line shows and its tooltip.
    QString lineText(const CalendarEvent& event) const;
    QString toolTipText(const CalendarEvent& event) const;

private:
    EventModel* model_ = nullptr;
    std::vector<CalendarEvent> events_;
    int count_ = 0;
    std::map<qint64, QString> titles_;
    LiveQueryPtr<CalendarPage> ownQuery_;
};

} // namespace orbit
