// A day's events: what each line shows (markup, plan titles, tooltips, done lines faded), the editor a
// click opens for each kind of event, what is logged for records that are gone, and "+N more".

#include "CalendarUiSupport.h"

#include "core/db/AppDatabase.h"
#include "support/KanbanRecords.h"
#include "support/PlanRecords.h"
#include "ui/calendar/CalendarDayCell.h"
#include "ui/calendar/CalendarView.h"
#include "ui/calendar/MiniEventDelegate.h"
#include "ui/calendar/MiniEventListView.h"
#include "ui/common/PlainText.h"
#include "ui/common/TitledDialog.h"

#include <QLabel>
#include <QPainter>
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

MiniEventListView* dayList(TabCalendarView* tab, const QDate& date) {
    return tab->grid()->cellOf(date)->events();
}

// The strongest ink the delegate puts down for a row, on a transparent ground: a faded row gives less.
int inkOf(MiniEventListView* list, int row) {
    QImage image(200, MiniEventDelegate::rowHeight(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    list->itemDelegate()->paint(&painter, option, list->eventModel()->index(row));
    painter.end();
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
    return strongest;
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
    MiniEventListView* list = dayList(tab, QDate(2024, 9, 12));
    QCOMPARE(list->eventModel()->rowCount(), 1);
    const QModelIndex index = list->eventModel()->index(0);
    QCOMPARE(index.data(Qt::DisplayRole).toString(), QStringLiteral(" Read  two  pages   "));
    const QString name = QString::fromStdString(raw);
    const QString time = list->eventModel()->record(0).remindTimeString();
    QVERIFY2(time.startsWith(QStringLiteral("9:05")) && time.endsWith(QStringLiteral("PM")), qPrintable(time));
    QCOMPARE(list->toolTipText(list->eventModel()->record(0)), time + QStringLiteral(" \t ") + name);
    // The tooltip shows the name as written, never as markup.
    QCOMPARE(index.data(Qt::ToolTipRole).toString(), PlainText::toolTip(time + QStringLiteral(" \t ") + name));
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
    MiniEventListView* day = dayList(tab, QDate(2024, 9, 12));
    QCOMPARE(day->eventModel()->rowCount(), 2);
    QCOMPARE(day->eventModel()->index(0).data(Qt::DisplayRole).toString(), QStringLiteral("Morning  "));
    QVERIFY(day->toolTipText(day->eventModel()->record(0)).endsWith(QStringLiteral(" \t Morning <reading>")));
    // A card without a name shows nothing and has no tooltip.
    QCOMPARE(day->eventModel()->index(1).data(Qt::DisplayRole).toString(), QString());
    QVERIFY(!day->eventModel()->index(1).data(Qt::ToolTipRole).isValid());
    // Renaming the plan renames the line.
    AppDatabase::instance().connection().exec("UPDATE Plans SET Title = 'Evening' WHERE Id = 1");
    QTRY_COMPARE(day->eventModel()->index(0).data(Qt::DisplayRole).toString(), QStringLiteral("Evening"));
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
    MiniEventListView* day = dayList(tab, QDate(2024, 9, 12));
    QCOMPARE(day->eventModel()->rowCount(), 2);
    const int pending = inkOf(day, 0);
    const int done = inkOf(day, 1);
    QVERIFY2(pending > 100, qPrintable(QString::number(pending)));
    QVERIFY2(std::abs(done - int(pending * MiniEventDelegate::kDoneOpacity)) <= 3,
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
    MiniEventListView* day = dayList(tab, date);
    QCOMPARE(day->eventModel()->rowCount(), 1);
    clickRow(day, 0);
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
    tab->grid()->cells().front()->events()->showEventEditor(event);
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
    MiniEventListView* day = dayList(tab, QDate(2025, 3, 12));
    QCOMPARE(day->dayCount(), count);
    QTRY_VERIFY(day->hiddenCount() > 0);
    // The cell's lines are the day's first events in their order; the rest are only counted.
    const int shown = day->eventModel()->rowCount();
    QVERIFY(shown > 0);
    QCOMPARE(shown + day->hiddenCount(), count);
    for (int row = 0; row < shown; ++row)
        QCOMPARE(day->eventModel()->record(row), day->dayEvents()[std::size_t(row)]);
    QVERIFY(day->moreLabel()->isVisible());
    QCOMPARE(day->moreLabel()->text(), QStringLiteral("+%1 more").arg(day->hiddenCount()));
    // Every shown line and the "more" line lie inside the cell.
    QVERIFY(day->moreLabel()->geometry().bottom() < day->height());
    QTest::mouseClick(day->moreLabel(), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<TitledDialog*>(OverlayDialog::topmost()));
    auto* dialog = qobject_cast<TitledDialog*>(OverlayDialog::topmost());
    auto* all = dialog->findChild<MiniEventListView*>(QStringLiteral("dayEventList"));
    QVERIFY(all);
    QTRY_VERIFY(all->isVisible() && all->visualRect(all->eventModel()->index(0)).isValid());
    QCOMPARE(all->eventModel()->rowCount(), count);
    QCOMPARE(all->hiddenCount(), 0);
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
    QCOMPARE(day->eventModel()->rowCount(), shown);
    QCOMPARE(day->moreLabel()->text(), QStringLiteral("+%1 more").arg(hidden + 1));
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
    MiniEventListView* day = dayList(tab, QDate(2025, 3, 12));
    QTRY_COMPARE(day->dayCount(), count);
    // Taller and shorter again, so the lines follow the height both ways.
    for (const int height : {lines + 3, lines}) {
        day->resize(day->width(), height * MiniEventDelegate::rowHeight());
        const int expected = height == lines ? shown : (count > height ? std::max(0, height - 1) : count);
        QCOMPARE(day->eventModel()->rowCount(), expected);
        QCOMPARE(day->hiddenCount(), count - expected);
        QCOMPARE(day->moreLabel()->isVisibleTo(day), expected < count);
        for (int row = 0; row < expected; ++row)
            QCOMPARE(day->eventModel()->record(row).id, 100 + row);
    }
    if (shown < count)
        QCOMPARE(day->moreLabel()->text(), QStringLiteral("+%1 more").arg(count - shown));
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
    MiniEventListView* day = dayList(tab, QDate(2025, 3, 12));
    QTRY_COMPARE(day->dayCount(), count);
    QCOMPARE(int(day->dayEvents().size()), limit);
    for (int i = 0; i < limit; ++i)
        QCOMPARE(day->dayEvents()[std::size_t(i)].id, 100 + i);
    QCOMPARE(day->hiddenCount(), count - day->eventModel()->rowCount());
    // A cell taller than the page's lines makes the page hold more, and shows them.
    const int lines = limit + 3;
    day->resize(day->width(), lines * MiniEventDelegate::rowHeight());
    QTRY_COMPARE(day->eventModel()->rowCount(), lines - 1);
    QVERIFY(grid->lineLimit() >= lines);
    for (int row = 0; row < lines - 1; ++row)
        QCOMPARE(day->eventModel()->record(row).id, 100 + row);
    QCOMPARE(day->hiddenCount(), count - (lines - 1));
    QCOMPARE(day->moreLabel()->text(), QStringLiteral("+%1 more").arg(count - (lines - 1)));
    // The day's last event moved to its start comes into view first; Enter opens it.
    SQLite::Statement move(AppDatabase::instance().connection().database(),
                           "UPDATE PlanTasks SET DateTime = ? WHERE Id = ?");
    move.bind(1, int64_t(localMs(2025, 3, 12, 5)));
    move.bind(2, int64_t(100 + count - 1));
    move.exec();
    QTRY_COMPARE(day->eventModel()->record(0).id, 100 + count - 1);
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
