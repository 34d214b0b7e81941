// The month grid: its pages (rows, neighbouring days, today), the cell-size rule, which day an event
// lands on, the order of a day's events, and one page query per change.

#include "CalendarUiSupport.h"

#include "core/db/AppDatabase.h"
#include "support/KanbanRecords.h"
#include "support/PlanRecords.h"
#include "ui/calendar/CalendarDayCell.h"
#include "ui/calendar/CalendarView.h"

#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// As a namespace-scope constant this runs before main(), so the zone is set before any data row
// calls localMs(). The rows around 27 October 2024 need it, as that day has 25 hours only where
// clocks go back then.
const bool berlin = useBerlinTime();

// Packs status and type into one number, the status as the tens digit: a done card (status 1, type
// 2) becomes 12, a pending checklist item (status 0, type 3) becomes 3. The id alone would not do,
// since events of different types can share one. The cell's order is kept, so comparing the result
// checks sorting too.
std::vector<std::pair<int, qint64>> keysOf(CalendarDayCell* cell) {
    std::vector<std::pair<int, qint64>> keys;
    for (const CalendarEvent& e : cell->dayEvents())
        keys.push_back({e.status * 10 + e.type, e.id});
    return keys;
}

// Counts the paint events of the cells.
class PaintCounter : public QObject {
public:
    // Counting starts here: paint events delivered before the filter is installed are not seen, so
    // let pending ones run first.
    explicit PaintCounter(const std::vector<CalendarDayCell*>& cells) {
        for (CalendarDayCell* cell : cells)
            cell->installEventFilter(this);
    }
    // value() gives 0 for a cell that was never painted and adds no entry for it.
    int of(QObject* cell) const { return paints_.value(cell); }
    int total() const {
        int sum = 0;
        for (const int n : paints_)
            sum += n;
        return sum;
    }

protected:
    // Returning false passes the event on, so the cell still paints as usual and the count has no
    // effect on what it shows.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints_[watched];
        return false;
    }

private:
    QHash<QObject*, int> paints_;
};

// addCard() takes only the list and the name, so the reminder and status are set afterwards and
// the card is stored again. A remindTime of 0 means no reminder and a status of 1 means done. The
// returned copy holds the values that were stored.
KbCard addCardAt(KanbanRecords& kanban, const KbList& list, const QString& name, qint64 remindTime, int status = 0) {
    KbCard card = kanban.addCard(list, name);
    card.remindTime = remindTime;
    card.status = status;
    AppDatabase::instance().kbCardDao().replaceOne(card);
    return card;
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data, and calls init() and
// cleanup() around each of those runs. A new data row therefore needs no setup of its own.
class TestCalendarView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pages_data();
    void pages();
    void cellSizeRule_data();
    void cellSizeRule();
    void todayIsRedOnlyOnItsPage();
    void eventsLandOnTheirLocalDay_data();
    void eventsLandOnTheirLocalDay();
    void doneCardOnItsReminderDayAndItsDoneDay();
    void pendingBeforeDoneEachInTimeOrder();
    void oneWriteRerunsThePageOnceAndRedrawsOneDay();
    void cellGroundIsTheTintOverTheWindow_data();
    void cellGroundIsTheTintOverTheWindow();
};

// Whatever CalendarModel keeps is static and would outlive a test's local AppFixture. Releasing it
// before and after each run keeps one row's state from reaching the next row's fixture.
void TestCalendarView::init() {
    CalendarModel::releaseKept();
}

void TestCalendarView::cleanup() {
    CalendarModel::releaseKept();
}

