/*
 * Shows the model's current page as a grid of day cells and fills them from one live query. A
 * change in the model leads to rebuild(), which gives the cells their days, settles the keyboard's
 * day, places the cells and starts a new query. Its results reach the cells through showPage().
 * The model's day list, cells_ and the days of a delivered page are matched by index, so all three
 * must keep the same order.
 */
#include "ui/calendar/CalendarView.h"

#include "core/calendar/CalendarEventQuery.h"
#include "ui/calendar/CalendarDayCell.h"
#include "ui/calendar/EventLine.h"
#include "ui/common/Theme.h"

#include <QKeyEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace orbit {

CalendarView::CalendarView(CalendarModel::Handle model, QWidget* parent) : QWidget(parent), model_(std::move(model)) {
    setObjectName(QStringLiteral("calendarView"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Days of the month"));
    const QScreen* shown = screen();
    // Set before rebuild(), which passes the limit to the page query. Without a screen the height
    // counts as 0 and the limit becomes 1.
    lineLimit_ = linesOfTallestCell(shown ? shown->availableGeometry().height() : 0);
    connect(model_.get(), &CalendarModel::changed, this, &CalendarView::rebuild);
    connect(model_.get(), &CalendarModel::todayChanged, this, &CalendarView::markToday);
    rebuild();
}

// The 12 is the six gaps between seven columns. An area of 712 by 610 with six rows gives cells of
// 700 / 7 = 100 by 600 / 6 = 100. The empty result is an invalid size, which layoutCells() takes
// as a sign to hide the cells.
QSizeF CalendarView::cellSize(const QSize& area, int rows) {
    if (rows <= 0)
        return {};
    const qreal width = (area.width() - 12) / 7.0;
    const qreal height = (area.height() - 10) / qreal(rows);
    if (width <= 0 || height <= 0)
        return {};
    return {width, height};
}

int CalendarView::linesOfTallestCell(int screenHeight) {
    // A month has at least four week rows (cellSize's rule); a cell's lines leave out its day number, so
    // this is an upper bound.
    const int tallestCell = (screenHeight - 10) / 4;
    // On a screen 1090 high the tallest cell is 270, so lines of 20 with their gap give 13. The
    // lower bound of 1 also catches a height below 10, where the division gives zero or less.
    return std::max(1, tallestCell / EventLine::rowHeight());
}

int CalendarView::mostLinesOfTallestCell(int screenHeight) {
    const int tallestCell = (screenHeight - 10) / 4;
    return std::max(1, tallestCell / (Theme::pixelSize(TextStyle::bodySmall) + EventLine::kGap));
}

CalendarDayCell* CalendarView::cellOf(const QDate& date) const {
    for (CalendarDayCell* cell : cells_) {
        if (cell->day().toDate() == date)
            return cell;
    }
    return nullptr;
}

int CalendarView::pageQueryRuns() const {
    return query_ ? query_->runCount() : 0;
}

// Runs once from the constructor and again on each changed signal. current_ may still be an index
// into the old cells until setCurrentIndex() replaces it, which is why that method checks its
// range.
void CalendarView::rebuild() {
    const std::vector<Day>& days = model_->dayList();
    const int rows = model_->pageRowCount();
    // The cells are kept while the number of rows stays; only their days change.
    if (rows != rows_ || cells_.size() != days.size()) {
        for (CalendarDayCell* cell : cells_)
            delete cell;
        cells_.clear();
        for (std::size_t i = 0; i < days.size(); ++i) {
            auto* cell = new CalendarDayCell(this);
            // A click on a day makes it the keyboard's day.
            cell->installEventFilter(this);
            connect(cell, &CalendarDayCell::moreLinesWanted, this, &CalendarView::holdMoreLines);
            cells_.push_back(cell);
            cell->show();
        }
        rows_ = rows;
    }
    const Month& month = model_->selectedMonth();
    const QDate today = model_->today();
    for (std::size_t i = 0; i < days.size(); ++i) {
        const Day& day = days[i];
        cells_[i]->setDay(day, day.year == month.year && day.month == month.month, day.toDate() == today);
    }
    // The keyboard's day follows the page: the day it crossed to, else the first of the new month.
    int current = -1;
    if (pendingCurrent_.isValid()) {
        for (std::size_t i = 0; i < days.size(); ++i) {
            if (days[i].toDate() == pendingCurrent_)
                current = int(i);
        }
        // Used once: if it stayed set, a later change of the model would pull the keyboard back to
        // this day.
        pendingCurrent_ = QDate();
    } else if (current_ >= 0) {
        // offset() serves as the index of the first of the month within the page. Today's index
        // replaces it when the page shows today; with no current day before, there is none after.
        current = month.offset();
        for (std::size_t i = 0; i < days.size(); ++i) {
            if (days[i].toDate() == today)
                current = int(i);
        }
    }
    setCurrentIndex(current);
    layoutCells();
    watchPage();
}

void CalendarView::watchPage() {
    // The query is bound to the days and the line limit it was started with, so a change of either
    // needs a new one.
    query_ = CalendarEventQuery::watchPage(model_->dayList(), lineLimit_);
    query_->listen([this](const CalendarPage& page) { showPage(page); });
}

void CalendarView::showPage(const CalendarPage& page) {
    // While this is set, holdMoreLines() puts off the new query instead of replacing the one whose
    // listener is running.
    delivering_ = true;
    for (std::size_t i = 0; i < cells_.size() && i < page.days.size(); ++i)
        cells_[i]->setEvents(page.days[i], page.counts[i], page.planTitles);
    delivering_ = false;
}

void CalendarView::holdMoreLines(int lines) {
    if (lines <= lineLimit_)
        return;
    // Half again at least, so a window dragged taller reads the page again a few times, not per pixel.
    lineLimit_ = std::max(lines, lineLimit_ + lineLimit_ / 2);
    if (!delivering_) {
        watchPage();
    } else if (!rewatchQueued_) {
        // Several cells may ask during one delivery. Each can raise the limit, but only the first
        // queues a call, which then reads with the highest value. Having this view as its context
        // drops the call if the view is destroyed first.
        rewatchQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                rewatchQueued_ = false;
                watchPage();
            },
            Qt::QueuedConnection);
    }
}

