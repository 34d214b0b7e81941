// A day's events: what each line shows (markup, plan titles, tooltips, done lines faded, the line under
// the mouse), the editor a click opens for each kind of event, what is logged for records that are gone,
// and "+N more".

#include "CalendarUiSupport.h"

#include "core/db/AppDatabase.h"
#include "support/KanbanRecords.h"
#include "support/PlanRecords.h"
#include "ui/calendar/CalendarDayCell.h"
#include "ui/calendar/CalendarView.h"
#include "ui/calendar/EventLine.h"
#include "ui/calendar/MiniEventListView.h"
#include "ui/common/PlainText.h"
#include "ui/common/TitledDialog.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

const bool berlin = useBerlinTime();

KbCard addCardAt(KanbanRecords& kanban, const KbList& list, const QString& name, qint64 remindTime, int status = 0) {
    KbCard card = kanban.addCard(list, name);
    card.remindTime = remindTime;
    card.status = status;
    AppDatabase::instance().kbCardDao().replaceOne(card);
    return card;
}

void setTaskText(qint64 taskId, const std::string& text) {
    SQLite::Statement update(AppDatabase::instance().connection().database(),
                             "UPDATE PlanTasks SET Comment = ? WHERE Id = ?");
    update.bind(1, text);
    update.bind(2, int64_t(taskId));
    update.exec();
}

CalendarDayCell* dayCell(TabCalendarView* tab, const QDate& date) {
    return tab->grid()->cellOf(date);
}

// The strongest ink the cell puts down on a line: how far a pixel of the line lies from the cell's
// ground (taken in the gap under the line). A faded line gives less.
int inkOf(CalendarDayCell* cell, int row) {
    const QRect line = cell->lineRect(row);
    const QImage image = cell->grab().toImage();
    const QRgb ground = image.pixel(line.left() + 1, line.bottom() + 2);
    int strongest = 0;
    for (int y = line.top(); y <= line.bottom(); ++y) {
        for (int x = line.left(); x <= line.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            strongest = std::max({strongest, std::abs(qRed(p) - qRed(ground)), std::abs(qGreen(p) - qGreen(ground)),
                                  std::abs(qBlue(p) - qBlue(ground))});
        }
    }
    return strongest;
}

void clickLine(CalendarDayCell* cell, int row) {
    QVERIFY(row < int(cell->lines().size()));
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->lineRect(row).center());
}

