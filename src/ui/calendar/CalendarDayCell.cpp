/*
 * Draws one day of the month grid and turns the mouse over it into actions. setEvents and
 * resizeEvent work out through shownCount how many of the held events get a line, store that in
 * shown_, and call linesChanged, which rebuilds the cached texts that paintEvent draws. Painting,
 * hit testing and tooltips take their geometry from linesArea and lineRect, so what is drawn and
 * what reacts agree. shown_ never exceeds the size of events_, which is why rows below it index
 * events_ and texts_ without a check.
 */
#include "ui/calendar/CalendarDayCell.h"

#include "core/i18n/LocaleFormat.h"
#include "ui/calendar/EventLine.h"
#include "ui/common/PlainText.h"
#include "ui/common/Theme.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <climits>

namespace orbit {

namespace {

// numberHeight measures this font and paintEvent draws with it; both must use the same one, or the
// number would not fit the space left above the lines.
QFont numberFont() {
    QFont font = Theme::current().font(TextStyle::bodySmall);
    font.setBold(true);
    return font;
}

constexpr int kPadding = 4;

} // namespace

CalendarDayCell::CalendarDayCell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("calendarDayCell"));
    // The hover highlight follows the mouse without a button held.
    setMouseTracking(true);
}

int CalendarDayCell::numberHeight() {
    return QFontMetrics(numberFont()).height() + 2;
}

void CalendarDayCell::setDay(const Day& day, bool inSelectedMonth, bool today) {
    if (day == day_ && inSelectedMonth == inSelectedMonth_ && today == today_)
        return;
    day_ = day;
    inSelectedMonth_ = inSelectedMonth;
    today_ = today;
    setAccessibleName(LocaleFormat::formatDate(day.date(), QString::fromLatin1(LocaleFormat::kYMMMMd)));
    update();
}

void CalendarDayCell::setToday(bool today) {
    if (today == today_)
        return;
    today_ = today;
    update();
}

void CalendarDayCell::setCurrent(bool current) {
    if (current == current_)
        return;
    current_ = current;
    update();
}

QColor CalendarDayCell::numberColor() const {
    return today_ ? Theme::red() : Theme::current().color(ColorRole::onSurface);
}

void CalendarDayCell::setEvents(const std::vector<CalendarEvent>& events, int count,
                                const std::map<qint64, QString>& titles) {
    // A count below the number of events delivered would make hiddenCount negative.
    count = std::max(count, int(events.size()));
    const int shown = shownCount(count, int(events.size()));
    std::map<qint64, QString> shownTitles = EventLine::titlesOf(events.data(), events.data() + shown, titles);
    // A page re-read for a write elsewhere delivers the same lines again: nothing to redraw then.
    const bool changed = count != count_ || shown != shown_ || shownTitles != titles_ ||
                         !std::equal(events.begin(), events.begin() + shown, events_.begin(), events_.begin() + shown_);
    // Held events are replaced even when the visible lines stay the same, since a later resize may
    // show more of them.
    if (events != events_)
        events_ = events;
    heldTitles_ = EventLine::titlesOf(events_.data(), events_.data() + events_.size(), titles);
    count_ = count;
    if (changed) {
        shown_ = shown;
        titles_ = std::move(shownTitles);
        linesChanged();
    }
    // INT_MAX asks how many lines would show if the page held everything. With room for 5 lines,
    // 12 events and 3 held, that is 4, more than 3, so the signal asks for 5; until more arrive
    // the cell shows 3 lines and "+9 more".
    if (shownCount(count_, INT_MAX) > int(events_.size()))
        Q_EMIT moreLinesWanted(capacity());
}

QString CalendarDayCell::moreText() const {
    const int hidden = hiddenCount();
    return hidden > 0 ? tr("+%n more", nullptr, hidden) : QString();
}

// Looks in the titles of all held events, so it also answers for a held event that has no line at
// present.
QString CalendarDayCell::lineText(const CalendarEvent& event) const {
    return EventLine::text(event, heldTitles_);
}

QString CalendarDayCell::toolTipText(const CalendarEvent& event) const {
    return EventLine::toolTipText(event, heldTitles_);
}

// With a number height of 18, a cell 120 by 100 gives left 4, top 19, width 112 and height 80. A
// cell too small for this gets a zero size, not a negative one.
QRect CalendarDayCell::linesArea() const {
    const int top = numberHeight() + 1;
    return {kPadding, top, std::max(0, width() - 2 * kPadding), std::max(0, height() - top - 1)};
}

QRect CalendarDayCell::lineRect(int row) const {
    const QRect area = linesArea();
    const int rowHeight = EventLine::rowHeight();
    return {area.left(), area.top() + row * rowHeight, area.width(), rowHeight - EventLine::kGap};
}

// Takes the row right after the last shown line, which is not the bottom row while the page holds
// fewer events than fit.
QRect CalendarDayCell::moreRect() const {
    if (hiddenCount() <= 0)
        return {};
    return lineRect(shown_).adjusted(1, 0, -1, 0);
}

int CalendarDayCell::capacity() const {
    return std::max(0, linesArea().height() / EventLine::rowHeight());
}

// With room for 5 lines, 5 events all show, but 6 show as 4 and "+2 more". With room for 1, two
// events show none and "+2 more".
int CalendarDayCell::shownCount(int count, int held) const {
    const int lines = capacity();
    return std::min(count > lines ? std::max(0, lines - 1) : count, held);
}

