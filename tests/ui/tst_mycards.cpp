// The Cards destination: the status filter, "Nothing", tiles (done tint, summary items, spent minutes,
// labels), "+" with its armed proposed reminder, the tile's menu, keyboard and screenshots.

#include "UiTestSupport.h"

#include "core/base/Utils.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/db/records/TodoEntry.h"
#include "core/kanban/CardService.h"
#include "support/KanbanRecords.h"
#include "support/StoredRecord.h"
#include "ui/card/CardEditorSheet.h"
#include "ui/card/CardEditorView.h"
#include "ui/card/CardGridItemView.h"
#include "ui/card/CollectionCardGridView.h"
#include "ui/card/LabelChipRow.h"
#include "ui/card/ReminderChip.h"
#include "ui/card/TabMyCardsView.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/IconButton.h"
#include "ui/common/IconText.h"
#include "ui/common/TextField.h"
#include "ui/kanban/CardEditorLauncher.h"
#include "ui/shell/MainView.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Stores cards in the application database, opens the collection tab and compares the grid's tiles
// with the records. The grid follows the tables through a live query, so checks made after a write
// retry until the tiles have caught up. Cards can be written before or after the tab is opened,
// but a tab pointer belongs to one call of openCards and has to be fetched again after the next.
// The opener in CardEditorLauncher is shared by the whole process, so a test that replaces it must
// put it back.
TabMyCardsView* openCards(AppFixture& fixture) {
    fixture.screen<MainView>()->select(MainView::cards);
    return qobject_cast<TabMyCardsView*>(fixture.screen<MainView>()->currentTab());
}

// Board id 0 and list id 0 place the card in the collection and not on a board. Status 0 is open
// and 1 is done. Callers that need more fields change the returned record and write it back with
// replaceOne.
KbCard collectionCard(qint64 id, const QString& name, qint64 status = 0) {
    KbCard card = KbCard::make({.id = id, .kanbanId = 0, .listId = 0, .name = name, .status = status});
    return stored(card);
}

// Names come in the grid's own order, so comparing the list checks the order of the tiles as well
// as their presence.
QStringList tileNames(TabMyCardsView* tab) {
    QStringList names;
    for (CardGridItemView* tile : tab->grid()->tiles())
        names << tile->record().name;
    return names;
}

// Entries go by place: 0 shows open cards, 1 done cards, 2 both. Triggering an action from code
// does not close the menu, hence the explicit close. The function has to return void, because
// QCOMPARE leaves it with a bare return on failure, which ends this helper but not the calling
// test.
void pickFilter(TabMyCardsView* tab, int entry) {
    QMenu* menu = tab->openFilterMenu();
    QCOMPARE(menu->actions().size(), 3);
    menu->actions()[entry]->trigger();
    menu->close();
}

} // namespace

class TestMyCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filtersShowTheCollectionByStatus();
    void tilesShowTheirSummary_data();
    void tilesShowTheirSummary();
    void doneTilesAreTintedAndStruckThrough();
    void plusMakesACardWithAnArmedReminder();
    void tileOpensTheEditorAndDeletesFromItsMenu();
    void keyboardReachAndNames();
    void screenshots();
};

void TestMyCards::filtersShowTheCollectionByStatus() {
    AppFixture fixture(true);
    collectionCard(2000, QStringLiteral("open"));
    collectionCard(2001, QStringLiteral("done"), 1);
    KanbanRecords records;
    const KbList list = records.addList(records.addKanban(QStringLiteral("K"), 0).id, QStringLiteral("L"));
    // This card lies on a board, so it must stay out of the grid under all three filters; the
    // exact list comparisons below would show it.
    records.addCard(list, QStringLiteral("on a board"));
    TabMyCardsView* tab = openCards(fixture);
    QVERIFY(tab);
    QTRY_COMPARE(tileNames(tab), QStringList{QStringLiteral("open")});
    pickFilter(tab, 1);
    QTRY_COMPARE(tileNames(tab), QStringList{QStringLiteral("done")});
    pickFilter(tab, 2);
    QTRY_COMPARE(tileNames(tab), (QStringList{QStringLiteral("open"), QStringLiteral("done")}));
    pickFilter(tab, 0);
    QTRY_COMPARE(tileNames(tab), QStringList{QStringLiteral("open")});
    // A card marked done leaves the working filter through the live query.
    QVERIFY(CardService::setDone(2000, true));
    QTRY_VERIFY(tab->grid()->showsNothing());
    // A tab built afresh opens on the working filter again.
    pickFilter(tab, 2);
    // The filter was moved to entry 2 just before, so a filter carried over from the old tab would
    // fail the next check. The pointer is taken anew because the earlier tab is no longer the
    // current one.
    tab = openCards(fixture);
    QCOMPARE(tab->model()->statusFilter(), MyCardsStatusFilter::working);
}