// The tooltip the cell shows for a point, empty for none.
QString toolTipAt(CalendarDayCell* cell, const QPoint& point) {
    // A tooltip being hidden lingers a moment and would be reused.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("<an earlier tooltip stays>");
    QHelpEvent help(QEvent::ToolTip, point, cell->mapToGlobal(point));
    QCoreApplication::sendEvent(cell, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

void clickRow(MiniEventListView* list, int row) {
    const QRect rect = list->visualRect(list->eventModel()->index(row));
    QVERIFY(rect.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

class TestCalendarEventList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void linesShowNamesWithoutMarkupAndTooltipsShowThemRaw();
    void unnamedTasksShowTheirPlan();
    void doneLinesAreFaded();
    void clickOpensTheEditorOfTheRecord_data();
    void clickOpensTheEditorOfTheRecord();
    void clickOpensOnlyWhatItPressedAndReleased_data();
    void clickOpensOnlyWhatItPressedAndReleased();
    void hoverFollowsTheMouseAndLeavesWithIt();
    void goneRecordsAreLoggedAndOpenNothing_data();
    void goneRecordsAreLoggedAndOpenNothing();
    void fullDayBehindMore();
    void cellHeightDecidesItsLines_data();
    void cellHeightDecidesItsLines();
    void busyDayHoldsOnlyItsFirstEvents();
};

void TestCalendarEventList::init() {
    CalendarModel::releaseKept();
}

void TestCalendarEventList::cleanup() {
    CalendarModel::releaseKept();
}

void TestCalendarEventList::linesShowNamesWithoutMarkupAndTooltipsShowThemRaw() {
    AppFixture fixture(true);
    addPlan(1, QStringLiteral("plan"));
    addTask(11, 1, localMs(2024, 9, 12, 21, 5));
    const std::string raw = "<p>Read <b>two</b> pages</p>&nbsp;<img src=\"/etc/passwd\">";
    setTaskText(11, raw);
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2024, 9});
    CalendarDayCell* cell = dayCell(tab, QDate(2024, 9, 12));
    QCOMPARE(cell->lines().size(), std::size_t(1));
    QCOMPARE(cell->lineText(cell->lines()[0]), QStringLiteral(" Read  two  pages   "));
    const QString name = QString::fromStdString(raw);
    const QString time = cell->lines()[0].remindTimeString();
    QVERIFY2(time.startsWith(QStringLiteral("9:05")) && time.endsWith(QStringLiteral("PM")), qPrintable(time));
    QCOMPARE(cell->toolTipText(cell->lines()[0]), time + QStringLiteral(" \t ") + name);
    // The tooltip shows the name as written, never as markup; a screen reader reads the line.
    QCOMPARE(toolTipAt(cell, cell->lineRect(0).center()), PlainText::toolTip(time + QStringLiteral(" \t ") + name));
    QCOMPARE(cell->accessibleDescription(), QStringLiteral(" Read  two  pages   "));
    // Only a line has a tooltip: not the day number, nor the empty place under the line.
    QCOMPARE(toolTipAt(cell, QPoint(cell->width() / 2, 2)), QString());
    QCOMPARE(toolTipAt(cell, cell->lineRect(1).center()), QString());
}

void TestCalendarEventList::unnamedTasksShowTheirPlan() {
    AppFixture fixture(true);
    KanbanRecords kanban;
    const KbList list = kanban.addList(kanban.addKanban(QStringLiteral("k"), 0).id, QStringLiteral("l"));
    addPlan(1, QStringLiteral("Morning <reading>"));
    addTask(11, 1, localMs(2024, 9, 12, 7));
    setTaskText(11, "");
    addCardAt(kanban, list, QString(), localMs(2024, 9, 12, 8));
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2024, 9});
    CalendarDayCell* day = dayCell(tab, QDate(2024, 9, 12));
    QCOMPARE(day->lines().size(), std::size_t(2));
    QCOMPARE(day->lineText(day->lines()[0]), QStringLiteral("Morning  "));
    QVERIFY(day->toolTipText(day->lines()[0]).endsWith(QStringLiteral(" \t Morning <reading>")));
    QVERIFY(toolTipAt(day, day->lineRect(0).center()).contains(QStringLiteral("Morning &lt;reading&gt;")));
    // A card without a name shows nothing and has no tooltip.
    QCOMPARE(day->lineText(day->lines()[1]), QString());
    QCOMPARE(toolTipAt(day, day->lineRect(1).center()), QString());
    // Renaming the plan renames the line, though no event changed.
    AppDatabase::instance().connection().exec("UPDATE Plans SET Title = 'Evening' WHERE Id = 1");
    QTRY_COMPARE(day->lineText(day->lines()[0]), QStringLiteral("Evening"));
    QCOMPARE(day->accessibleDescription(), QStringLiteral("Evening\n"));
}

void TestCalendarEventList::doneLinesAreFaded() {
    AppFixture fixture(true);
    addPlan(1, QStringLiteral("plan"));
    addTask(11, 1, localMs(2024, 9, 12, 7));
    addTask(12, 1, localMs(2024, 9, 12, 8), 0);
    setTaskText(11, "WWWWWWWW");
    setTaskText(12, "WWWWWWWW");
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2024, 9});
    CalendarDayCell* day = dayCell(tab, QDate(2024, 9, 12));
    QCOMPARE(day->lines().size(), std::size_t(2));
    QVERIFY(!day->lines()[0].isDone() && day->lines()[1].isDone());
    const int pending = inkOf(day, 0);
    const int done = inkOf(day, 1);
    QVERIFY2(pending > 100, qPrintable(QString::number(pending)));
    QVERIFY2(std::abs(done - int(pending * EventLine::kDoneOpacity)) <= 3,
             qPrintable(QStringLiteral("%1 / %2").arg(done).arg(pending)));
}