// Call it after shown_, count_, events_ and titles_ are set, as it reads all four.
void CalendarDayCell::linesChanged() {
    texts_.clear();
    texts_.reserve(std::size_t(shown_));
    for (const CalendarEvent& event : lines())
        texts_.push_back(EventLine::text(event, titles_));
    if (hovered_ >= shown_)
        hovered_ = kNothing;
    // A screen reader reads the day's lines with its date.
    QStringList description(texts_.begin(), texts_.end());
    if (hiddenCount() > 0)
        description.push_back(moreText());
    const QString text = description.join(QLatin1Char('\n'));
    if (text != accessibleDescription())
        setAccessibleDescription(text);
    update();
}

// Rows are 0 or more and both special results are negative, so callers test for a line with hit >=
// 0.
int CalendarDayCell::hitAt(const QPoint& point) const {
    const QRect area = linesArea();
    if (!area.contains(point))
        return kNothing;
    // A line takes the clicks on its gap too, as a list row does.
    const int row = (point.y() - area.top()) / EventLine::rowHeight();
    if (row < shown_)
        return row;
    return moreRect().contains(point) ? kMore : kNothing;
}

// Repaints just the line left and the line entered; paintEvent skips the rows outside the update
// region.
void CalendarDayCell::setHovered(int row) {
    if (row == hovered_)
        return;
    if (hovered_ >= 0)
        update(lineRect(hovered_));
    hovered_ = row;
    if (hovered_ >= 0)
        update(lineRect(hovered_));
}

void CalendarDayCell::showEventEditor(const CalendarEvent& event) {
    EventLine::openEditor(this, event);
}

void CalendarDayCell::showDayList() {
    EventLine::openDay(this, day_);
}

bool CalendarDayCell::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int hit = hitAt(help->pos());
        const QString tip = hit >= 0 ? toolTipText(events_[std::size_t(hit)]) : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // The tip stays while the mouse is within this line's rectangle, and leaving it hides
            // the tip.
            QToolTip::showText(help->globalPos(), PlainText::toolTip(tip), this, lineRect(hit));
        }
        return true;
    }
    return QWidget::event(event);
}

void CalendarDayCell::paintEvent(QPaintEvent* event) {
    const Theme& theme = Theme::current();
    QPainter painter(this);
    // The cell's 4 % tint is laid over the window's ground here, so that the fill is opaque: Qt's raster
    // engine splits every translucent fill taller than 96 lines over its thread pool and waits for it,
    // which cost the month's first frame 2.5 ms for its 42 cells.
    QColor tint = theme.color(ColorRole::onSurface);
    tint.setAlphaF(0.04f);
    painter.fillRect(rect(), Theme::composite(tint, palette().color(QPalette::Window)));
    if (current_) {
        QPen ring(theme.color(ColorRole::primary));
        ring.setWidth(2);
        painter.setPen(ring);
        // The 2-pixel pen straddles the outline, so insetting by 1 keeps the ring inside the cell.
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    painter.setOpacity(numberOpacity());
    painter.setFont(numberFont());
    painter.setPen(numberColor());
    painter.drawText(QRect(kPadding, 1, width() - 2 * kPadding, numberHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::number(day_.day));

    painter.setOpacity(1.0);
    // In a cell with no room for a line, the "+N more" row reaches below the area and is cut off
    // here.
    painter.setClipRect(linesArea());
    for (int row = 0; row < shown_; ++row) {
        const QRect line = lineRect(row);
        if (line.intersects(event->rect()))
            EventLine::paint(&painter, line, texts_[std::size_t(row)], events_[std::size_t(row)].isDone(),
                             row == hovered_);
    }
    if (hiddenCount() > 0) {
        painter.setFont(theme.font(TextStyle::bodySmall));
        painter.setPen(theme.color(ColorRole::primary));
        painter.drawText(moreRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, moreText());
    }
}

void CalendarDayCell::resizeEvent(QResizeEvent*) {
    // Asked before the shown count is worked out, so a receiver that calls setEvents at once is
    // already reflected below.
    if (shownCount(count_, INT_MAX) > int(events_.size()))
        Q_EMIT moreLinesWanted(capacity());
    // Another height fits another number of lines.
    const int shown = shownCount(count_, int(events_.size()));
    if (shown != shown_) {
        shown_ = shown;
        titles_ = EventLine::titlesOf(events_.data(), events_.data() + shown_, heldTitles_);
        linesChanged();
    }
}

void CalendarDayCell::mousePressEvent(QMouseEvent* event) {
    // Another button clears a pending press. A press on no line goes to the base class, which
    // leaves it to the parent.
    pressed_ = event->button() == Qt::LeftButton ? hitAt(event->position().toPoint()) : kNothing;
    if (pressed_ == kNothing)
        QWidget::mousePressEvent(event);
}

void CalendarDayCell::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = std::exchange(pressed_, kNothing);
    // A click counts only if released where it was pressed. As hitAt checks the current lines, the
    // row is still valid if they changed in between.
    if (event->button() != Qt::LeftButton || pressed == kNothing || hitAt(event->position().toPoint()) != pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (pressed == kMore)
        showDayList();
    else
        showEventEditor(CalendarEvent(events_[std::size_t(pressed)]));
}

void CalendarDayCell::mouseMoveEvent(QMouseEvent* event) {
    const int hit = hitAt(event->position().toPoint());
    // The "+N more" line gets the hand cursor but no highlight, so hovered_ is never kMore.
    setHovered(hit >= 0 ? hit : kNothing);
    if (hit == kMore)
        setCursor(Qt::PointingHandCursor);
    else if (testAttribute(Qt::WA_SetCursor))
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void CalendarDayCell::leaveEvent(QEvent* event) {
    setHovered(kNothing);
    QWidget::leaveEvent(event);
}

} // namespace orbit