// Weeks start on Monday, and the rows are the leading days plus the month, rounded up to whole
// weeks. September 2024 has 6 leading days, 6 + 30 = 36, hence 6 rows; February 2021 starts on a
// Monday, 0 + 28 = 28, hence exactly 4.
void TestCalendarView::pages_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::newRow("September 2024 starts on a Sunday") << 2024 << 9 << 6 << QDate(2024, 8, 26) << QDate(2024, 10, 6);
    QTest::newRow("February 2021 fills four rows") << 2021 << 2 << 4 << QDate(2021, 2, 1) << QDate(2021, 2, 28);
    // One leading day plus 31 gives 32, hence 5 rows. Stepping by 24 hours instead of by calendar
    // day would show 27 October twice, because midnight plus 24 hours is still 23:00 on that day.
    QTest::newRow("October 2024, clocks go back") << 2024 << 10 << 5 << QDate(2024, 9, 30) << QDate(2024, 11, 3);
    QTest::newRow("March 2025 needs six rows") << 2025 << 3 << 6 << QDate(2025, 2, 24) << QDate(2025, 4, 6);
}

void TestCalendarView::pages() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, rows);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    AppFixture fixture(true);
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({year, month});
    CalendarView* grid = tab->grid();
    const auto& cells = grid->cells();
    // The count comes first because a failed QCOMPARE leaves the test, so front() and back() are
    // not reached on an empty page.
    QCOMPARE(int(cells.size()), rows * 7);
    QCOMPARE(cells.front()->day().toDate(), first);
    QCOMPARE(cells.back()->day().toDate(), last);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const QDate date = cells[i]->day().toDate();
        QCOMPARE(date, first.addDays(qint64(i)));
        // Comparing the month without the year is enough: a page reaches only into the
        // neighbouring months, never to the same month of another year.
        const bool inMonth = date.month() == month;
        QCOMPARE(cells[i]->isInSelectedMonth(), inMonth);
        QCOMPARE(cells[i]->numberOpacity(), inMonth ? 1.0 : 0.5);
        QVERIFY(cells[i]->isVisible());
    }
    // The columns fill the width; the rows end where the rule puts them (at the bottom for six rows).
    const QSizeF cell = CalendarView::cellSize(grid->size(), rows);
    // QRect::right() and bottom() name the last pixel inside, so a cell flush with the edge ends
    // at width() - 1, and the bottom edge below needs the + 1. The height may be fractional, which
    // is why the sum is rounded once at the end and not per row.
    QCOMPARE(cells.back()->geometry().right(), grid->width() - 1);
    QCOMPARE(cells.back()->geometry().bottom() + 1, int(std::lround(rows * cell.height() + (rows - 1) * 2)));
    QVERIFY(cells.back()->geometry().bottom() < grid->height());
}

void TestCalendarView::cellSizeRule_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSizeF>("cell");
    // Across: (712 - 6 gaps of 2) / 7 = 100. Down: (610 - 5 gaps of 2) / 6 = 100.
    QTest::newRow("six rows") << QSize(712, 610) << 6 << QSizeF(100, 100);
    // The height fits (410 - 10) / 4 = 100: the gaps of six rows are taken off although four rows
    // have only three between them. The page then ends at 4 * 100 + 3 * 2 = 406, 4 pixels above
    // the bottom.
    QTest::newRow("four rows") << QSize(362, 410) << 4 << QSizeF(50, 100);
    // Zero rows must give an empty size and not a division by zero. The next two rows are the
    // limits where the gaps use up the whole area: 12 pixels of width or 10 of height leave
    // nothing for cells.
    QTest::newRow("no rows") << QSize(712, 610) << 0 << QSizeF();
    QTest::newRow("too narrow") << QSize(12, 610) << 5 << QSizeF();
    QTest::newRow("too low") << QSize(712, 10) << 5 << QSizeF();
}

