// The board (KanbanView with its list columns): empty hints, lists and cards live from the database,
// the column menu, card creation, drag and drop and the keyboard moves, with the stored order checked.

#include "KanbanUiSupport.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/kanban/KanbanModel.h"
#include "support/KanbanRecords.h"
#include "ui/common/IconButton.h"
#include "ui/common/TextField.h"
#include "ui/common/TitledDialog.h"
#include "ui/kanban/CardEditorLauncher.h"
#include "ui/kanban/CardView.h"
#include "ui/kanban/KbListEditorView.h"
#include "ui/kanban/KbListItemView.h"
#include "ui/shell/RouteBar.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Reads the order as the database holds it, whatever the widgets show. The loop runs right after
// listen(), so the helper relies on the callback delivering the current rows before listen()
// returns; rows that came later would leave the result empty.
std::vector<qint64> storedCardIds(qint64 listId) {
    std::vector<KbCard> cards;
    // The callback captures cards by reference. cards is declared before query and is therefore
    // destroyed after it, so keep the two in this order.
    const auto query = AppDatabase::instance().kbCardDao().watchForList(listId);
    query->listen([&](const std::vector<KbCard>& rows) { cards = rows; });
    std::vector<qint64> ids;
    for (const KbCard& card : cards)
        ids.push_back(card.id);
    return ids;
}

// Takes the ids from the tiles, top to bottom as cardViews() gives them. After a write the tiles
// follow through the event loop, so callers wait with QTRY_COMPARE here, while storedCardIds() can
// be compared at once.
std::vector<qint64> shownCardIds(KbListItemView* column) {
    std::vector<qint64> ids;
    for (CardView* card : column->cardViews())
        ids.push_back(card->card().id);
    return ids;
}

// The counterpart of shownCardIds() for whole columns: the order of columns() is what the list
// moves are judged by.
std::vector<qint64> shownListIds(KanbanView* board) {
    std::vector<qint64> ids;
    for (KbListItemView* column : board->columns())
        ids.push_back(column->list().id);
    return ids;
}

// The point in `column` at the top (or bottom) edge of a card's tile.
QPoint edgeOf(KbListItemView* column, CardView* card, bool top) {
    // Two pixels inside the edge keeps the point on the tile itself. For a tile of 200 by 60 the
    // top gives (100, 2) and the bottom (100, 58).
    const QPoint local = top ? QPoint(card->width() / 2, 2) : QPoint(card->width() / 2, card->height() - 2);
    // mapTo() needs `column` to be an ancestor of `card`; the result is in the coordinates that
    // dropOn() is given together with the column.
    return card->mapTo(column, local);
}

} // namespace

// QtTest runs the private slots as tests, with a "_data" slot feeding the one of the same name. A
// test creates its AppFixture first, then adds records with the KanbanRecords helpers, and opens
// the board last, so the board's first picture already holds them. From there it acts on the
// widgets and checks both sides: the stored rows directly, the tiles with a wait.
class TestBoard : public QObject, protected KanbanRecords {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test and each data row, also when a check failed and the test returned
    // early. The openers installed below capture a local list by reference, so one left in place
    // would write to a list that is gone.
    void cleanup() { CardEditorLauncher::setOpenerForTests({}); }
    void emptyBoardHintThenFirstListAppears();
    void titleIsPlainAndCutAndBackReturns();
    void columnsAndCardsFollowTheDatabase();
    void columnMenuAddsCardEditsAndDeletes();
    void dragWithinAList();
    void dragToAnotherList();
    void dragAList();
    void keyboardMovesCardsAndLists_data();
    void keyboardMovesCardsAndLists();
    void keyboardReachAndNames();
    void screenshots();
};

