// Undo in the window: the snack bar that says what was deleted or moved and offers "Undo" for eight
// seconds, Ctrl+Z for the newest action of the last five minutes from any screen, and the message of a
// refused undo.
#include "KanbanUiSupport.h"

#include "core/base/FakeClock.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/DeletionDao.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/kanban/CardService.h"
#include "core/undo/UndoStack.h"
#include "support/KanbanRecords.h"
#include "ui/common/SnackBar.h"
#include "ui/common/TitledDialog.h"
#include "ui/common/UndoOffer.h"
#include "ui/kanban/CardView.h"
#include "ui/kanban/KbListItemView.h"
#include "ui/kanban/KbListPickerView.h"

#include <QListView>
#include <QPushButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Asks the database and not the board, so a card still drawn on screen already counts as gone once
// its row is deleted.
bool cardStored(qint64 id) {
    return AppDatabase::instance().kbCardDao().getOne(id).has_value();
}

// Without a bar this is an empty string, which differs from every expected message, so a
// QTRY_COMPARE keeps polling until a bar appears.
QString snackText() {
    return SnackBar::current() ? SnackBar::current()->text() : QString();
}

// Null has two meanings: no bar is showing, or the bar has no action, as with the "Undone"
// message.
QPushButton* undoButton() {
    return SnackBar::current() ? SnackBar::current()->actionButton() : nullptr;
}

// Clicks the picker row showing `name` in `view`, as a person picks it.
bool clickRow(QListView* view, const QString& name) {
    // The first row with the wanted text is clicked; a missing name gives false, so the caller's
    // QVERIFY fails there. The click goes to the viewport because item views take their mouse
    // events there and visualRect() is in its coordinates. The row must lie in the visible part of
    // the list.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        if (index.data(Qt::DisplayRole).toString() == name) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            return true;
        }
    }
    return false;
}

void pressUndoKey(AppFixture& fixture) {
    // focusWidget() is null while no window of the program is active, so the window is activated
    // first. If still nothing has the focus, the key goes to the app widget.
    QApplication::setActiveWindow(fixture.window.get());
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : fixture.app, Qt::Key_Z, Qt::ControlModifier);
}

} // namespace

// QObject has to stay the first base class, as moc requires when there are several.
class TestUndo : public QObject, protected KanbanRecords {
    Q_OBJECT
private Q_SLOTS:
    // The stack is one instance shared by all tests; an action left from an earlier one would be
    // found where "Nothing to undo" is expected.
    void init() { UndoStack::instance().clear(); }
    // Qt Test calls this after a failed test too, so the 100 ms offer set by one test does not
    // carry over to the next.
    void cleanup() {
        UndoOffer::setOfferDurationForTest(0);
        UndoStack::instance().clear();
    }
    void snackBarActionTakesTheDeletionBack();
    void moveIsOfferedAndTakenBack();
    void ctrlZTakesTheNewestActionBackFromAnotherScreen();
    void nothingOfferedAfterEightSecondsNorByKeyAfterFiveMinutes();
    void refusedUndoSaysWhyAndLeavesTheData();
    void screenshots();

private:
    // Now, on a clock the tests move; records are stamped on it too.
    ScopedFakeClock clock_{(QDateTime::currentMSecsSinceEpoch() / 1000) * 1000};
};