void TestCalendarView::cellSizeRule() {
    QFETCH(QSize, area);
    QFETCH(int, rows);
    QFETCH(QSizeF, cell);
    QCOMPARE(CalendarView::cellSize(area, rows), cell);
    // The empty sizes have no grid to look at, so those rows end with the pure calculation.
    if (cell.isEmpty())
        return;
    // In the grid: cells of that size, 2 pixels apart both ways.
    AppFixture fixture(true);
    TabCalendarView* tab = openCalendar(fixture);
    // The month has to have the row count under test: September 2024 fills six rows, February 2021
    // four. A data row with another count and a real size would need a month of its own here.
    tab->model()->setSelectedMonth(rows == 6 ? Month{2024, 9} : Month{2021, 2});
    CalendarView grid(tab->model());
    grid.resize(area);
    grid.show();
    QTRY_VERIFY(grid.isVisible());
    const auto& cells = grid.cells();
    QCOMPARE(cells[0]->geometry(), QRect(QPoint(0, 0), cell.toSize()));
    QCOMPARE(cells[1]->geometry().left(), int(cell.width()) + CalendarView::kGap);
    // Seven cells make a row, so index 7 is the first cell of the second row.
    QCOMPARE(cells[7]->geometry().top(), int(cell.height()) + CalendarView::kGap);
    // Too small for cells: nothing is shown.
    grid.resize(10, 10);
    QTRY_VERIFY(!cells[0]->isVisible());
}

void TestCalendarView::todayIsRedOnlyOnItsPage() {
    // Declared before the fixture, so the app is built under the fixed time and is gone before the
    // clock is restored.
    ScopedFakeClock clock(localMs(2024, 9, 30, 8));
    AppFixture fixture(true);
    TabCalendarView* tab = openCalendar(fixture);
    // Counts over the whole page, so a second red cell fails as well as none. The cells are asked
    // for at each call because the selected month changes in between.
    const auto redCells = [&] {
        int red = 0;
        for (CalendarDayCell* cell : tab->grid()->cells())
            red += cell->numberColor() == Theme::red() ? 1 : 0;
        return red;
    };
    QCOMPARE(redCells(), 1);
    QVERIFY(tab->grid()->cellOf(QDate(2024, 9, 30))->isToday());
    // October's page starts on Monday 30 September: today is there too, greyed but red.
    tab->model()->setSelectedMonth({2024, 10});
    QCOMPARE(redCells(), 1);
    QCOMPARE(tab->grid()->cellOf(QDate(2024, 9, 30))->numberOpacity(), 0.5);
    // November 2024 starts on a Friday and its page on Monday 28 October, so 30 September is not
    // on it.
    tab->model()->setSelectedMonth({2024, 11});
    QCOMPARE(redCells(), 0);
}

void TestCalendarView::eventsLandOnTheirLocalDay_data() {
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QDate>("day");
    QTest::newRow("last millisecond") << localMs(2024, 10, 26, 23, 59, 59, 999) << QDate(2024, 10, 26);
    QTest::newRow("first millisecond") << localMs(2024, 10, 27, 0, 0) << QDate(2024, 10, 27);
    // This moment is 25 hours less a millisecond after its midnight; a day taken as 24 hours would
    // put it on the 28th.
    QTest::newRow("end of the 25-hour day") << localMs(2024, 10, 27, 23, 59, 59, 999) << QDate(2024, 10, 27);
    QTest::newRow("leading day of September") << localMs(2024, 9, 30, 12, 0) << QDate(2024, 9, 30);
    QTest::newRow("trailing day of November") << localMs(2024, 11, 3, 23, 59, 59, 999) << QDate(2024, 11, 3);
}

void TestCalendarView::eventsLandOnTheirLocalDay() {
    QFETCH(qint64, time);
    QFETCH(QDate, day);
    AppFixture fixture(true);
    addPlan(1, QStringLiteral("plan"));
    addTask(11, 1, time);
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2024, 10});
    // The total guards against an event that is on no cell at all because its day is not on the
    // page: every cell would then rightly hold 0 and the loop would pass.
    int listed = 0;
    for (CalendarDayCell* cell : tab->grid()->cells()) {
        const int rows = int(cell->dayEvents().size());
        listed += rows;
        QCOMPARE(rows, cell->day().toDate() == day ? 1 : 0);
    }
    QCOMPARE(listed, 1);
}