void CalendarView::markToday() {
    const QDate today = model_->today();
    for (CalendarDayCell* cell : cells_)
        cell->setToday(cell->day().toDate() == today);
}

void CalendarView::layoutCells() {
    const QSizeF size = cellSize(this->size(), rows_);
    const bool room = size.isValid() && !size.isEmpty();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        CalendarDayCell* cell = cells_[i];
        cell->setVisible(room);
        if (!room)
            continue;
        const int column = int(i % 7);
        const int row = int(i / 7);
        // Edges rounded from the exact positions, so the seven columns fill the width without a drift.
        const int left = int(std::lround(column * (size.width() + kGap)));
        const int right = int(std::lround(column * (size.width() + kGap) + size.width()));
        const int top = int(std::lround(row * (size.height() + kGap)));
        const int bottom = int(std::lround(row * (size.height() + kGap) + size.height()));
        cell->setGeometry(left, top, right - left, bottom - top);
    }
}

bool CalendarView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (watched == cells_[i])
                setCurrentIndex(int(i));
        }
    }
    // The press is only observed, so the cell still handles its own click.
    return QWidget::eventFilter(watched, event);
}

void CalendarView::resizeEvent(QResizeEvent*) {
    layoutCells();
}

// An index past the end becomes -1, meaning no current day. The old index is checked too, since
// rebuild() may have left fewer cells than it had.
void CalendarView::setCurrentIndex(int index) {
    if (index >= int(cells_.size()))
        index = -1;
    if (current_ >= 0 && current_ < int(cells_.size()))
        cells_[std::size_t(current_)]->setCurrent(false);
    current_ = index;
    // The mark shows only while the grid has the focus, but current_ is kept without it.
    if (current_ >= 0)
        cells_[std::size_t(current_)]->setCurrent(hasFocus());
}

void CalendarView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (current_ < 0 && !cells_.empty()) {
        // Start on today when the page shows it, else on the first of the month.
        int start = -1;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (cells_[i]->isToday())
                start = int(i);
        }
        if (start < 0)
            start = model_->selectedMonth().offset();
        current_ = start;
    }
    setCurrentIndex(current_);
}

void CalendarView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Setting the same index again takes the mark off, as hasFocus() is false by now.
    setCurrentIndex(current_);
}

void CalendarView::moveCurrent(int days) {
    // The first arrow key only picks a starting day, whatever its direction.
    if (current_ < 0) {
        setCurrentIndex(model_->selectedMonth().offset());
        return;
    }
    const QDate target = cells_[std::size_t(current_)]->day().toDate().addDays(days);
    const Month& month = model_->selectedMonth();
    // From 31 January, one day on is 1 February, so the page turns even if that date already has a
    // cell on this page.
    if (target.year() != month.year || target.month() != month.month) {
        // Leaving the month turns the page, so the current day is always one of the month's own.
        pendingCurrent_ = target;
        // pendingCurrent_ must be set before this call, because rebuild() reads it when the model
        // reports the change.
        model_->setSelectedMonth({target.year(), target.month()});
        return;
    }
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i]->day().toDate() == target)
            setCurrentIndex(int(i));
    }
}

void CalendarView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        moveCurrent(-1);
        return;
    case Qt::Key_Right:
        moveCurrent(1);
        return;
    case Qt::Key_Up:
        moveCurrent(-7);
        return;
    case Qt::Key_Down:
        moveCurrent(7);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current_ >= 0) {
            CalendarDayCell* cell = cells_[std::size_t(current_)];
            if (!cell->dayEvents().empty())
                cell->showEventEditor(cell->dayEvents().front());
        }
        return;
    case Qt::Key_Space:
        if (current_ >= 0)
            cells_[std::size_t(current_)]->showDayList();
        return;
    default:
        // The base class ignores the key, which lets it travel on to the parent widget.
        QWidget::keyPressEvent(event);
    }
}

} // namespace orbit
