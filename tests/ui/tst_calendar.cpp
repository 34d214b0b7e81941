// The Calendar destination's page: the month header and its controls, the month picker, "Add card", the
// kept month across destinations, today at midnight, the keyboard, and the busy month's screenshots.

#include "CalendarUiSupport.h"

#include "core/db/AppDatabase.h"
#include "core/db/records/TodoEntry.h"
#include "support/KanbanRecords.h"
#include "support/PlanRecords.h"
#include "ui/calendar/CalendarDayCell.h"
#include "ui/calendar/CalendarView.h"
#include "ui/common/AlertDialog.h"
#include "ui/common/SnackBar.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// The initializer runs before main(), so the time zone is set before any test computes a local
// time. The days and the clock change below depend on it.
const bool berlin = useBerlinTime();

// Searches all descendants by object name and gives null when there is no such button.
QPushButton* dialogButton(QWidget* dialog, const QString& name) {
    return dialog->findChild<QPushButton*>(name);
}

} // namespace

// The shown month lives in a kept CalendarModel and not in the page, so init() and cleanup() drop
// it around each test. Tests that depend on the date create their ScopedFakeClock before the
// AppFixture: the model takes its first month from the clock, and the clock, destroyed last,
// outlasts the application.
class TestCalendar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void headerShowsTheMonthAndTurnsIt_data();
    void headerShowsTheMonthAndTurnsIt();
    void jumpToCurrentDate();
    void pickedMonthIsShown();
    void addCardCreatesAnArmedCardAndOpensItsEditor();
    void addCardFailureIsShownAndOpensNothing();
    void monthSurvivesOtherDestinationsAndRebuilds();
    void todayMovesAtMidnight();
    void keyboard();
    void screenshots();
};

void TestCalendar::init() {
    // Each test starts on a new kept model (the month of its own clock).
    CalendarModel::releaseKept();
}

// Runs after failed tests too, so the model does not live on with a fake clock's month.
void TestCalendar::cleanup() {
    CalendarModel::releaseKept();
}

// Two rows cross the turn of the year, one in each direction, where the year must change along
// with the month; the third stays within a year.
void TestCalendar::headerShowsTheMonthAndTurnsIt_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("December to January") << 2024 << 12 << true << "December 2024"
                                         << "January 2025";
    QTest::newRow("January back to December") << 2025 << 1 << false << "January 2025"
                                              << "December 2024";
    QTest::newRow("within a year") << 2024 << 9 << false << "September 2024"
                                   << "August 2024";
}

void TestCalendar::headerShowsTheMonthAndTurnsIt() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(bool, forward);
    QFETCH(QString, before);
    QFETCH(QString, after);
    ScopedFakeClock clock(localMs(2024, 6, 15, 12));
    AppFixture fixture(true);
    TabCalendarView* tab = openCalendar(fixture);
    QVERIFY(tab);
    // The clock stands in June 2024, so the header can show the row's month only by following the
    // model.
    tab->model()->setSelectedMonth({year, month});
    QCOMPARE(tab->monthButton()->text(), before);
    QCOMPARE(tab->monthButton()->width(), 200);
    QTest::mouseClick(forward ? tab->nextButton() : tab->previousButton(), Qt::LeftButton);
    QCOMPARE(tab->monthButton()->text(), after);
    const Month shown = tab->model()->selectedMonth();
    QCOMPARE(shown, (forward ? Month{year, month}.next() : Month{year, month}.previous()));
    // The grid turned with the header: its first cell is the Monday on or before the 1st.
    const QDate first(shown.year, shown.month, 1);
    // dayOfWeek() counts Monday as 1, so the shift is 0 for a Monday and -6 for a Sunday. 1
    // January 2025 is a Wednesday (3): 1 - 3 = -2 gives Monday 30 December 2024.
    QCOMPARE(tab->grid()->cells().front()->day().toDate(), first.addDays(1 - first.dayOfWeek()));
    // And back again.
    QTest::mouseClick(forward ? tab->previousButton() : tab->nextButton(), Qt::LeftButton);
    QCOMPARE(tab->monthButton()->text(), before);
}