void TestMyCards::tilesShowTheirSummary_data() {
    QTest::addColumn<qint64>("costSeconds");
    QTest::addColumn<qint64>("startDate");
    QTest::addColumn<qint64>("endDate");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("spent");
    // Seconds are shown as minutes, rounded up: 1 and 60 both give 1, while 61 gives 2. With 0
    // seconds the item is left out altogether, and a date of 0 means no date.
    QTest::newRow("nothing") << qint64(0) << qint64(0) << qint64(0) << QStringList{} << QString();
    QTest::newRow("1 second") << qint64(1) << qint64(0) << qint64(0) << QStringList{"spentItem"} << "1";
    QTest::newRow("60 seconds") << qint64(60) << qint64(0) << qint64(0) << QStringList{"spentItem"} << "1";
    QTest::newRow("61 seconds") << qint64(61) << qint64(0) << qint64(0) << QStringList{"spentItem"} << "2";
    const qint64 start = QDateTime(QDate(2026, 3, 5), QTime(0, 0)).toMSecsSinceEpoch();
    QTest::newRow("start only") << qint64(0) << start << qint64(0) << QStringList{"durationItem"} << QString();
    // The end lies 86400000 ms, one day, after the start. Both dates share a single item, so the
    // expected list is the same as for a start alone.
    QTest::newRow("start and end") << qint64(0) << start << start + 86400000 << QStringList{"durationItem"}
                                   << QString();
}

void TestMyCards::tilesShowTheirSummary() {
    QFETCH(qint64, costSeconds);
    QFETCH(qint64, startDate);
    QFETCH(qint64, endDate);
    QFETCH(QStringList, items);
    QFETCH(QString, spent);
    AppFixture fixture(true);
    KbCard card = collectionCard(2000, QStringLiteral("card"));
    card.costSeconds = costSeconds;
    card.startDate = startDate;
    card.endDate = endDate;
    // The first store held only the default fields. The changed copy has to be written back before
    // the tab is opened, or the tile would show a card without a summary.
    AppDatabase::instance().kbCardDao().replaceOne(card);
    TabMyCardsView* tab = openCards(fixture);
    QTRY_COMPARE(tab->grid()->tiles().size(), std::size_t(1));
    CardGridItemView* tile = tab->grid()->tiles()[0];
    QStringList shown;
    for (IconText* item : tile->summaryItems())
        shown << item->objectName();
    QCOMPARE(shown, items);
    // Rows without spent time have no such item, and findChild would return null for them.
    if (!spent.isEmpty())
        QCOMPARE(tile->findChild<IconText*>(QStringLiteral("spentItem"))->text(), spent);
    if (startDate > 0) {
        const QString text = tile->findChild<IconText*>(QStringLiteral("durationItem"))->text();
        // Only the separator is looked for, so the check holds whatever form the dates are written
        // in.
        QCOMPARE(text.contains(QStringLiteral(" - ")), endDate != 0);
    }
}

