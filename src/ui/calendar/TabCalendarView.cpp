/*
 * Assembles the calendar page: a header with month controls, the weekday names and the grid. The
 * buttons do not touch the grid; they set the month on the shared model, whose changed signal
 * reaches the grid and updateMonth() independently. The shortcuts click the same buttons, so
 * keyboard and mouse take one path. Adding a card is separate: it creates the record first and
 * then opens its editor.
 */
#include "ui/calendar/TabCalendarView.h"

#include "core/calendar/CalendarActions.h"
#include "core/i18n/LocaleFormat.h"
#include "ui/calendar/CalendarView.h"
#include "ui/calendar/CalendarWeekBarView.h"
#include "ui/common/ActionGuard.h"
#include "ui/common/IconButton.h"
#include "ui/common/Prompts.h"
#include "ui/common/Theme.h"
#include "ui/kanban/CardEditorLauncher.h"
#include "ui/shell/TabHeader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace orbit {

TabCalendarView::TabCalendarView(QWidget* parent) : QWidget(parent), model_(CalendarModel::kept()) {
    setObjectName(QStringLiteral("tabCalendarView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin, Theme::kPageMargin);
    layout->setSpacing(Theme::kSpace3);

    auto* header = new TabHeader(tr("Calendar"), this);
    // The month controls sit centred in the space between the title and the trailing buttons.
    auto* navigation = new QWidget;
    navigation->setObjectName(QStringLiteral("calendarNavigation"));
    auto* row = new QHBoxLayout(navigation);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Theme::kSpace1);
    previous_ = new IconButton(QStringLiteral("chevron_left"), tr("Previous month"), navigation);
    previous_->setObjectName(QStringLiteral("previousMonthButton"));
    month_ = new QPushButton(navigation);
    month_->setObjectName(QStringLiteral("monthButton"));
    // A fixed width keeps the arrow buttons in place while month names of different lengths pass
    // by.
    month_->setFixedWidth(200);
    Theme::setButtonStyle(month_, ButtonStyle::text);
    next_ = new IconButton(QStringLiteral("chevron_right"), tr("Next month"), navigation);
    next_->setObjectName(QStringLiteral("nextMonthButton"));
    row->addStretch(1);
    row->addWidget(previous_);
    row->addWidget(month_);
    row->addWidget(next_);
    row->addStretch(1);
    header->addTrailing(navigation);
    addCard_ = new IconButton(QStringLiteral("add"), tr("Add card"));
    addCard_->setObjectName(QStringLiteral("addCardButton"));
    header->addTrailing(addCard_);
    today_ = new IconButton(QStringLiteral("calendar_today"), tr("Jump to current date"));
    today_->setObjectName(QStringLiteral("jumpToTodayButton"));
    header->addTrailing(today_);
    // The navigation takes the header's free space instead of the stretch behind the title, so the
    // month sits centred between the title and the trailing buttons.
    if (auto* headerLayout = qobject_cast<QHBoxLayout*>(header->layout())) {
        headerLayout->setStretch(1, 0);
        headerLayout->setStretchFactor(navigation, 1);
    }
    layout->addWidget(header);

    weekBar_ = new CalendarWeekBarView(this);
    layout->addWidget(weekBar_);
    grid_ = new CalendarView(model_, this);
    // The grid alone has a stretch here, so it takes the height the header and weekday names
    // leave.
    layout->addWidget(grid_, 1);

    connect(previous_, &QToolButton::clicked, this,
            [this] { model_->setSelectedMonth(model_->selectedMonth().previous()); });
    connect(next_, &QToolButton::clicked, this, [this] { model_->setSelectedMonth(model_->selectedMonth().next()); });
    // The current month is asked for at each click, so a page left open past the end of a month
    // still jumps correctly.
    connect(today_, &QToolButton::clicked, this, [this] { model_->setSelectedMonth(Month::current()); });
    connect(month_, &QPushButton::clicked, this, &TabCalendarView::pickMonth);
    connect(addCard_, &QToolButton::clicked, this, &TabCalendarView::createCard);
    connect(model_.get(), &CalendarModel::changed, this, &TabCalendarView::updateMonth);

    const auto shortcut = [this](QKeySequence key, auto action) {
        auto* s = new QShortcut(key, this);
        // The keys work when this widget or one of its children has the focus, and stay free for
        // other parts of the window.
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, action);
    };
    // Going through click() means a disabled button also disables its key.
    shortcut(QKeySequence(Qt::Key_PageUp), [this] { previous_->click(); });
    shortcut(QKeySequence(Qt::Key_PageDown), [this] { next_->click(); });
    shortcut(QKeySequence(Qt::Key_Home), [this] { today_->click(); });
    // The changed signal reports only later changes, so the first month name has to be set here.
    updateMonth();
}

QString TabCalendarView::monthText(const Month& month) {
    return LocaleFormat::formatDate(month.date(), QString::fromLatin1(LocaleFormat::kYMMMM));
}

void TabCalendarView::updateMonth() {
    month_->setText(monthText(model_->selectedMonth()));
    month_->setAccessibleDescription(tr("Choose a month"));
}

void TabCalendarView::pickMonth() {
    // The callback holds its own copy of the handle instead of this, so a choice made after the
    // page is destroyed still has a model to act on.
    const CalendarModel::Handle model = model_;
    ui::Prompts::pickDate(this, model_->selectedMonth().date().date(), [model](QDate date) {
        // Only the month counts: picking 17 May 2024 selects {2024, 5} and drops the day.
        model->setSelectedMonth({date.year(), date.month()});
    });
}

void TabCalendarView::createCard() {
    qint64 cardId = 0;
    // The editor opens only after the card was created; on failure the method leaves here, so the
    // initial id 0 is not passed on.
    if (!ActionGuard::run(this, tr("Failed to add the card"), [&] { cardId = CalendarActions::createCard(); }))
        return;
    CardEditorLauncher::open(this, {.cardId = cardId, .isNew = true, .mustSetReminder = true});
}

} // namespace orbit