void TestCalendar::jumpToCurrentDate() {
    ScopedFakeClock clock(localMs(2026, 2, 14, 9));
    AppFixture fixture(true);
    TabCalendarView* tab = openCalendar(fixture);
    QCOMPARE(tab->model()->selectedMonth(), (Month{2026, 2}));
    tab->model()->setSelectedMonth({2019, 7});
    // cellOf() gives null for a day that is not on the page, which proves the jump below has
    // something to do.
    QVERIFY(!tab->grid()->cellOf(QDate(2026, 2, 14)));
    QTest::mouseClick(tab->todayButton(), Qt::LeftButton);
    QCOMPARE(tab->model()->selectedMonth(), (Month{2026, 2}));
    QCOMPARE(tab->monthButton()->text(), QStringLiteral("February 2026"));
    CalendarDayCell* today = tab->grid()->cellOf(QDate(2026, 2, 14));
    // The pointer is tested first, so a missing cell fails the check and does not crash it.
    QVERIFY(today && today->isToday());
    QCOMPARE(today->numberColor(), Theme::red());
    QCOMPARE(tab->todayButton()->accessibleName(), QStringLiteral("Jump to current date"));
}

void TestCalendar::pickedMonthIsShown() {
    ScopedFakeClock clock(localMs(2024, 6, 15, 12));
    AppFixture fixture(true);
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2024, 3});
    QTest::mouseClick(tab->monthButton(), Qt::LeftButton);
    QTRY_VERIFY(OverlayDialog::topmost());
    OverlayDialog* picker = OverlayDialog::topmost();
    auto* calendar = picker->findChild<QCalendarWidget*>();
    QVERIFY(calendar);
    // Opens on the first of the shown month, 100 years either side.
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 1));
    // The limit is counted in days, 100 times 365, so leap days make it a little less than 100
    // calendar years: the lower end is 26 March 1924.
    QCOMPARE(calendar->minimumDate(), QDate(2024, 3, 1).addDays(-36500));
    QCOMPARE(calendar->maximumDate(), QDate(2024, 3, 1).addDays(36500));
    // The 23rd is picked on purpose: only year and month are taken over from the date.
    calendar->setSelectedDate(QDate(2031, 11, 23));
    QTest::mouseClick(dialogButton(picker, QStringLiteral("pickerOk")), Qt::LeftButton);
    QTRY_COMPARE(tab->model()->selectedMonth(), (Month{2031, 11}));
    QCOMPARE(tab->monthButton()->text(), QStringLiteral("November 2031"));
}

void TestCalendar::addCardCreatesAnArmedCardAndOpensItsEditor() {
    ScopedFakeClock clock(localMs(2024, 6, 15, 23, 50));
    AppFixture fixture(true);
    // Collects the editor requests of the page; it is created before the click so that none is
    // missed.
    EditorRequests editors;
    TabCalendarView* tab = openCalendar(fixture);
    QCOMPARE(tab->addCardButton()->accessibleName(), QStringLiteral("Add card"));
    QTest::mouseClick(tab->addCardButton(), Qt::LeftButton);
    QCOMPARE(editors.cards.size(), std::size_t(1));
    const CardEditorRequest request = editors.cards.front();
    QVERIFY(request.isNew);
    QVERIFY(request.mustSetReminder);
    const auto card = AppDatabase::instance().kbCardDao().getOne(request.cardId);
    QVERIFY(card);
    // Both ids are 0: a card made from the calendar belongs to no board and no list.
    QCOMPARE(card->kanbanId, 0);
    QCOMPARE(card->listId, 0);
    QVERIFY(card->name.isEmpty());
    // 23:50 proposes midnight, on the next day, which is armed.
    QCOMPARE(card->remindTime, localMs(2024, 6, 16, 0, 0));
    const auto entries = AppDatabase::instance().todoEntryDao().getForEntry(TodoEntry::kCard, card->id);
    QCOMPARE(entries.size(), std::size_t(1));
    QCOMPARE(entries.front().remindTime, card->remindTime);
    // It appears on its reminder day (on this page: the 16th) through the page query.
    CalendarDayCell* cell = tab->grid()->cellOf(QDate(2024, 6, 16));
    // The cell is filled by a query that answers later, hence the wait; the line below may index
    // only after it.
    QTRY_COMPARE(cell->lines().size(), std::size_t(1));
    QCOMPARE(cell->lines()[0].id, card->id);
}

