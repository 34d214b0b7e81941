#pragma once

#include "core/calendar/CalendarModel.h"

#include <QWidget>

class QPushButton;

namespace orbit {

class CalendarView;
class CalendarWeekBarView;
class IconButton;

// The Calendar destination: the month header (previous, the month name that opens the month picker,
// next), "Add card" and "Jump to current date", the weekday names and the month grid. It shares the
// kept calendar model with its views, so the chosen month survives leaving the destination.
//
// Page Up / Page Down turn the month and Home returns to today's month wherever the focus is on the page.
class TabCalendarView : public QWidget {
    Q_OBJECT
public:
    explicit TabCalendarView(QWidget* parent = nullptr);

    const CalendarModel::Handle& model() const { return model_; }
    CalendarView* grid() const { return grid_; }
    CalendarWeekBarView* weekBar() const { return weekBar_; }
    QPushButton* monthButton() const { return month_; }
    IconButton* previousButton() const { return previous_; }
    IconButton* nextButton() const { return next_; }
    IconButton* addCardButton() const { return addCard_; }
    IconButton* todayButton() const { return today_; }

    // The month name as the header shows it (skeleton "yMMMM").
    static QString monthText(const Month& month);

private:
    void updateMonth();
    void pickMonth();
    void createCard();

    CalendarModel::Handle model_;
    CalendarView* grid_ = nullptr;
    CalendarWeekBarView* weekBar_ = nullptr;
    QPushButton* month_ = nullptr;
    IconButton* previous_ = nullptr;
    IconButton* next_ = nullptr;
    IconButton* addCard_ = nullptr;
    IconButton* today_ = nullptr;
};

} // namespace orbit