void TestCalendarView::doneCardOnItsReminderDayAndItsDoneDay() {
    // The clock is set before the cards are written, as their change time decides the done day.
    ScopedFakeClock clock(localMs(2024, 9, 20, 18));
    AppFixture fixture(true);
    KanbanRecords kanban;
    const KbList list = kanban.addList(kanban.addKanban(QStringLiteral("k"), 0).id, QStringLiteral("l"));
    // Due on the 10th, ticked off (last changed) on the 20th.
    const KbCard done = addCardAt(kanban, list, QStringLiteral("done"), localMs(2024, 9, 10, 9), 1);
    // Done without a reminder: listed on its done day only, with "--:--".
    const KbCard noTime = addCardAt(kanban, list, QStringLiteral("no time"), 0, 1);
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2024, 9});
    CalendarDayCell* reminderDay = tab->grid()->cellOf(QDate(2024, 9, 10));
    CalendarDayCell* doneDay = tab->grid()->cellOf(QDate(2024, 9, 20));
    // The page was open before the cards were written: they arrive with the next run of its query.
    QTRY_COMPARE(keysOf(reminderDay), (std::vector<std::pair<int, qint64>>{{12, done.id}}));
    // The card without a reminder has time 0 and comes ahead of the one due on the 10th at 9:00.
    QCOMPARE(keysOf(doneDay), (std::vector<std::pair<int, qint64>>{{12, noTime.id}, {12, done.id}}));
    QCOMPARE(doneDay->lines()[0].remindTimeString(), QStringLiteral("--:--"));
    for (CalendarDayCell* cell : {reminderDay, doneDay})
        QVERIFY(cell->lines()[0].isDone());
    int listed = 0;
    for (CalendarDayCell* cell : tab->grid()->cells())
        listed += int(cell->dayEvents().size());
    // One card counted twice and the other once; a reminder time of 0 must not add a further
    // entry.
    QCOMPARE(listed, 3);
}

void TestCalendarView::pendingBeforeDoneEachInTimeOrder() {
    AppFixture fixture(true);
    KanbanRecords kanban;
    const KbKanban board = kanban.addKanban(QStringLiteral("k"), 0);
    const KbList list = kanban.addList(board.id, QStringLiteral("l"));
    addPlan(1, QStringLiteral("plan"));
    // For a task the last argument 0 means done, while for a card status 1 does. The events even
    // this out: both come back with status 1, hence 11 and 12 below.
    addTask(11, 1, localMs(2024, 9, 12, 18), 0); // done, evening
    addTask(12, 1, localMs(2024, 9, 12, 7));     // pending, morning
    const KbCard late = addCardAt(kanban, list, QStringLiteral("late"), localMs(2024, 9, 12, 21));
    const KbCard early = addCardAt(kanban, list, QStringLiteral("early done"), localMs(2024, 9, 12, 6), 1);
    // The item belongs to the evening card but has its own reminder at noon, so it must be sorted
    // by its own time and not by the card's.
    KbChecklistItem item = kanban.addItem(kanban.addChecklist(late, QStringLiteral("c"), 1), QStringLiteral("i"));
    item.remindTime = localMs(2024, 9, 12, 12);
    AppDatabase::instance().kbChecklistItemDao().replaceOne(item);
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2024, 9});
    CalendarDayCell* day = tab->grid()->cellOf(QDate(2024, 9, 12));
    // Pending first: task 7:00, item 12:00, card 21:00. Then done: card 6:00, task 18:00. The 6:00
    // card is the earliest of the day and still comes fourth, which a sort by time alone would get
    // wrong.
    QCOMPARE(keysOf(day),
             (std::vector<std::pair<int, qint64>>{{1, 12}, {3, item.id}, {2, late.id}, {12, early.id}, {11, 11}}));
    for (std::size_t row = 0; row < day->lines().size(); ++row)
        QCOMPARE(day->lines()[row].isDone(), row >= 3);
}