void TestCalendarEventList::clickOpensTheEditorOfTheRecord_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("card") << "card";
    QTest::newRow("checklist item opens its card") << "item";
    QTest::newRow("task opens its plan") << "task";
    QTest::newRow("card on a day of the next month") << "neighbour";
}

void TestCalendarEventList::clickOpensTheEditorOfTheRecord() {
    QFETCH(QString, kind);
    AppFixture fixture(true);
    EditorRequests editors;
    KanbanRecords kanban;
    const KbList list = kanban.addList(kanban.addKanban(QStringLiteral("k"), 0).id, QStringLiteral("l"));
    addPlan(1, QStringLiteral("plan"));
    QDate date(2024, 9, 12);
    qint64 expectedCard = 0;
    if (kind == QLatin1String("card") || kind == QLatin1String("neighbour")) {
        if (kind == QLatin1String("neighbour"))
            date = QDate(2024, 10, 3);
        expectedCard =
            addCardAt(kanban, list, QStringLiteral("card"), QDateTime(date, QTime(9, 0)).toMSecsSinceEpoch()).id;
    } else if (kind == QLatin1String("item")) {
        const KbCard owner = kanban.addCard(list, QStringLiteral("owner"));
        KbChecklistItem item =
            kanban.addItem(kanban.addChecklist(owner, QStringLiteral("c"), 1), QStringLiteral("item"));
        item.remindTime = localMs(2024, 9, 12, 9);
        AppDatabase::instance().kbChecklistItemDao().replaceOne(item);
        expectedCard = owner.id;
    } else {
        addTask(11, 1, localMs(2024, 9, 12, 9));
    }
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2024, 9});
    CalendarDayCell* day = dayCell(tab, date);
    QCOMPARE(day->lines().size(), std::size_t(1));
    clickLine(day, 0);
    if (kind == QLatin1String("task")) {
        QCOMPARE(editors.plans.size(), std::size_t(1));
        QVERIFY(editors.cards.empty());
        QCOMPARE(editors.plans.front().planId, 1);
        QCOMPARE(editors.plans.front().taskId, 11);
    } else {
        QCOMPARE(editors.cards.size(), std::size_t(1));
        QVERIFY(editors.plans.empty());
        QCOMPARE(editors.cards.front().cardId, expectedCard);
        QVERIFY(!editors.cards.front().isNew);
        QVERIFY(!editors.cards.front().mustSetReminder);
    }
}

void TestCalendarEventList::clickOpensOnlyWhatItPressedAndReleased_data() {
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("release");
    QTest::addColumn<int>("editorTask");
    QTest::addColumn<bool>("dayDialog");
    // Two lines and "+N more" in a cell of three lines; the rows: line 0, line 1, "more", under it, the
    // day number.
    QTest::newRow("second line") << "line 1"
                                 << "line 1" << 12 << false;
    QTest::newRow("the gap under a line belongs to it") << "gap 0"
                                                        << "gap 0" << 11 << false;
    QTest::newRow("more") << "more"
                          << "more" << 0 << true;
    QTest::newRow("below the last line") << "below"
                                         << "below" << 0 << false;
    QTest::newRow("day number") << "number"
                                << "number" << 0 << false;
    QTest::newRow("pressed on one line, released on another") << "line 0"
                                                              << "line 1" << 0 << false;
    QTest::newRow("pressed on more, released on a line") << "more"
                                                         << "line 0" << 0 << false;
}

