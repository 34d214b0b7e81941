#include "ui/calendar/CalendarDayCell.h"

#include "core/i18n/LocaleFormat.h"
#include "ui/calendar/MiniEventListView.h"
#include "ui/common/Theme.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace orbit {

namespace {

QFont numberFont() {
    QFont font = Theme::current().font(TextStyle::bodySmall);
    font.setBold(true);
    return font;
}

constexpr int kPadding = 4;

} // namespace

CalendarDayCell::CalendarDayCell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("calendarDayCell"));
    events_ = new MiniEventListView(true, this);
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
    events_->setDay(day);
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

void CalendarDayCell::paintEvent(QPaintEvent*) {
    const Theme& theme = Theme::current();
    QPainter painter(this);
    QColor ground = theme.color(ColorRole::onSurface);
    ground.setAlphaF(0.04f);
    painter.fillRect(rect(), ground);
    if (current_) {
        QPen ring(theme.color(ColorRole::primary));
        ring.setWidth(2);
        painter.setPen(ring);
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    painter.setOpacity(numberOpacity());
    painter.setFont(numberFont());
    painter.setPen(numberColor());
    painter.drawText(QRect(kPadding, 1, width() - 2 * kPadding, numberHeight()), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::number(day_.day));
}

void CalendarDayCell::resizeEvent(QResizeEvent*) {
    const int top = numberHeight() + 1;
    events_->setGeometry(kPadding, top, std::max(0, width() - 2 * kPadding), std::max(0, height() - top - 1));
}

} // namespace orbit