void TestCalendar::addCardFailureIsShownAndOpensNothing() {
    AppFixture fixture(true);
    EditorRequests editors;
    TabCalendarView* tab = openCalendar(fixture);
    // With the table gone the insert must fail, which drives the error path without a special
    // hook.
    AppDatabase::instance().connection().exec("DROP TABLE KbCards");
    QTest::mouseClick(tab->addCardButton(), Qt::LeftButton);
    // The editor must not open for a card that was never stored; this is checked before waiting
    // for the message.
    QCOMPARE(editors.count(), 0);
    QTRY_VERIFY(SnackBar::current());
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("Failed to add the card"));
}

void TestCalendar::monthSurvivesOtherDestinationsAndRebuilds() {
    ScopedFakeClock clock(localMs(2024, 6, 15, 12));
    AppFixture fixture(true);
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2021, 2});
    auto* main = fixture.screen<MainView>();
    main->select(MainView::about);
    // Waits until the old page is destroyed. From here `tab` dangles, and it is fetched again
    // before it is used.
    QTRY_VERIFY(!main->findChild<TabCalendarView*>());
    tab = openCalendar(fixture);
    // The page is a new widget, so the month can only have come from the kept model.
    QCOMPARE(tab->model()->selectedMonth(), (Month{2021, 2}));
    QCOMPARE(tab->monthButton()->text(), QStringLiteral("February 2021"));
    // A language change rebuilds every screen; the page stays and speaks the new language.
    SettingsController::getInstance().setLocale(
        SettingsController::qLocale(SettingsController::AppLocale::SimplifiedChinese));
    // The old pointer is only compared, never followed: a different address means that the page
    // has been rebuilt.
    QTRY_VERIFY(openCalendar(fixture) && openCalendar(fixture) != tab);
    tab = openCalendar(fixture);
    QCOMPARE(tab->model()->selectedMonth(), (Month{2021, 2}));
    QCOMPARE(tab->monthButton()->text(), QStringLiteral("2021年2月"));
    // The settings controller is one object for the whole program, so the language is put back for
    // the tests that follow.
    SettingsController::getInstance().setLocale(SettingsController::qLocale(SettingsController::AppLocale::English));
}

void TestCalendar::todayMovesAtMidnight() {
    // The night the clocks go back (25 hours long).
    ScopedFakeClock clock(localMs(2024, 10, 26, 23, 59, 59));
    AppFixture fixture(true);
    TabCalendarView* tab = openCalendar(fixture);
    QVERIFY(tab->grid()->cellOf(QDate(2024, 10, 26))->isToday());
    // Two seconds pass, from 23:59:59 to 00:00:01. Moving the fake clock tells nobody, so
    // checkToday() has to be called after it.
    clock->set(localMs(2024, 10, 27, 0, 0, 1));
    tab->model()->checkToday(); // what the model's midnight timer does
    QVERIFY(!tab->grid()->cellOf(QDate(2024, 10, 26))->isToday());
    CalendarDayCell* today = tab->grid()->cellOf(QDate(2024, 10, 27));
    QVERIFY(today->isToday());
    QCOMPARE(today->numberColor(), Theme::red());
    // At the month's end the page stays on the month that was chosen; the new day is on the next page.
    clock->set(localMs(2024, 11, 1, 0, 0, 1));
    // The clock jumps to 1 November while October is shown. Its page runs on from Monday 30
    // September into November, so the new day has a cell without turning the page.
    tab->model()->checkToday();
    QCOMPARE(tab->model()->selectedMonth(), (Month{2024, 10}));
    CalendarDayCell* first = tab->grid()->cellOf(QDate(2024, 11, 1));
    QVERIFY(first->isToday());
    // Days of a neighbouring month are drawn at half strength, and being today does not change
    // that.
    QCOMPARE(first->numberOpacity(), 0.5);
    // Walks the whole grid so that no cell keeps the mark from an earlier day.
    for (CalendarDayCell* cell : tab->grid()->cells())
        QCOMPARE(cell->isToday(), cell == first);
}