// Goes from a board without lists to its first list through the real dialog. The typed title has
// blanks on both sides, so the stored "To do" also shows that it is trimmed.
void TestBoard::emptyBoardHintThenFirstListAppears() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Empty"), 0);
    KanbanView* board = openBoard(fixture, kanban);
    QVERIFY(board);
    QVERIFY(board->showsNothing());
    // The hints are looked for among all labels below the board, so the check holds wherever in
    // the empty view they are placed.
    const QList<QLabel*> hint = board->findChildren<QLabel*>();
    QStringList texts;
    for (QLabel* label : hint)
        texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("Nothing")));
    QVERIFY(texts.contains(QStringLiteral("Click on the top right of the page + create management area")));
    QCOMPARE(board->addListButton()->toolTip(), QStringLiteral("Create a Kanban list"));

    // "+" opens the list editor; confirming stores the list and the board shows it without reopening.
    board->addListButton()->click();
    QTRY_VERIFY(qobject_cast<TitledDialog*>(OverlayDialog::topmost()));
    // QVERIFY and its relatives return from the test on failure, so past the wait above this cast
    // cannot give null unless the dialog changed in between.
    auto* dialog = qobject_cast<TitledDialog*>(OverlayDialog::topmost());
    auto* editor = qobject_cast<KbListEditorView*>(dialog->content());
    QVERIFY(editor);
    QTest::keyClicks(editor->titleField()->edit(), QStringLiteral("  To do  "));
    QTest::keyClick(editor->titleField()->edit(), Qt::Key_Return);
    // Return in the title field confirms the dialog. Its closing is awaited before the column is
    // looked for, because both happen through the event loop.
    QTRY_VERIFY(!OverlayDialog::topmost());
    QTRY_COMPARE(board->columns().size(), std::size_t(1));
    QVERIFY(!board->showsNothing());
    KbListItemView* column = board->columns().front();
    QCOMPARE(column->list().name, QStringLiteral("To do"));
    // No swatch was touched, so this is the colour the editor preselects for a new list.
    QCOMPARE(column->list().headColor, 0xFF03A9F4);
    QVERIFY(column->showsNothing());
    QCOMPARE(column->width(), KbListItemView::kWidth);
    QCOMPARE(board->scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TestBoard::titleIsPlainAndCutAndBackReturns() {
    AppFixture fixture(true);
    // The markup part is 12 characters long, so the whole name has 212: enough to be cut, with
    // tags at the start that would vanish if they were rendered.
    const QString name = QStringLiteral("<b>bold</b> ") + QString(200, QLatin1Char('x'));
    const KbKanban kanban = addKanban(name, 0);
    KanbanView* board = openBoard(fixture, kanban);
    QLabel* title = board->routeBar()->titleLabel();
    // A QLabel left on its automatic format would detect the tags and draw bold text; plain text
    // keeps a user's name literal.
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QVERIFY(title->text().startsWith(QStringLiteral("<b>bold</b>")));
    // U+2026 is the ellipsis, the sign that the end of the name was cut off.
    QVERIFY(title->text().endsWith(QChar(0x2026)));
    QVERIFY(title->width() <= 300);
    QTest::mouseClick(board->routeBar()->backButton(), Qt::LeftButton);
    QTRY_COMPARE(fixture.app->routes(), QStringList{QStringLiteral("/MainView")});
}

// Covers the one-way path from table to widgets: the test writes through the DAO or the model and
// never tells the board, so a change on screen can only come from the board watching the data.
void TestBoard::columnsAndCardsFollowTheDatabase() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList first = addList(kanban.id, QStringLiteral("First"));
    const KbList second = addList(kanban.id, QStringLiteral("Second"));
    const KbCard card = addCard(first, QStringLiteral("<i>card</i>"));
    KanbanView* board = openBoard(fixture, kanban);
    // The extra parentheses are needed: braces do not shield commas from the preprocessor, so the
    // two ids would otherwise count as separate macro arguments. A list of one id has no comma and
    // does without them.
    QCOMPARE(shownListIds(board), (std::vector<qint64>{first.id, second.id}));
    QCOMPARE(shownCardIds(board->column(first.id)), std::vector<qint64>{card.id});
    QVERIFY(board->column(second.id)->showsNothing());
    QStringList hints;
    for (QLabel* label : board->column(second.id)->findChildren<QLabel*>())
        hints << label->text();
    QVERIFY(hints.contains(QStringLiteral("Right-click to add a card")));

    // A write from elsewhere (the editor, a sync) redraws exactly that tile.
    CardView* tile = board->cardView(card.id);
    // replaceOne() takes a whole record, so the stored one is read first and only its name
    // changed; a record built from scratch would lose the other fields.
    KbCard renamed = *AppDatabase::instance().kbCardDao().getOne(card.id);
    renamed.name = QStringLiteral("renamed");
    AppDatabase::instance().kbCardDao().replaceOne(renamed);
    QTRY_COMPARE(tile->card().name, QStringLiteral("renamed"));
    // The same pointer as before the write shows that the tile was updated in place and not
    // replaced, which would cost it focus.
    QCOMPARE(board->cardView(card.id), tile);
    KbCard moved = KanbanModel::createCard(second);
    QTRY_COMPARE(shownCardIds(board->column(second.id)), std::vector<qint64>{moved.id});
    QVERIFY(!board->column(second.id)->showsNothing());
}