void TestCalendarEventList::clickOpensOnlyWhatItPressedAndReleased() {
    QFETCH(QString, press);
    QFETCH(QString, release);
    QFETCH(int, editorTask);
    QFETCH(bool, dayDialog);
    AppFixture fixture(true);
    EditorRequests editors;
    addPlan(1, QStringLiteral("plan"));
    for (int i = 0; i < 5; ++i)
        addTask(11 + i, 1, localMs(2025, 3, 12, 6 + i));
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2025, 3});
    CalendarDayCell* day = dayCell(tab, QDate(2025, 3, 12));
    // Three lines of room and half a line: two events and "+3 more", then room no line uses. Grown over
    // the day below it, it is raised to take the clicks.
    day->resize(day->width(),
                day->height() - day->linesArea().height() + 3 * EventLine::rowHeight() + EventLine::rowHeight() / 2);
    day->raise();
    QTRY_COMPARE(day->lines().size(), std::size_t(2));
    QCOMPARE(day->hiddenCount(), 3);
    const auto at = [day](const QString& place) {
        if (place == QLatin1String("line 0"))
            return day->lineRect(0).center();
        if (place == QLatin1String("line 1"))
            return day->lineRect(1).center();
        if (place == QLatin1String("gap 0"))
            return QPoint(day->lineRect(0).center().x(), day->lineRect(0).bottom() + EventLine::kGap - 1);
        if (place == QLatin1String("more"))
            return day->moreRect().center();
        if (place == QLatin1String("below"))
            return QPoint(day->moreRect().center().x(), day->linesArea().bottom() - 2);
        return QPoint(day->width() / 2, 2);
    };
    QTest::mousePress(day, Qt::LeftButton, {}, at(press));
    QTest::mouseRelease(day, Qt::LeftButton, {}, at(release));
    QCOMPARE(editors.plans.size(), std::size_t(editorTask ? 1 : 0));
    if (editorTask)
        QCOMPARE(editors.plans.front().taskId, editorTask);
    QVERIFY(editors.cards.empty());
    QTRY_COMPARE(qobject_cast<TitledDialog*>(OverlayDialog::topmost()) != nullptr, dayDialog);
    // Wherever it lands, a click makes the day the keyboard's day.
    QCOMPARE(tab->grid()->cells()[std::size_t(tab->grid()->currentIndex())], day);
}

void TestCalendarEventList::hoverFollowsTheMouseAndLeavesWithIt() {
    AppFixture fixture(true);
    addPlan(1, QStringLiteral("plan"));
    addTask(11, 1, localMs(2024, 9, 12, 7));
    addTask(12, 1, localMs(2024, 9, 12, 8));
    setTaskText(11, "a");
    setTaskText(12, "b");
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2024, 9});
    CalendarDayCell* day = dayCell(tab, QDate(2024, 9, 12));
    QCOMPARE(day->lines().size(), std::size_t(2));
    // The far end of a short line has no text: only the highlight changes it.
    const auto groundAt = [day](int row) {
        const QRect line = day->lineRect(row);
        return day->grab().toImage().pixel(line.right() - 2, line.center().y());
    };
    const QRgb plain = groundAt(0);
    QCOMPARE(day->hoveredLine(), -1);
    QTest::mouseMove(day, day->lineRect(1).center());
    QTRY_COMPARE(day->hoveredLine(), 1);
    QVERIFY(groundAt(1) != plain);
    QCOMPARE(groundAt(0), plain);
    QTest::mouseMove(day, day->lineRect(0).center());
    QTRY_COMPARE(day->hoveredLine(), 0);
    QVERIFY(groundAt(0) != plain);
    QCOMPARE(groundAt(1), plain);
    // Under the last line, and out of the cell into the next one: no line is highlighted.
    QTest::mouseMove(day, day->lineRect(2).center());
    QTRY_COMPARE(day->hoveredLine(), -1);
    QTest::mouseMove(day, day->lineRect(0).center());
    QTRY_COMPARE(day->hoveredLine(), 0);
    CalendarDayCell* next = dayCell(tab, QDate(2024, 9, 13));
    QTest::mouseMove(next, next->lineRect(0).center());
    QTRY_COMPARE(day->hoveredLine(), -1);
    QCOMPARE(groundAt(0), plain);
}

void TestCalendarEventList::goneRecordsAreLoggedAndOpenNothing_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("logged");
    QTest::newRow("card gone") << 2 << "did not find event";
    QTest::newRow("item gone") << 3 << "did not find event";
    QTest::newRow("task's plan gone") << 1 << "did not find plan from event";
    QTest::newRow("unknown type") << 9 << "unknown type for event";
}