void TestUndo::snackBarActionTakesTheDeletionBack() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList list = addList(kanban.id, QStringLiteral("List"));
    const KbCard card = addCard(list, QStringLiteral("card"));
    // The checklist and its item give the card dependent records, so the undo has more to deal
    // with than a single row.
    addItem(addChecklist(card, QStringLiteral("steps"), 1), QStringLiteral("item"));
    KanbanView* board = openBoard(fixture, kanban);

    QVERIFY(triggerAction(contextMenuOf(board->cardView(card.id)), QStringLiteral("cardDeleteAction")));
    // No waiting here: the row must be gone when the menu action returns. The bar and the board
    // may follow later, hence the QTRY checks below.
    QVERIFY(!cardStored(card.id));
    QTRY_COMPARE(snackText(), QStringLiteral("Card deleted"));
    QVERIFY(undoButton());
    QCOMPARE(undoButton()->text(), QStringLiteral("Undo"));
    QTRY_VERIFY(board->column(list.id)->showsNothing());

    undoButton()->click();
    QVERIFY(cardStored(card.id));
    // Counts the whole table, so a deletion record left behind for the checklist or the item would
    // fail this as well as one for the card.
    QCOMPARE(AppDatabase::instance().connection().queryInt("SELECT COUNT(*) FROM Deletions"), 0);
    QTRY_VERIFY(board->cardView(card.id));
    QTRY_COMPARE(snackText(), QStringLiteral("Undone"));
    // The confirmation replaces the offer and carries no button, so a second undo cannot be
    // started from it.
    QVERIFY(!undoButton());
    // Taken back once: the key finds nothing more.
    pressUndoKey(fixture);
    QTRY_COMPARE(snackText(), QStringLiteral("Nothing to undo"));
}

void TestUndo::moveIsOfferedAndTakenBack() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList own = addList(kanban.id, QStringLiteral("Own"));
    const KbList other = addList(kanban.id, QStringLiteral("Other"));
    const KbCard card = addCard(own, QStringLiteral("card"));
    KanbanView* board = openBoard(fixture, kanban);

    QVERIFY(triggerAction(contextMenuOf(board->cardView(card.id)), QStringLiteral("cardMoveToListAction")));
    QTRY_VERIFY(qobject_cast<TitledDialog*>(OverlayDialog::topmost()));
    // The cast is repeated because the waiting macro above only tests the value and does not hand
    // it on.
    auto* dialog = qobject_cast<TitledDialog*>(OverlayDialog::topmost());
    auto* picker = dialog->findChild<KbListPickerView*>();
    QVERIFY(picker);
    QVERIFY(clickRow(picker->listView(), QStringLiteral("Other")));
    // The row click must have selected the list before the confirm button acts on that selection.
    // Wrapping the id in an optional gives both sides the same type.
    QCOMPARE(picker->selectedListId(), std::optional<qint64>(other.id));
    dialog->findChild<QPushButton*>(QStringLiteral("movePickerConfirm"))->click();
    QTRY_VERIFY(!OverlayDialog::topmost());
    QCOMPARE(AppDatabase::instance().kbCardDao().getOne(card.id)->listId, other.id);
    // On the board's window, not on the picker that closed.
    QTRY_COMPARE(snackText(), QStringLiteral("Card moved"));
    QCOMPARE(SnackBar::current()->window(), static_cast<QWidget*>(fixture.window.get()));

    undoButton()->click();
    QCOMPARE(AppDatabase::instance().kbCardDao().getOne(card.id)->listId, own.id);
    // Looks in the original column and not in the whole board, so a card redrawn in the wrong list
    // would not pass.
    QTRY_VERIFY(board->column(own.id)->cardView(card.id));
}

void TestUndo::ctrlZTakesTheNewestActionBackFromAnotherScreen() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList list = addList(kanban.id, QStringLiteral("List"));
    const KbCard first = addCard(list, QStringLiteral("first"));
    const KbCard second = addCard(list, QStringLiteral("second"));
    KanbanView* board = openBoard(fixture, kanban);
    QVERIFY(triggerAction(contextMenuOf(board->cardView(first.id)), QStringLiteral("cardDeleteAction")));
    // Gives the two deletions times one second apart, so which is newest is not in doubt. clock_
    // is a member of the test class, so the step also remains for the tests that follow.
    clock_->advance(1000);
    QVERIFY(triggerAction(contextMenuOf(board->cardView(second.id)), QStringLiteral("cardDeleteAction")));
    QVERIFY(!cardStored(first.id) && !cardStored(second.id));

    // Back on the main view, the board closed.
    fixture.app->pop();
    // Waits until only the main view is left on the route stack, so the key cannot be handled by
    // the board.
    QTRY_COMPARE(fixture.app->depth(), 1);
    // Each press takes back one action, newest first: this one restores second and leaves first
    // deleted, the next restores first.
    pressUndoKey(fixture);
    QVERIFY(cardStored(second.id));
    QVERIFY(!cardStored(first.id));
    QTRY_COMPARE(snackText(), QStringLiteral("Undone"));
    pressUndoKey(fixture);
    QVERIFY(cardStored(first.id));
}