// Walks the three menu actions on one list. They build on each other: the card added first is part
// of the tree that the deletion at the end must remove and count.
void TestBoard::columnMenuAddsCardEditsAndDeletes() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList list = addList(kanban.id, QStringLiteral("List"));
    const KbCard existing = addCard(list, QStringLiteral("existing"));
    addChecklist(existing, QStringLiteral("steps"), 0);
    KanbanView* board = openBoard(fixture, kanban);
    KbListItemView* column = board->column(list.id);

    QMenu* menu = contextMenuOf(column, QPoint(20, 20));
    QVERIFY(menu);
    QCOMPARE(actionTexts(menu), (QStringList{QStringLiteral("Add card"), QStringLiteral("Edit Kanban list"),
                                             QStringLiteral("Delete kanban list")}));

    // Add card: stored at the end with a fresh id, then opened in the editor as a new card.
    QList<CardEditorRequest> opened;
    // Requests are collected here in place of opening a card editor, so the test can read what the
    // board asked for.
    CardEditorLauncher::setOpenerForTests([&](QWidget*, const CardEditorRequest& request) { opened << request; });
    QVERIFY(triggerAction(menu, QStringLiteral("listAddCardAction")));
    // The size is checked first because a failure returns from the test; indexing an empty list
    // below would abort the whole run.
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened[0].isNew);
    QVERIFY(!opened[0].mustSetReminder);
    // The new card is already stored when the editor is asked to open, since the request carries
    // only its id and flags.
    QCOMPARE(storedCardIds(list.id), (std::vector<qint64>{existing.id, opened[0].cardId}));
    QTRY_COMPARE(column->cardViews().size(), std::size_t(2));

    // Edit: the editor starts from the list; keeping the colour keeps the head colour.
    QVERIFY(triggerAction(contextMenuOf(column, QPoint(20, 20)), QStringLiteral("listEditAction")));
    QTRY_VERIFY(qobject_cast<TitledDialog*>(OverlayDialog::topmost()));
    auto* editor = qobject_cast<KbListEditorView*>(qobject_cast<TitledDialog*>(OverlayDialog::topmost())->content());
    QCOMPARE(editor->titleField()->text(), QStringLiteral("List"));
    // setText() replaces the title at once, where typed keys would be added to the text "List"
    // already in the field.
    editor->titleField()->setText(QStringLiteral("Renamed"));
    // Calling save() directly stores the list but leaves the dialog open, so it is closed by hand
    // below before the column's next menu is opened.
    QVERIFY(editor->save());
    QCOMPARE(AppDatabase::instance().kbListDao().getOne(list.id)->name, QStringLiteral("Renamed"));
    // Compared with the record from before the edit, so a save that fell back to the preselected
    // colour of new lists would show here if the two differ.
    QCOMPARE(AppDatabase::instance().kbListDao().getOne(list.id)->headColor, list.headColor);
    OverlayDialog::topmost()->close();
    QTRY_VERIFY(!OverlayDialog::topmost());

    // Delete: at once, the whole tree, with deletion records.
    QVERIFY(triggerAction(contextMenuOf(column, QPoint(20, 20)), QStringLiteral("listDeleteAction")));
    QTRY_VERIFY(board->showsNothing());
    QVERIFY(!AppDatabase::instance().kbListDao().getOne(list.id));
    QVERIFY(!AppDatabase::instance().kbCardDao().getOne(existing.id));
    // One record for each deleted row: the list, its two cards (the existing one and the one added
    // above) and the checklist, 1 + 2 + 1 = 4.
    QCOMPARE(AppDatabase::instance().connection().queryInt("SELECT COUNT(*) FROM Deletions"), 4);
}