void TestCalendarView::oneWriteRerunsThePageOnceAndRedrawsOneDay() {
    AppFixture fixture(true);
    KanbanRecords kanban;
    const KbList list = kanban.addList(kanban.addKanban(QStringLiteral("k"), 0).id, QStringLiteral("l"));
    addPlan(1, QStringLiteral("plan"));
    // One task for each of the 42 cells from 26 August to 6 October, so every cell has something
    // it could needlessly redraw.
    for (int d = 0; d < 42; ++d)
        addTask(100 + d, 1, QDateTime(QDate(2024, 8, 26).addDays(d), QTime(9, 0)).toMSecsSinceEpoch());
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2024, 9});
    CalendarView* grid = tab->grid();
    CalendarDayCell* changed = grid->cellOf(QDate(2024, 9, 5));
    QTRY_COMPARE(changed->lines().size(), std::size_t(1));
    // Lets the paints still due from filling the page happen before the counter is attached.
    QTest::qWait(0);
    const int runsBefore = grid->pageQueryRuns();
    // What each cell draws from now on: only the changed day may draw again.
    PaintCounter paints(grid->cells());
    addCardAt(kanban, list, QStringLiteral("new"), localMs(2024, 9, 5, 10));
    QTRY_COMPARE(changed->lines().size(), std::size_t(2));
    // addCardAt() creates the card and then replaces it, yet the page may be queried only once for
    // both.
    QCOMPARE(grid->pageQueryRuns(), runsBefore + 1);
    QTRY_VERIFY(paints.of(changed) > 0);
    QCOMPARE(paints.total(), paints.of(changed));
    // A write to an event of another month re-reads the page and draws nothing.
    const int drawn = paints.total();
    addCardAt(kanban, list, QStringLiteral("elsewhere"), localMs(2024, 12, 5, 10));
    // Nothing on the page changes, so the run count is the only sign that the write has arrived.
    // The wait after it gives an unwanted paint the chance to happen before the totals are
    // compared.
    QTRY_COMPARE(grid->pageQueryRuns(), runsBefore + 2);
    QTest::qWait(0);
    QCOMPARE(paints.total(), drawn);
}

void TestCalendarView::cellGroundIsTheTintOverTheWindow_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// A cell paints its ground opaque, with the color its translucent tint would give over the window.
void TestCalendarView::cellGroundIsTheTintOverTheWindow() {
    QFETCH(bool, dark);
    AppFixture fixture(true);
    if (dark) {
        SettingsController::getInstance().setThemeMode(SettingsController::ThemeMode::Dark);
        QTRY_VERIFY(Theme::current().isDark());
    }
    TabCalendarView* tab = openCalendar(fixture);
    QTRY_VERIFY(tab->grid()->isVisible());
    CalendarDayCell* cell = tab->grid()->cells().back();
    // The expected color is that of an ordinary cell, so the cell under test must not be the
    // current one.
    QVERIFY(!cell->isCurrent());
    const QImage shown = cell->grab().toImage();

    const QColor window = cell->palette().color(QPalette::Window);
    // One pixel is enough to let QPainter do the blending. The block around the painter ends it
    // before the pixel is read.
    QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
    expected.fill(window);
    {
        QPainter painter(&expected);
        QColor tint = Theme::current().color(ColorRole::onSurface);
        tint.setAlphaF(0.04f);
        painter.fillRect(expected.rect(), tint);
    }
    const QColor blended = expected.pixelColor(0, 0);
    // A corner far from the day's number; the cell has no events.
    const QColor ground = shown.pixelColor(shown.width() - 3, shown.height() - 3);
    QCOMPARE(ground.alpha(), 255);
    // One step per channel is allowed for rounding in the two ways of blending.
    QVERIFY2(qAbs(ground.red() - blended.red()) <= 1 && qAbs(ground.green() - blended.green()) <= 1 &&
                 qAbs(ground.blue() - blended.blue()) <= 1,
             qPrintable(QStringLiteral("%1 instead of %2").arg(ground.name(), blended.name())));
    // Where the tint shifts each channel by no more than 1, the tolerance above would accept a
    // bare window color; this does not.
    QVERIFY(ground != window);
}

QTEST_MAIN(TestCalendarView)
#include "tst_calendarview.moc"