// Follows one keyboard position through the grid: the test reads currentIndex() and translates it
// to a date, since an index means another day once the page turns.
void TestCalendar::keyboard() {
    ScopedFakeClock clock(localMs(2024, 9, 18, 12));
    AppFixture fixture(true);
    EditorRequests editors;
    addPlan(1, QStringLiteral("Reading"));
    addTask(11, 1, localMs(2024, 9, 19, 8));
    TabCalendarView* tab = openCalendar(fixture);
    // Every control is a Tab stop; the icon buttons have names.
    QCOMPARE(checkKeyboardAndNames(tab), QString());

    CalendarView* grid = tab->grid();
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    // The keyboard starts on today.
    QCOMPARE(grid->cells()[std::size_t(grid->currentIndex())]->day().toDate(), QDate(2024, 9, 18));
    QVERIFY(grid->cells()[std::size_t(grid->currentIndex())]->isCurrent());
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(grid->cells()[std::size_t(grid->currentIndex())]->day().toDate(), QDate(2024, 9, 19));
    // The task's line must have arrived before Enter is pressed; on a day still empty there would
    // be nothing to open.
    QTRY_COMPARE(grid->cells()[std::size_t(grid->currentIndex())]->lines().size(), std::size_t(1));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(editors.plans.size(), std::size_t(1));
    QCOMPARE(editors.plans.front().planId, 1);
    QCOMPARE(editors.plans.front().taskId, 11);

    // Down from the last week crosses into October and turns the page.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    // From the 19th, one Down gives 26 September and the second 3 October, which lies in the next
    // month, so the page turns with it.
    QCOMPARE(tab->model()->selectedMonth(), (Month{2024, 10}));
    QCOMPARE(grid->cells()[std::size_t(grid->currentIndex())]->day().toDate(), QDate(2024, 10, 3));
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(tab->model()->selectedMonth(), (Month{2024, 9}));
    QCOMPARE(grid->cells()[std::size_t(grid->currentIndex())]->day().toDate(), QDate(2024, 9, 26));

    // Page Down / Page Up / Home work wherever the focus is on the page.
    tab->monthButton()->setFocus();
    QTest::keyClick(tab->monthButton(), Qt::Key_PageDown);
    QCOMPARE(tab->model()->selectedMonth(), (Month{2024, 10}));
    // The months run September, October, November with the two Page Downs, then back three to
    // August, so Home has a real way to go to September.
    QTest::keyClick(grid, Qt::Key_PageDown);
    QCOMPARE(tab->model()->selectedMonth(), (Month{2024, 11}));
    QTest::keyClick(grid, Qt::Key_PageUp);
    QTest::keyClick(grid, Qt::Key_PageUp);
    QTest::keyClick(grid, Qt::Key_PageUp);
    QCOMPARE(tab->model()->selectedMonth(), (Month{2024, 8}));
    QTest::keyClick(grid, Qt::Key_Home);
    QCOMPARE(tab->model()->selectedMonth(), (Month{2024, 9}));
    QCOMPARE(grid->cells()[std::size_t(grid->currentIndex())]->day().toDate(), QDate(2024, 9, 18));
    // A click on a day (here on its events' area) makes it the keyboard's day.
    CalendarDayCell* clicked = grid->cellOf(QDate(2024, 9, 24));
    // The 24th has no events in this test, so the click at the place of its first line selects the
    // day and opens nothing.
    QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->lineRect(0).center());
    QVERIFY(clicked->isCurrent());
    QCOMPARE(grid->cells()[std::size_t(grid->currentIndex())], clicked);

    // Space opens the whole day; Enter on the month button opens the picker.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Space);
    QTRY_VERIFY(OverlayDialog::topmost());
    // The day's dialog must be gone before the next step; otherwise the wait for a topmost dialog
    // could be met by the old one.
    OverlayDialog::topmost()->close();
    QTRY_VERIFY(!OverlayDialog::topmost());
    tab->monthButton()->setFocus();
    QTest::keyClick(tab->monthButton(), Qt::Key_Space);
    // The calendar widget inside tells the month picker from the dialog that Space opens for a
    // day.
    QTRY_VERIFY(OverlayDialog::topmost() && OverlayDialog::topmost()->findChild<QCalendarWidget*>());
}

