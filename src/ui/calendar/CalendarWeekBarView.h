#pragma once

#include <QWidget>

class QLabel;

namespace orbit {

// The weekday names over the month grid, Monday first, in small grey text.
class CalendarWeekBarView : public QWidget {
    Q_OBJECT
public:
    explicit CalendarWeekBarView(QWidget* parent = nullptr);

    // Monday (1) to Sunday (7) in the interface language.
    static QString weekdayName(int dayOfWeek);
    QLabel* label(int dayOfWeek) const;
};

} // namespace orbit
