#pragma once

#include "core/calendar/CalendarEvent.h"

#include <QString>

#include <map>
#include <vector>

namespace orbit {

// What one month page shows: the events of each of its days, and the plan titles that stand in for
// tasks written without a text of their own. The titles come with the events so a renamed plan redraws
// the page like any other change.
struct CalendarPage {
    // days[i]: the events of the page's i-th day, pending first, each group in time order; on a page cut
    // to the lines its cells can show, only the day's first events in that order.
    std::vector<std::vector<CalendarEvent>> days;
    // counts[i]: how many events the i-th day has, listed or not.
    std::vector<int> counts;
    // Task id → title of its plan, for the page's tasks whose name is empty.
    std::map<qint64, QString> planTitles;

    // The text a row shows for an event: its name, or for an unnamed task its plan's title.
    QString displayName(const CalendarEvent& event) const { return displayName(event, planTitles); }
    static QString displayName(const CalendarEvent& event, const std::map<qint64, QString>& titles) {
        if (!event.name.isEmpty() || event.type != 1)
            return event.name;
        const auto it = titles.find(event.id);
        return it == titles.end() ? QString() : it->second;
    }

    bool operator==(const CalendarPage&) const = default;
};

} // namespace orbit