void TestCalendarEventList::goneRecordsAreLoggedAndOpenNothing() {
    QFETCH(int, type);
    QFETCH(QString, logged);
    AppFixture fixture(true);
    EditorRequests editors;
    TabCalendarView* tab = openCalendar(fixture);
    // An event the page showed a moment ago whose record went since (by a sync, say).
    CalendarEvent event;
    event.type = type;
    event.id = 4711;
    event.remindTime = localMs(2024, 9, 12, 9);
    event.name = QStringLiteral("gone");
    event.lastModified = 17;
    tab->grid()->cells().front()->showEventEditor(event);
    QCOMPARE(editors.count(), 0);
    QVERIFY2(fixture.home.logText().contains(QStringLiteral("_showEventEditor() - ") + logged + QStringLiteral(" => ") +
                                             event.toString()),
             qPrintable(fixture.home.logText()));
}

void TestCalendarEventList::fullDayBehindMore() {
    AppFixture fixture(true);
    EditorRequests editors;
    addPlan(1, QStringLiteral("plan"));
    const int count = 15;
    for (int i = 0; i < count; ++i)
        addTask(100 + i, 1, localMs(2025, 3, 12, 6, i));
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2025, 3}); // six rows: short cells
    CalendarDayCell* day = dayCell(tab, QDate(2025, 3, 12));
    QCOMPARE(day->dayCount(), count);
    QTRY_VERIFY(day->hiddenCount() > 0);
    // The cell's lines are the day's first events in their order; the rest are only counted.
    const int shown = int(day->lines().size());
    QVERIFY(shown > 0);
    QCOMPARE(shown + day->hiddenCount(), count);
    for (int row = 0; row < shown; ++row)
        QCOMPARE(day->lines()[std::size_t(row)], day->dayEvents()[std::size_t(row)]);
    QCOMPARE(day->moreText(), QStringLiteral("+%1 more").arg(day->hiddenCount()));
    QVERIFY(day->accessibleDescription().endsWith(QStringLiteral("\n+%1 more").arg(day->hiddenCount())));
    QCOMPARE(day->accessibleDescription().count(QLatin1Char('\n')), shown);
    // Every shown line and the "more" line lie inside the cell, the "more" line under the last one.
    QVERIFY(day->moreRect().top() > day->lineRect(shown - 1).bottom());
    QVERIFY(day->moreRect().bottom() < day->height());
    QCOMPARE(OverlayDialog::topmost(), nullptr);
    QTest::mouseClick(day, Qt::LeftButton, {}, day->moreRect().center());
    QTRY_VERIFY(qobject_cast<TitledDialog*>(OverlayDialog::topmost()));
    auto* dialog = qobject_cast<TitledDialog*>(OverlayDialog::topmost());
    auto* all = dialog->findChild<MiniEventListView*>(QStringLiteral("dayEventList"));
    QVERIFY(all);
    QTRY_VERIFY(all->isVisible() && all->visualRect(all->eventModel()->index(0)).isValid());
    QCOMPARE(all->eventModel()->rowCount(), count);
    // The whole list opens editors too.
    clickRow(all, 0);
    QCOMPARE(editors.plans.size(), std::size_t(1));
    QCOMPARE(editors.plans.front().taskId, 100);
    // A task added while the dialog is open shows up in it.
    const int hidden = day->hiddenCount();
    addTask(200, 1, localMs(2025, 3, 12, 23));
    QTRY_COMPARE(all->eventModel()->rowCount(), count + 1);
    // The cell counts it behind its "more" line, its shown lines unchanged.
    QTRY_COMPARE(day->hiddenCount(), hidden + 1);
    QCOMPARE(int(day->lines().size()), shown);
    QCOMPARE(day->moreText(), QStringLiteral("+%1 more").arg(hidden + 1));
}

void TestCalendarEventList::cellHeightDecidesItsLines_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("shown");
    // Ten events; a cell's lines: none, one (only "+10 more"), four (three and "+7 more"), exactly ten
    // (all, no "more"), and more than needed.
    QTest::newRow("no line") << 0 << 0;
    QTest::newRow("one line") << 1 << 0;
    QTest::newRow("four lines") << 4 << 3;
    QTest::newRow("as many lines as events") << 10 << 10;
    QTest::newRow("room to spare") << 14 << 10;
}