void TestMyCards::doneTilesAreTintedAndStruckThrough() {
    AppFixture fixture(true);
    // The tags in the name are there for the text format check: a label left to detect the format
    // could take them for markup, while plain text shows them as typed.
    KbCard card = collectionCard(2000, QStringLiteral("<b>card</b>"));
    card.remindTime = QDateTime::currentDateTime().addDays(1).toMSecsSinceEpoch();
    card.listCount = 2;
    card.listDoneCount = 1;
    card.commentCount = 3;
    AppDatabase::instance().kbCardDao().replaceOne(card);
    KanbanRecords records;
    records.addLabel(card.id, QStringLiteral("urgent"));
    TabMyCardsView* tab = openCards(fixture);
    // The filter that shows both states is needed here: under the working filter the tile would
    // vanish as soon as the card is marked done.
    pickFilter(tab, 2);
    QTRY_COMPARE(tab->grid()->tiles().size(), std::size_t(1));
    CardGridItemView* tile = tab->grid()->tiles()[0];
    QCOMPARE(tile->nameLabel()->textFormat(), Qt::PlainText);
    QVERIFY(!tile->nameLabel()->font().strikeOut());
    QStringList shown;
    for (IconText* item : tile->summaryItems())
        shown << item->objectName();
    QCOMPARE(shown, (QStringList{"reminderItem", "checklistItem", "commentItem"}));
    // One of two checklist entries is done, which reads 1/2.
    QCOMPARE(tile->findChild<IconText*>(QStringLiteral("checklistItem"))->text(), QStringLiteral("1/2"));
    QTRY_VERIFY(tile->findChild<LabelChipRow*>()->isVisible());

    // Only the status changes and remindTime stays set. The reminder item must disappear all the
    // same, while the checklist and comment items remain.
    card.status = 1;
    AppDatabase::instance().kbCardDao().replaceOne(card);
    QTRY_VERIFY(tab->grid()->tiles()[0]->nameLabel()->font().strikeOut());
    // A changed card updates its own tile.
    QCOMPARE(tab->grid()->tiles()[0], tile);
    shown.clear();
    for (IconText* item : tile->summaryItems())
        shown << item->objectName();
    QCOMPARE(shown, (QStringList{"checklistItem", "commentItem"}));
}

void TestMyCards::plusMakesACardWithAnArmedReminder() {
    AppFixture fixture(true);
    TabMyCardsView* tab = openCards(fixture);
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    auto* sheet = qobject_cast<CardEditorSheet*>(OverlayDialog::topmost());
    QVERIFY(sheet);
    CardEditorView* editor = sheet->editor();
    // This is a copy of the card as first proposed, taken before any typing, so the last check can
    // prove that naming and closing left the reminder alone.
    const KbCard card = editor->card();
    QCOMPARE(card.kanbanId, qint64(0));
    QVERIFY(card.remindTime > QDateTime::currentMSecsSinceEpoch());
    // The proposed time falls on a full or half hour: minutes 0 and 30 both leave 0, while 45
    // would leave 15.
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(card.remindTime).time().minute() % 30, 0);
    // The reminder is already armed at this point: its entry exists under the card's id before a
    // title has been typed.
    QCOMPARE(AppDatabase::instance().todoEntryDao().getForEntry(TodoEntry::kCard, card.id).size(), std::size_t(1));
    QVERIFY(editor->abandonButton()->isVisible());
    QVERIFY(editor->reminderChip()->timeButton()->isVisible());
    QCOMPARE(editor->reminderChip()->timeButton()->text(), ReminderChip::timeText(card.remindTime));
    QTRY_VERIFY(editor->titleField()->edit()->hasFocus());
    QTest::keyClicks(editor->titleField()->edit(), QStringLiteral("Buy milk"));
    // Closing keeps the card under the typed name; there is no separate save step in this test.
    editor->closeButton()->click();
    QTRY_VERIFY(!sheet->isVisible());
    QTRY_COMPARE(tileNames(tab), QStringList{QStringLiteral("Buy milk")});
    QCOMPARE(AppDatabase::instance().kbCardDao().getOne(card.id)->remindTime, card.remindTime);
}

