/*
 * Builds a row of seven equally wide weekday labels and gives each an object name ending in its
 * number, by which label() finds it again.
 */
#include "ui/calendar/CalendarWeekBarView.h"

#include "ui/calendar/CalendarView.h"
#include "ui/common/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace orbit {

CalendarWeekBarView::CalendarWeekBarView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("calendarWeekBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The grid's gap, so each name sits over its column.
    layout->setSpacing(CalendarView::kGap);
    for (int day = 1; day <= 7; ++day) {
        auto* name = new QLabel(weekdayName(day), this);
        name->setObjectName(QStringLiteral("weekday%1").arg(day));
        name->setAlignment(Qt::AlignCenter);
        Theme::setTextStyle(name, TextStyle::bodySmall);
        Theme::setTone(name, Tone::secondary);
        // Equal stretch shares the width evenly whatever the length of the names, as the grid does
        // with its columns.
        layout->addWidget(name, 1);
    }
}

// Sunday is the default case, so 7 and also a number outside 1 to 7 give it.
QString CalendarWeekBarView::weekdayName(int dayOfWeek) {
    switch (dayOfWeek) {
    case 1:
        return tr("Monday");
    case 2:
        return tr("Tuesday");
    case 3:
        return tr("Wednesday");
    case 4:
        return tr("Thursday");
    case 5:
        return tr("Friday");
    case 6:
        return tr("Saturday");
    default:
        return tr("Sunday");
    }
}

// Searches by the name set in the constructor; a number outside 1 to 7 gives null.
QLabel* CalendarWeekBarView::label(int dayOfWeek) const {
    return findChild<QLabel*>(QStringLiteral("weekday%1").arg(dayOfWeek));
}

} // namespace orbit