// Traces one list through two drops: a, b, c becomes c, a, b and then c, b, a. The first moves a
// card up and the second moves one down, past its own old place.
void TestBoard::dragWithinAList() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList list = addList(kanban.id, QStringLiteral("List"));
    const KbCard a = addCard(list, QStringLiteral("a"));
    const KbCard b = addCard(list, QStringLiteral("b"));
    const KbCard c = addCard(list, QStringLiteral("c"));
    KanbanView* board = openBoard(fixture, kanban);
    KbListItemView* column = board->column(list.id);
    // Tiles have no useful size until the layout has run. With a height of 0, edgeOf() would give
    // a bottom point of -2, above the tile.
    QTRY_VERIFY(board->cardView(a.id)->height() > 0);
    CardView* tileA = board->cardView(a.id);

    // c dropped on the top edge of a goes first; a's tile is the same widget afterwards.
    dropOn(column, edgeOf(column, tileA, true), CardView::mimeType(), c.id);
    // The drop writes the order before it returns, so the database is compared without a wait;
    // only the tiles need one.
    QCOMPARE(storedCardIds(list.id), (std::vector<qint64>{c.id, a.id, b.id}));
    QTRY_COMPARE(shownCardIds(column), (std::vector<qint64>{c.id, a.id, b.id}));
    QCOMPARE(board->cardView(a.id), tileA);

    // a dropped on the bottom edge of b goes last.
    dropOn(column, edgeOf(column, board->cardView(b.id), false), CardView::mimeType(), a.id);
    // The card dragged stood before its target. Taking a out of c, a, b moves b from index 2 to 1,
    // so "after b" is index 2; counting with the old positions would be off by one.
    QCOMPARE(storedCardIds(list.id), (std::vector<qint64>{c.id, b.id, a.id}));
    QTRY_COMPARE(shownCardIds(column), (std::vector<qint64>{c.id, b.id, a.id}));
}

void TestBoard::dragToAnotherList() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList from = addList(kanban.id, QStringLiteral("From"));
    const KbList to = addList(kanban.id, QStringLiteral("To"));
    const KbCard moved = addCard(from, QStringLiteral("moved"));
    const KbCard x = addCard(to, QStringLiteral("x"));
    const KbCard y = addCard(to, QStringLiteral("y"));
    // The checklist is there for the check on its listId below, not for the drop itself.
    const KbChecklist checklist = addChecklist(moved, QStringLiteral("steps"), 0);
    KanbanView* board = openBoard(fixture, kanban);
    KbListItemView* target = board->column(to.id);
    QTRY_VERIFY(board->cardView(y.id)->height() > 0);

    // The top edge of y means "before y", so the card lands between x and y and not at the end.
    dropOn(target, edgeOf(target, board->cardView(y.id), true), CardView::mimeType(), moved.id);
    QCOMPARE(storedCardIds(to.id), (std::vector<qint64>{x.id, moved.id, y.id}));
    // A checklist row stores the list's id as well as its card's, so moving a card has to update
    // both tables; a stale id here would tie the checklist to the old list.
    QCOMPARE(AppDatabase::instance().kbChecklistDao().getOne(checklist.id)->listId, to.id);
    QTRY_COMPARE(shownCardIds(target), (std::vector<qint64>{x.id, moved.id, y.id}));
    QTRY_VERIFY(board->column(from.id)->showsNothing());

    // A drop on the empty column (its "Nothing" view) moves the card there.
    KbListItemView* emptied = board->column(from.id);
    // An empty column has no tile to aim at, so edgeOf() is of no use and the middle of the column
    // is taken.
    dropOn(emptied, QPoint(emptied->width() / 2, emptied->height() / 2), CardView::mimeType(), x.id);
    QCOMPARE(storedCardIds(from.id), std::vector<qint64>{x.id});
    QTRY_COMPARE(shownCardIds(emptied), std::vector<qint64>{x.id});
}

// Lists are dropped on the row that holds the columns, with a mime type of their own, so the row
// can tell a list from a card.
void TestBoard::dragAList() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList a = addList(kanban.id, QStringLiteral("a"));
    const KbList b = addList(kanban.id, QStringLiteral("b"));
    const KbList c = addList(kanban.id, QStringLiteral("c"));
    KanbanView* board = openBoard(fixture, kanban);
    QTRY_VERIFY(board->column(a.id)->width() > 0);
    // c dropped left of a's middle goes first.
    const QPoint onA = board->column(a.id)->mapTo(board->row(), QPoint(10, 10));
    // The order goes from a, b, c to c, a, b. Only the wait lets the row rearrange its columns
    // before they are compared.
    dropOn(board->row(), onA, KbListItemView::mimeType(), c.id);
    QTRY_COMPARE(shownListIds(board), (std::vector<qint64>{c.id, a.id, b.id}));
    // A card dragged onto the row outside a column is refused and changes nothing.
    dropOn(board->row(), onA, CardView::mimeType(), 12345);
    // The event went straight to the row with a card's mime type, and its id belongs to no card of
    // this test; the columns must stand as the first drop left them.
    QCOMPARE(shownListIds(board), (std::vector<qint64>{c.id, a.id, b.id}));
}