void TestMyCards::tileOpensTheEditorAndDeletesFromItsMenu() {
    AppFixture fixture(true);
    collectionCard(2000, QStringLiteral("card"));
    TabMyCardsView* tab = openCards(fixture);
    QTRY_COMPARE(tab->grid()->tiles().size(), std::size_t(1));
    std::vector<CardEditorRequest> asked;
    // The recorder takes the place of the real editor and holds a reference to the local vector,
    // so it must be removed before that vector goes out of scope.
    CardEditorLauncher::setOpenerForTests(
        [&asked](QWidget*, const CardEditorRequest& request) { asked.push_back(request); });
    CardGridItemView* tile = tab->grid()->tiles()[0];
    QTest::mouseClick(tile, Qt::LeftButton);
    tile->setFocus();
    QTest::keyClick(tile, Qt::Key_Return);
    QMenu* menu = tile->findChild<ContextMenu*>()->open(QPoint(5, 5));
    QCOMPARE(menu->actions().size(), 2);
    menu->actions()[0]->trigger();
    menu->close();
    CardEditorLauncher::setOpenerForTests({});
    // One request each from the mouse click, the Return key and the first menu entry. All three
    // must name the stored card and not ask for a new one.
    QCOMPARE(asked.size(), std::size_t(3));
    for (const CardEditorRequest& request : asked) {
        QCOMPARE(request.cardId, qint64(2000));
        QVERIFY(!request.isNew);
    }
    menu = tile->findChild<ContextMenu*>()->open(QPoint(5, 5));
    QCOMPARE(menu->actions()[1]->text(), QStringLiteral("Delete"));
    menu->actions()[1]->trigger();
    menu->close();
    QTRY_VERIFY(tab->grid()->showsNothing());
    QVERIFY(!AppDatabase::instance().kbCardDao().getOne(2000));
    // Deleting removes the card's row and leaves exactly one entry of this type in the Deletions
    // table.
    QCOMPARE(AppDatabase::instance().connection().queryInt("SELECT COUNT(*) FROM Deletions WHERE Type = 11"),
             qint64(1));
}

void TestMyCards::keyboardReachAndNames() {
    AppFixture fixture(true);
    // A stored card is needed so that the check meets a tile and not just the empty grid.
    collectionCard(2000, QStringLiteral("card"));
    TabMyCardsView* tab = openCards(fixture);
    QTRY_COMPARE(tab->grid()->tiles().size(), std::size_t(1));
    const QString problems = checkKeyboardAndNames(tab);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestMyCards::screenshots() {
    // A variable that is set but empty counts as not set, so the pictures are skipped then too.
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    // The picture of the empty grid has to be taken before the first card is stored.
    screenshotAllVariants(fixture, QStringLiteral("my_cards_empty"), [&] { openCards(fixture); });
    KbCard first = collectionCard(2000, QStringLiteral("Call the plumber"));
    first.remindTime = QDateTime::currentDateTime().addDays(1).toMSecsSinceEpoch();
    first.description = QStringLiteral("The kitchen tap drips again; ask about the boiler too.");
    first.costSeconds = 61;
    AppDatabase::instance().kbCardDao().replaceOne(first);
    KbCard second = collectionCard(2001, QStringLiteral("A card whose name is far too long to fit on its tile"), 1);
    second.startDate = QDateTime::currentMSecsSinceEpoch();
    second.listCount = 1;
    second.listDoneCount = 1;
    second.commentCount = 2;
    AppDatabase::instance().kbCardDao().replaceOne(second);
    collectionCard(2002, QStringLiteral("Renew passport"));
    KanbanRecords records;
    records.addLabel(2000, QStringLiteral("home"));
    records.addLabel(2002, QStringLiteral("papers"));
    // The tab is opened again inside the callback and starts on the working filter, so the filter
    // has to be changed there each time; otherwise the second card, which is done, would be
    // absent.
    screenshotAllVariants(fixture, QStringLiteral("my_cards"), [&] { pickFilter(openCards(fixture), 2); });
}

QTEST_MAIN(TestMyCards)
#include "tst_mycards.moc"
