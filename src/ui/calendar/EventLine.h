#pragma once

#include "core/calendar/CalendarEvent.h"
#include "core/calendar/Day.h"

#include <QCoreApplication>
#include <QString>

#include <map>

class QPainter;
class QRect;
class QWidget;

namespace orbit {

// One event of a day as a line of the calendar, wherever it is shown (a day cell of the month grid, the
// day's full list): its text and tooltip, how it is drawn, and what a click on it opens.
class EventLine {
    Q_DECLARE_TR_FUNCTIONS(EventLine)
public:
    // The space under each line.
    static constexpr int kGap = 5;
    static constexpr qreal kDoneOpacity = 0.6;
    // The height of one line with its gap.
    static int rowHeight();

    // Task texts are HTML: one line shows them with tags and entities as spaces. `titles` names the plans
    // of unnamed tasks.
    static QString text(const CalendarEvent& event, const std::map<qint64, QString>& titles);
    // The time and the name as written; empty for an event without a name.
    static QString toolTipText(const CalendarEvent& event, const std::map<qint64, QString>& titles);
    // The titles among `titles` that the unnamed tasks of [first, last) show.
    static std::map<qint64, QString> titlesOf(const CalendarEvent* first, const CalendarEvent* last,
                                              const std::map<qint64, QString>& titles);

    // Small text on one line cut with an ellipsis, a done event faded, a faint ground under the mouse.
    // `line` is the line without its gap.
    static void paint(QPainter* painter, const QRect& line, const QString& text, bool done, bool hovered);

    // Opens the editor of the event's record (the card editor for a card or an item's card, the plan
    // editor for a task); a record that is gone opens nothing and is logged.
    static void openEditor(QWidget* context, const CalendarEvent& event);
    // Opens the dialog with the whole day.
    static void openDay(QWidget* context, const Day& day);
};

} // namespace orbit
