/*
 * Builds the date and time pickers as alerts around a calendar or two number wheels, and hands the
 * other prompts to SnackBar and TermsDialog. A picker returns at once; the chosen value arrives
 * later through a callback wrapped by the public methods, which hold the calling view in a
 * QPointer and drop the value if that view is gone or hidden. pickDateTime() chains the two: the
 * accepted date opens the time picker, and only an accepted time runs the caller's callback.
 */
#include "ui/common/Prompts.h"

#include "core/base/Clock.h"
#include "core/base/Utils.h"
#include "ui/common/AlertDialog.h"
#include "ui/common/NumberWheel.h"
#include "ui/common/SnackBar.h"
#include "ui/common/TermsDialog.h"
#include "ui/common/Theme.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>

#include <algorithm>

namespace orbit::ui {

namespace {

QString text(const char* source) {
    // The context must stay "Utils", the same as in the QT_TRANSLATE_NOOP marks around the
    // literals, or the lookup finds no translation and returns the English source.
    return QCoreApplication::translate("Utils", source);
}

bool onScreen(const QPointer<QWidget>& view) {
    // The QPointer turns null when the widget is destroyed; a null context is therefore treated
    // like a closed view, and its callback never runs.
    return view && view->isVisible();
}

// The month button of the calendar's title bar is sized for the shown month, so a longer name (December,
// in a large font) is cut when the page turns; make room for the longest one.
void fitMonthButton(QCalendarWidget* calendar) {
    // The name is internal to Qt, so the button may not be found; the calendar then keeps its
    // usual width.
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    if (!month)
        return;
    const QFontMetrics metrics(month->font());
    int widest = 0;
    for (int m = 1; m <= 12; ++m)
        widest = qMax(widest, metrics.horizontalAdvance(calendar->locale().standaloneMonthName(m)));
    // Room for the menu arrow and the button's padding. A style sheet of its own, because the application's
    // one sets tool buttons' min-width when the button is polished, after anything set here directly.
    month->setStyleSheet(QStringLiteral("min-width: %1px;").arg(widest + metrics.height() * 2));
}

// The date picker: a calendar with the given day chosen, the range around it, today marked.
void openDatePicker(QWidget* context, const QDate& selected, const QDate& minimum, const QDate& maximum,
                    std::function<void(QDate)> picked) {
    auto* alert = new AlertDialog(context, text(QT_TRANSLATE_NOOP("Utils", "Select date")));
    alert->setObjectName(QStringLiteral("datePicker"));
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setDateRange(minimum, maximum);
    calendar->setSelectedDate(selected);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Weeks start on Monday as on the month page, whatever the locale's custom.
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setMinimumSize(320, 260);
    QTextCharFormat today;
    today.setFontWeight(QFont::Bold);
    today.setForeground(Theme::current().color(ColorRole::primary));
    calendar->setDateTextFormat(QDate::currentDate(), today);
    fitMonthButton(calendar);
    alert->setContent(calendar);
    alert->addAction(text(QT_TRANSLATE_NOOP("Utils", "Cancel")), {}, true, QStringLiteral("pickerCancel"));
    // The day is read when the button is pressed, so the handler gets the one marked then, not the
    // initial one.
    QPushButton* ok = alert->addAction(
        text(QT_TRANSLATE_NOOP("Utils", "OK")), [calendar, picked] { picked(calendar->selectedDate()); }, true,
        QStringLiteral("pickerOk"));
    // Chosen before present(), because showing an overlay keeps only a default button that is
    // already set.
    ok->setDefault(true);
    // This signal comes with a double click or Enter on a day; it takes that day without OK, so
    // the alert has to be closed here.
    QObject::connect(calendar, &QCalendarWidget::activated, alert, [alert, picked](QDate date) {
        picked(date);
        alert->close();
    });
    alert->present();
    // The days take the keyboard: arrows move the day, Enter takes it.
    calendar->setFocus(Qt::OtherFocusReason);
}

void openTimePicker(QWidget* context, const QTime& initial, std::function<void(QTime)> picked) {
    auto* alert = new AlertDialog(context, text(QT_TRANSLATE_NOOP("Utils", "Select time")));
    alert->setObjectName(QStringLiteral("timePicker"));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    auto* hour = new NumberWheel(0, 23, initial.hour(), body);
    hour->setObjectName(QStringLiteral("timePickerHour"));
    hour->setAccessibleName(text(QT_TRANSLATE_NOOP("Utils", "Hour")));
    auto* colon = new QLabel(QStringLiteral(":"), body);
    Theme::setTextStyle(colon, TextStyle::headlineSmall);
    auto* minute = new NumberWheel(0, 59, initial.minute(), body);
    minute->setObjectName(QStringLiteral("timePickerMinute"));
    minute->setMinimumDigits(2);
    minute->setAccessibleName(text(QT_TRANSLATE_NOOP("Utils", "Minute")));
    row->addWidget(hour);
    row->addWidget(colon);
    row->addWidget(minute);
    row->addStretch(1);
    alert->setContent(body);
    alert->addAction(text(QT_TRANSLATE_NOOP("Utils", "Cancel")), {}, true, QStringLiteral("pickerCancel"));
    QPushButton* ok = alert->addAction(
        text(QT_TRANSLATE_NOOP("Utils", "OK")),
        [hour, minute, picked] { picked(QTime(hour->value(), minute->value())); }, true, QStringLiteral("pickerOk"));
    ok->setDefault(true);
    alert->present();
    hour->setFocus(Qt::OtherFocusReason);
}

} // namespace

void Prompts::pickDate(QWidget* context, const QDate& initialDate, std::function<void(QDate)> callback) {
    QPointer<QWidget> view(context);
    // kRangeDays is 36500, so the calendar reaches a little under 100 years either way from the
    // initial date.
    openDatePicker(context, initialDate, initialDate.addDays(-kRangeDays), initialDate.addDays(kRangeDays),
                   [view, callback](QDate date) {
                       if (onScreen(view) && callback)
                           callback(date);
                   });
}

void Prompts::pickDate(QWidget* context, const QDate& initialDate, const QDate& minimum, const QDate& maximum,
                       std::function<void(QDate)> callback) {
    QPointer<QWidget> view(context);
    // A maximum before the minimum is raised to it, since std::clamp needs its bounds in order: 10
    // May to 3 May leaves only 10 May. With 1 to 15 May, an initial 20 May opens on 15 May.
    const QDate last = std::max(minimum, maximum);
    openDatePicker(context, std::clamp(initialDate, minimum, last), minimum, last, [view, callback](QDate date) {
        if (onScreen(view) && callback)
            callback(date);
    });
}

void Prompts::pickDateTime(QWidget* context, qint64 timeMs, std::function<void(QDateTime)> callback) {
    QDateTime start;
    // A time of 0 counts as not set yet, so the pickers start from a time that Utils::atFuture()
    // derives from now.
    if (timeMs == 0) {
        start = orbit::Utils::atFuture(Clock::nowLocal());
    } else {
        start = QDateTime::fromMSecsSinceEpoch(timeMs);
        // Cut to the whole minute the wheels can show: 14:35:42 becomes 14:35:00.
        start.setTime(QTime(start.time().hour(), start.time().minute()));
    }
    const QDate today = Clock::nowLocal().date();
    QPointer<QWidget> view(context);
    openDatePicker(context, start.date(), today.addDays(-kRangeDays), today.addDays(kRangeDays),
                   [view, start, callback](QDate date) {
                       // The view may have gone while the calendar was open; it is checked before
                       // the QPointer is used as the context of the next picker, and again once a
                       // time is chosen.
                       if (!onScreen(view))
                           return;
                       openTimePicker(view, start.time(), [view, date, callback](QTime time) {
                           if (onScreen(view) && callback)
                               callback(QDateTime(date, time));
                       });
                   });
}

void Prompts::pickTime(QWidget* context, const QTime& initialTime, std::function<void(QTime)> callback) {
    QPointer<QWidget> view(context);
    openTimePicker(context, initialTime, [view, callback](QTime time) {
        if (onScreen(view) && callback)
            callback(time);
    });
}

void Prompts::showSnackBar(QWidget* context, const QString& message) {
    // SnackBar::show() makes no bar when the context is null or hidden; the message is then
    // dropped silently.
    SnackBar::show(context, message);
}

void Prompts::showSnackBar(QWidget* context, const QString& message, const QString& actionText,
                           std::function<void()> action, int durationMs) {
    SnackBar::show(context, message, actionText, std::move(action), durationMs);
}

void Prompts::showTerms(QWidget* context, bool serviceAgreement) {
    auto* dialog = new TermsDialog(context, serviceAgreement);
    dialog->present();
}

} // namespace orbit::ui