// Each row gives a key, the focused card by position, and both lists as they must read afterwards.
// The cards are called by number because their ids are known only once they are stored.
void TestBoard::keyboardMovesCardsAndLists_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("startList");    // index of the list holding the focused card
    QTest::addColumn<int>("startCard");    // index of the focused card in it
    QTest::addColumn<QList<int>>("first"); // names of the cards of each list afterwards
    QTest::addColumn<QList<int>>("second");
    // Cards are numbered: list one holds 1, 2, 3; list two holds 4, 5.
    QTest::newRow("down") << int(Qt::Key_Down) << 0 << 0 << QList<int>{2, 1, 3} << QList<int>{4, 5};
    QTest::newRow("up") << int(Qt::Key_Up) << 0 << 2 << QList<int>{1, 3, 2} << QList<int>{4, 5};
    // The ends do not wrap round: at the top, Up leaves the order alone, and the next row checks
    // the same for Down at the bottom.
    QTest::newRow("up at the top stays") << int(Qt::Key_Up) << 0 << 0 << QList<int>{1, 2, 3} << QList<int>{4, 5};
    QTest::newRow("down at the bottom stays") << int(Qt::Key_Down) << 1 << 1 << QList<int>{1, 2, 3} << QList<int>{4, 5};
    // Card 2 stands at index 1 of list one and is put at index 1 of list two: 4, 2, 5. In the next
    // row card 5 goes from index 1 to index 1 the other way: 1, 5, 2, 3.
    QTest::newRow("right keeps the place") << int(Qt::Key_Right) << 0 << 1 << QList<int>{1, 3} << QList<int>{4, 2, 5};
    QTest::newRow("left keeps the place") << int(Qt::Key_Left) << 1 << 1 << QList<int>{1, 5, 2, 3} << QList<int>{4};
    // Card 3 has index 2, and list two holds two cards, so index 2 is just past its end and the
    // card is appended.
    QTest::newRow("right at the end goes last")
        << int(Qt::Key_Right) << 0 << 2 << QList<int>{1, 2} << QList<int>{4, 5, 3};
    // List one has no neighbour on the left, so the key must not drop the card or carry it round
    // to the last list.
    QTest::newRow("left of the first list stays")
        << int(Qt::Key_Left) << 0 << 0 << QList<int>{1, 2, 3} << QList<int>{4, 5};
}

// Runs once for each data row on a fresh board: first the card move from the row, then the same
// list move every time.
void TestBoard::keyboardMovesCardsAndLists() {
    QFETCH(int, key);
    QFETCH(int, startList);
    QFETCH(int, startCard);
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    // Elements of a braced list are evaluated from left to right, so "one" is stored before "two"
    // and index 0 is the left column.
    const KbList lists[] = {addList(kanban.id, QStringLiteral("one")), addList(kanban.id, QStringLiteral("two"))};
    std::map<int, KbCard> cards;
    // Cards 1 to 3 go to list one, 4 and 5 to list two, the numbering the data rows use.
    for (int n = 1; n <= 5; ++n)
        cards[n] = addCard(lists[n <= 3 ? 0 : 1], QString::number(n));
    KanbanView* board = openBoard(fixture, kanban);
    // The id is taken before the key press, so it still names the right card after the order has
    // changed.
    const std::vector<qint64> startIds = storedCardIds(lists[startList].id);
    const qint64 focusedId = startIds[std::size_t(startCard)];
    CardView* focused = board->cardView(focusedId);
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key(key), Qt::ControlModifier | Qt::ShiftModifier);

    // Turns stored ids back into card numbers, in stored order. An id that is not in the map adds
    // nothing, so a foreign card would not show in the result.
    auto names = [&](qint64 listId) {
        QList<int> result;
        for (qint64 id : storedCardIds(listId)) {
            for (const auto& [n, card] : cards) {
                if (card.id == id)
                    result << n;
            }
        }
        return result;
    };
    QCOMPARE(names(lists[0].id), first);
    QCOMPARE(names(lists[1].id), second);
    // The moved card keeps the keyboard, wherever its tile now is.
    QTRY_VERIFY(board->cardView(focusedId) && board->cardView(focusedId)->hasFocus());

    // The list with the focus moves along the board with Ctrl+Shift+Right.
    KbListItemView* column = board->column(lists[0].id);
    // Whichever row ran, the columns still stand as one, two here, since card moves leave them
    // alone; Right therefore gives two, one.
    column->setFocus();
    QTest::keyClick(column, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(shownListIds(board), (std::vector<qint64>{lists[1].id, lists[0].id}));
    // `column` was fetched before the move, so this also shows that the same widget was moved
    // along and not rebuilt.
    QVERIFY(column->hasFocus());
}