void TestCalendarEventList::cellHeightDecidesItsLines() {
    QFETCH(int, lines);
    QFETCH(int, shown);
    AppFixture fixture(true);
    addPlan(1, QStringLiteral("plan"));
    const int count = 10;
    for (int i = 0; i < count; ++i)
        addTask(100 + i, 1, localMs(2025, 3, 12, 6, i));
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2025, 3});
    CalendarDayCell* day = dayCell(tab, QDate(2025, 3, 12));
    QTRY_COMPARE(day->dayCount(), count);
    const int aroundLines = day->height() - day->linesArea().height();
    // Taller and shorter again, so the lines follow the height both ways.
    for (const int height : {lines + 3, lines}) {
        day->resize(day->width(), aroundLines + height * EventLine::rowHeight());
        const int expected = height == lines ? shown : (count > height ? std::max(0, height - 1) : count);
        QCOMPARE(int(day->lines().size()), expected);
        QCOMPARE(day->hiddenCount(), count - expected);
        QCOMPARE(day->moreRect().isValid(), expected < count);
        for (int row = 0; row < expected; ++row)
            QCOMPARE(day->lines()[std::size_t(row)].id, 100 + row);
        // The last line, "+N more" included, ends inside the lines' area.
        const QRect last = expected < count ? day->moreRect() : day->lineRect(expected - 1);
        if (height > 0)
            QVERIFY(last.bottom() <= day->linesArea().bottom());
    }
    QCOMPARE(day->moreText(), shown < count ? QStringLiteral("+%1 more").arg(count - shown) : QString());
}

void TestCalendarEventList::busyDayHoldsOnlyItsFirstEvents() {
    AppFixture fixture(true);
    EditorRequests editors;
    addPlan(1, QStringLiteral("plan"));
    TabCalendarView* tab = openCalendar(fixture);
    tab->model()->setSelectedMonth({2025, 3});
    CalendarView* grid = tab->grid();
    // More events than the page holds of a day.
    const int limit = grid->lineLimit();
    const int count = limit + 6;
    for (int i = 0; i < count; ++i)
        addTask(100 + i, 1, localMs(2025, 3, 12, 6, i));
    CalendarDayCell* day = dayCell(tab, QDate(2025, 3, 12));
    QTRY_COMPARE(day->dayCount(), count);
    QCOMPARE(int(day->dayEvents().size()), limit);
    for (int i = 0; i < limit; ++i)
        QCOMPARE(day->dayEvents()[std::size_t(i)].id, 100 + i);
    QCOMPARE(day->hiddenCount(), count - int(day->lines().size()));
    // A cell taller than the page's lines makes the page hold more, and shows them.
    const int lines = limit + 3;
    day->resize(day->width(), day->height() - day->linesArea().height() + lines * EventLine::rowHeight());
    QTRY_COMPARE(int(day->lines().size()), lines - 1);
    QVERIFY(grid->lineLimit() >= lines);
    for (int row = 0; row < lines - 1; ++row)
        QCOMPARE(day->lines()[std::size_t(row)].id, 100 + row);
    QCOMPARE(day->hiddenCount(), count - (lines - 1));
    QCOMPARE(day->moreText(), QStringLiteral("+%1 more").arg(count - (lines - 1)));
    // The day's last event moved to its start comes into view first; Enter opens it.
    SQLite::Statement move(AppDatabase::instance().connection().database(),
                           "UPDATE PlanTasks SET DateTime = ? WHERE Id = ?");
    move.bind(1, int64_t(localMs(2025, 3, 12, 5)));
    move.bind(2, int64_t(100 + count - 1));
    move.exec();
    QTRY_COMPARE(day->lines()[0].id, 100 + count - 1);
    QCOMPARE(day->dayCount(), count);
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    grid->setCurrentIndex(int(std::find(grid->cells().begin(), grid->cells().end(), grid->cellOf(QDate(2025, 3, 12))) -
                              grid->cells().begin()));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(editors.plans.size(), std::size_t(1));
    QCOMPARE(editors.plans.front().taskId, 100 + count - 1);
}

QTEST_MAIN(TestCalendarEventList)
#include "tst_calendareventlist.moc"