// Pictures are made only on request, but unlike plain screenshots the end of the test also checks
// that the header text fits in each language.
void TestCalendar::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    ScopedFakeClock clock(localMs(2024, 9, 18, 12));
    AppFixture fixture(true);
    // A busy September: every day has a task, an open card and an item; some are done; a few days more
    // than a cell holds.
    KanbanRecords kanban;
    const KbKanban board = kanban.addKanban(QStringLiteral("Home"), 0);
    const KbList list = kanban.addList(board.id, QStringLiteral("To do"));
    addPlan(1, QStringLiteral("Morning reading"));
    const QStringList names{QStringLiteral("Call the plumber about the kitchen sink"), QStringLiteral("Gym"),
                            QStringLiteral("Buy flowers"), QStringLiteral("<p>Chapter <b>4</b></p>"),
                            QStringLiteral("Pay rent")};
    // Numbers the tasks, which need an id from the caller. For cards and items it only moves on so
    // that the names keep changing.
    qint64 id = 100;
    // 42 days are six full weeks from Monday 26 August to 6 October, the page that September 2024
    // fills.
    for (int d = 0; d < 42; ++d) {
        const QDate date = QDate(2024, 8, 26).addDays(d);
        // The days with d = 4, 13, 22, 31 and 40 get nine events, the rest three.
        const int count = d % 9 == 4 ? 9 : 3;
        for (int e = 0; e < count; ++e) {
            // With e from 0 to 8 the hours run from 7 to 23. A tenth event would ask for hour 25,
            // which is no valid QTime.
            const qint64 when = QDateTime(date, QTime(7 + 2 * e, 15 * (e % 4))).toMSecsSinceEpoch();
            // The remainder picks the kind, so three events are one task, one card and one item,
            // and nine are three of each.
            if (e % 3 == 0) {
                addTask(++id, 1, when, d % 4 == 0 ? 0 : -1);
                // The text goes into the SQL between single quotes, so the names above must not
                // contain one. On the first day the task has id 101, and 101 % 5 = 1 gives "Gym".
                AppDatabase::instance().connection().exec("UPDATE PlanTasks SET Comment = '" +
                                                          names[int(id % names.size())].toStdString() +
                                                          "' WHERE Id = " + std::to_string(id));
            } else if (e % 3 == 1) {
                KbCard card = kanban.addCard(list, names[int((id + 1) % names.size())]);
                card.remindTime = when;
                card.status = d % 5 == 0 ? 1 : 0;
                AppDatabase::instance().kbCardDao().replaceOne(card);
                ++id;
            } else {
                // An item needs a checklist and that needs a card, so a parent is made for each;
                // the reminder is set on the item alone.
                const KbCard owner = kanban.addCard(list, QStringLiteral("owner"));
                KbChecklist checklist = kanban.addChecklist(owner, QStringLiteral("Steps"), 1);
                KbChecklistItem item = kanban.addItem(checklist, names[int((id + 2) % names.size())]);
                item.remindTime = when;
                AppDatabase::instance().kbChecklistItemDao().replaceOne(item);
                ++id;
            }
        }
    }
    screenshotAllVariants(fixture, QStringLiteral("calendar_busy_month"), [&] { openCalendar(fixture); });
    // Text must not be cut in any language: the weekday names and the month fit their places.
    for (const Variant& variant : screenshotVariants()) {
        SettingsController::getInstance().setLocale(variant.locale);
        // Changing the language rebuilds the screens, so the page is awaited and then fetched
        // anew; a pointer from the round before would be stale.
        QTRY_VERIFY(openCalendar(fixture));
        TabCalendarView* tab = openCalendar(fixture);
        QTRY_VERIFY(tab->isVisible());
        const QFontMetrics metrics(tab->monthButton()->font());
        // The button keeps its width whatever the text, so a longer month name would be cut and
        // not widen it. The suffix names the variant that failed.
        QVERIFY2(metrics.horizontalAdvance(tab->monthButton()->text()) < tab->monthButton()->width(),
                 qPrintable(variant.suffix));
    }
    SettingsController::getInstance().setLocale(SettingsController::qLocale(SettingsController::AppLocale::English));
}

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