void TestUndo::nothingOfferedAfterEightSecondsNorByKeyAfterFiveMinutes() {
    // Set before the deletion, because the offer it shortens is made by that deletion.
    UndoOffer::setOfferDurationForTest(100);
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList list = addList(kanban.id, QStringLiteral("List"));
    const KbCard card = addCard(list, QStringLiteral("card"));
    KanbanView* board = openBoard(fixture, kanban);
    QVERIFY(triggerAction(contextMenuOf(board->cardView(card.id)), QStringLiteral("cardDeleteAction")));
    // Checked at once and not with a QTRY: the bar stays for only 100 ms, and it must have been
    // there for its disappearance to mean anything.
    QVERIFY(undoButton());
    // The offer's time (eight seconds, shortened here) runs out: the bar and its button go.
    QTRY_VERIFY(!SnackBar::current());

    // The key still reaches it until five minutes have passed, and not after.
    clock_->advance(UndoStack::kWindowMs + 1);
    // Two times are at work: the bar ran out in real time, while the age of the action is moved on
    // the fake clock. One millisecond past the window keeps the test clear of the exact limit.
    pressUndoKey(fixture);
    QTRY_COMPARE(snackText(), QStringLiteral("Nothing to undo"));
    QVERIFY(!cardStored(card.id));
}

void TestUndo::refusedUndoSaysWhyAndLeavesTheData() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList list = addList(kanban.id, QStringLiteral("List"));
    const KbCard card = addCard(list, QStringLiteral("card"));
    KanbanView* board = openBoard(fixture, kanban);
    QVERIFY(triggerAction(contextMenuOf(board->cardView(card.id)), QStringLiteral("cardDeleteAction")));
    QTRY_VERIFY(undoButton());

    // A synchronisation pushes the deletion, then brings the card back as another device changed it.
    DeletionDao::deleteUpTo(DeletionDao::lastRowId());
    // A copy of the card as first stored keeps its id, so the write below lands on the very card
    // the pending undo wants to restore.
    KbCard pulled = card;
    pulled.name = QStringLiteral("changed elsewhere");
    pulled.lastModified = clock_->nowMs() + 1000;
    // The result is checked because a write that was turned down would leave no conflict, and the
    // undo would rightly succeed.
    QVERIFY(AppDatabase::instance().kbCardDao().upsertIfNewer(pulled));

    // The offer was made before the card came back, so the conflict has to be noticed when the
    // undo runs, not when it is offered.
    undoButton()->click();
    QTRY_COMPARE(snackText(), QStringLiteral("Not undone: it was changed since, here or on another device"));
    const KbCard stored = *AppDatabase::instance().kbCardDao().getOne(card.id);
    // An undo that wrote its saved copy would bring back the name "card"; the time stamp below
    // also catches a write that kept the name.
    QCOMPARE(stored.name, QStringLiteral("changed elsewhere"));
    QCOMPARE(stored.lastModified, pulled.lastModified);
}

void TestUndo::screenshots() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList list = addList(kanban.id, QStringLiteral("List"));
    // The deleted card cannot be used again, so every call of the lambda adds a new one.
    // deleteCard() fills the action, which is then moved into the offer and must not be read
    // afterwards.
    screenshotAllVariants(fixture, QStringLiteral("undo_snackbar"), [&] {
        const KbCard card = addCard(list, QStringLiteral("card"));
        UndoAction action;
        CardService::deleteCard(card.id, &action);
        UndoOffer::offer(fixture.app, std::move(action));
    });
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