// checkKeyboardAndNames() returns its findings as text, empty when there are none; QVERIFY2 prints
// them on failure.
void TestBoard::keyboardReachAndNames() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList list = addList(kanban.id, QStringLiteral("List"));
    addCard(list, QStringLiteral("card"));
    KanbanView* board = openBoard(fixture, kanban);
    const QString problems = checkKeyboardAndNames(board);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // Enter on a focused card opens it in the editor.
    QList<CardEditorRequest> opened;
    CardEditorLauncher::setOpenerForTests([&](QWidget*, const CardEditorRequest& request) { opened << request; });
    // front() needs a non-empty container: the one list and the one card stored above guarantee
    // it.
    CardView* card = board->columns().front()->cardViews().front();
    card->setFocus();
    QTest::keyClick(card, Qt::Key_Return);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0].cardId, card->card().id);
    // An existing card is opened, so the flag must be false, unlike the request from "Add card".
    QVERIFY(!opened[0].isNew);
}

// Produces pictures and compares nothing, so it runs only on request; QSKIP returns from the
// function before any records are made.
void TestBoard::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Release 2.0"), 0);
    const KbKanban empty = addKanban(QStringLiteral("Empty board"), 0);
    const char* listNames[] = {"Backlog", "In progress", "Review", "Done"};
    for (const char* listName : listNames) {
        const KbList list = addList(kanban.id, QString::fromLatin1(listName));
        // The three cards of a list differ on purpose: the first has one of one steps done, its
        // own frame colour and a label, the second an end date and one of two, the third one of
        // three. The step counts are set on the card directly, with no checklists behind them.
        for (int i = 1; i <= 3; ++i) {
            KbCard card = addCard(list, QStringLiteral("%1 task %2").arg(QString::fromLatin1(listName)).arg(i));
            card.description = QStringLiteral("Write the notes for step %1 and check them with the team").arg(i);
            card.startDate = 1765000000000;
            card.endDate = i == 2 ? 1765400000000 : 0;
            card.listCount = i;
            card.listDoneCount = 1;
            card.frameColor = i == 1 ? 0xFFE91E63 : 0xFF40C4FF;
            AppDatabase::instance().kbCardDao().replaceOne(card);
            if (i == 1)
                addLabel(card.id, QStringLiteral("urgent"));
        }
    }
    // The first callback opens what is to be pictured, the second pops it again so that boards do
    // not pile up on the route stack.
    screenshotAllVariants(
        fixture, QStringLiteral("board"), [&] { openBoard(fixture, kanban); }, [&] { fixture.app->pop(); });
    screenshotAllVariants(
        fixture, QStringLiteral("board_empty"), [&] { openBoard(fixture, empty); }, [&] { fixture.app->pop(); });
    screenshotAllVariants(
        fixture, QStringLiteral("board_list_editor"),
        [&] { KbListEditorView::showEditor(openBoard(fixture, kanban), kanban); }, [&] { fixture.app->pop(); });
    screenshotAllVariants(
        fixture, QStringLiteral("board_list_menu"),
        [&] { contextMenuOf(openBoard(fixture, kanban)->columns().front(), QPoint(40, 20)); },
        [&] {
            // lastMenu() may give null, hence the test. The menu is closed before the board below
            // it is popped.
            if (QMenu* menu = ContextMenu::lastMenu())
                menu->close();
            fixture.app->pop();
        });
}

QTEST_MAIN(TestBoard)
#include "tst_board.moc"
