// The card tile (CardView): progress, the summary items, labels, the menu by state, the done toggle with
// its reminder, the two move pickers and delete.

#include "KanbanUiSupport.h"

#include "core/base/FakeClock.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/kanban/KanbanModel.h"
#include "support/KanbanRecords.h"
#include "ui/common/TitledDialog.h"
#include "ui/kanban/CardEditorLauncher.h"
#include "ui/kanban/CardView.h"
#include "ui/kanban/KanbanPickerSection.h"
#include "ui/kanban/KbKanbanListPickerView.h"
#include "ui/kanban/KbListItemView.h"
#include "ui/kanban/KbListPickerView.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Writes the record over the row stored under its id and hands the same record back. Tests use it
// for fields they set after addCard, such as status or remindTime: add the card, change the copy,
// store it. This has to come before openBoard, so that the tile is built from the final values.
KbCard store(KbCard card) {
    AppDatabase::instance().kbCardDao().replaceOne(card);
    return card;
}

// Reduces a card's summary to its icon names in the order summaryOf returns them, so that one
// comparison with a string list checks both which items are present and how they are ordered.
QStringList summaryIcons(const KbCard& card) {
    QStringList icons;
    for (const CardView::SummaryItem& item : CardView::summaryOf(card))
        icons << item.icon;
    return icons;
}

// Clicks the picker row showing `name` in `view`.
bool clickRow(QListView* view, const QString& name) {
    // The text is matched exactly and the first hit wins, so rows in one picker need distinct
    // names. visualRect is in viewport coordinates, which is why the click goes to the viewport
    // and not to the view around it.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        if (index.data(Qt::DisplayRole).toString() == name) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
            return true;
        }
    }
    // No row carries the name, so nothing was clicked. Callers wrap the call in QVERIFY, which
    // ends the test here instead of at a later, less telling check of the selection.
    return false;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. The tests of progress, summary and tile height work on CardView directly;
// the board tests add records first, open the board on them, act on a tile through its menu or a
// click, and then check two things: the stored row, which must be right at once, and the tile or
// column, which follows once the event loop has run.
class TestCardView : public QObject, protected KanbanRecords {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function and each data row, also when a check has ended the test early.
    // Both hooks are static and outlive a test, while the lambdas the tests install hold
    // references to their local variables; without this reset a later test could call into a stack
    // frame that is gone.
    void cleanup() {
        CardEditorLauncher::setOpenerForTests({});
        KanbanModel::setAlarmCancellerForTest({});
    }
    void progressStaysInRange_data();
    void progressStaysInRange();
    void summaryItemsOnlyForWhatTheCardHas_data();
    void summaryItemsOnlyForWhatTheCardHas();
    void durationText();
    void labelsFollowTheDatabase();
    void heightFollowsTheRecordAtEveryWidth_data();
    void heightFollowsTheRecordAtEveryWidth();
    void menuByChecklists_data();
    void menuByChecklists();
    void markCompleteCancelsTheReminderAndCancelDoneReopens();
    void doneToggleWritesToTheStoredCardNotTheTilesCopy();
    void clickOpensTheEditor();
    void deleteRemovesTheTreeAtOnce();
    void moveToOtherListOffersOwnListAndMovesOnlyToAnother();
    void moveToOtherKanbanOneChoiceAcrossKanbans();
    void screenshots();
};

// A done status wins over the checklist counts, otherwise progress is done divided by count, held
// between 0 and 1. Rows with a count of zero make sure nothing is divided by it. The drifted rows
// show the clamping: 5 of 2 would be 2.5 and must give 1.0, -3 of 2 would be -1.5 and must give
// 0.0.
void TestCardView::progressStaysInRange_data() {
    QTest::addColumn<qint64>("status");
    QTest::addColumn<qint64>("listCount");
    QTest::addColumn<qint64>("listDoneCount");
    QTest::addColumn<double>("progress");
    QTest::newRow("open, no checklists") << qint64(0) << qint64(0) << qint64(0) << 0.0;
    QTest::newRow("done, no checklists") << qint64(1) << qint64(0) << qint64(0) << 1.0;
    QTest::newRow("one of three") << qint64(0) << qint64(3) << qint64(1) << 1.0 / 3.0;
    QTest::newRow("all complete") << qint64(0) << qint64(2) << qint64(2) << 1.0;
    QTest::newRow("marked done with open checklists") << qint64(1) << qint64(4) << qint64(1) << 1.0;
    QTest::newRow("done count drifted above the count") << qint64(0) << qint64(2) << qint64(5) << 1.0;
    QTest::newRow("done count drifted below zero") << qint64(0) << qint64(2) << qint64(-3) << 0.0;
}

// progressOf is static and reads the record alone, so neither a database nor a widget is needed
// here. QCOMPARE compares doubles with a small relative tolerance, which is enough for the
// one-third row.
void TestCardView::progressStaysInRange() {
    QFETCH(qint64, status);
    QFETCH(qint64, listCount);
    QFETCH(qint64, listDoneCount);
    QFETCH(double, progress);
    KbCard card;
    card.status = status;
    card.listCount = listCount;
    card.listDoneCount = listDoneCount;
    QCOMPARE(CardView::progressOf(card), progress);
}

// Zero and the empty string mean "not set". The expected icons are listed in display order:
// reminder, dates, checklists, description. The last row leaves out the first two to show that the
// remaining items keep their order.
void TestCardView::summaryItemsOnlyForWhatTheCardHas_data() {
    QTest::addColumn<qint64>("remindTime");
    QTest::addColumn<qint64>("startDate");
    QTest::addColumn<qint64>("listCount");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("icons");
    QTest::newRow("nothing") << qint64(0) << qint64(0) << qint64(0) << QString() << QStringList{};
    QTest::newRow("everything") << qint64(1765000000000) << qint64(1765000000000) << qint64(3) << QStringLiteral("d")
                                << QStringList{"alarm", "schedule", "check_box", "text_snippet"};
    QTest::newRow("checklists and description")
        << qint64(0) << qint64(0) << qint64(1) << QStringLiteral("d") << QStringList{"check_box", "text_snippet"};
}

void TestCardView::summaryItemsOnlyForWhatTheCardHas() {
    QFETCH(qint64, remindTime);
    QFETCH(qint64, startDate);
    QFETCH(qint64, listCount);
    QFETCH(QString, description);
    QFETCH(QStringList, icons);
    KbCard card;
    card.remindTime = remindTime;
    card.startDate = startDate;
    card.listCount = listCount;
    // Set in every row, also where listCount is 0: a done count alone must not bring up the
    // checklist item.
    card.listDoneCount = 1;
    card.description = description;
    QCOMPARE(summaryIcons(card), icons);
    // The icon comparison above has already passed, and both rows with checklists expect
    // check_box, so the search below finds an item and the iterator may be dereferenced. With a
    // count of 3 the text must be "1/3".
    if (listCount > 0) {
        const auto items = CardView::summaryOf(card);
        const auto it = std::find_if(items.begin(), items.end(),
                                     [](const CardView::SummaryItem& item) { return item.icon == "check_box"; });
        QCOMPARE(it->text, QStringLiteral("1/%1").arg(listCount));
    }
}

void TestCardView::durationText() {
    AppFixture fixture(true);
    const qint64 start = QDateTime(QDate(2024, 3, 5), QTime(10, 0)).toMSecsSinceEpoch();
    const qint64 end = QDateTime(QDate(2024, 3, 9), QTime(23, 59)).toMSecsSinceEpoch();
    // The start date decides: without it the text is empty even though an end is given. A start
    // alone shows a single date, and both are joined by a dash. The times of day, 10:00 and 23:59,
    // do not appear.
    QCOMPARE(CardView::durationText(0, end), QString());
    QCOMPARE(CardView::durationText(start, 0), QStringLiteral("Mar 5, 2024"));
    QCOMPARE(CardView::durationText(start, end), QStringLiteral("Mar 5, 2024 - Mar 9, 2024"));
}

// Adds and deletes a label in the database while the board is open and expects the tile to follow
// without being told. The checks wait with QTRY because the change reaches the tile through the
// event loop.
void TestCardView::labelsFollowTheDatabase() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList list = addList(kanban.id, QStringLiteral("List"));
    const KbCard card = addCard(list, QStringLiteral("card"));
    const KbCard other = addCard(list, QStringLiteral("other"));
    KanbanView* board = openBoard(fixture, kanban);
    CardView* tile = board->cardView(card.id);
    // Measured before there is a label, so that the later comparison shows the label row adding
    // height at the same width.
    const int plainHeight = tile->heightForWidth(360);
    QVERIFY(tile->labels().empty());
    const KbLabel label = addLabel(card.id, QStringLiteral("<b>urgent</b>"));
    QTRY_COMPARE(tile->labels().size(), std::size_t(1));
    // The markup in the name has to arrive as plain characters, neither stripped nor escaped.
    QCOMPARE(tile->labels().front().name, QStringLiteral("<b>urgent</b>"));
    QVERIFY(tile->heightForWidth(360) > plainHeight);
    // The label belongs to one card. A tile that took over labels without looking at their owner
    // would fail here.
    QVERIFY(board->cardView(other.id)->labels().empty());
    AppDatabase::instance().kbLabelDao().deleteOne(label);
    QTRY_VERIFY(tile->labels().empty());
}

using LabelNames = QStringList;

// The first two columns describe the tile at the start, the next three what it is changed to.
// "grows" says whether the height must increase at one width or more; when false, it must not
// increase at any of them.
void TestCardView::heightFollowsTheRecordAtEveryWidth_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<LabelNames>("labels");
    QTest::addColumn<QString>("newDescription");
    QTest::addColumn<qint64>("newRemindTime");
    QTest::addColumn<LabelNames>("newLabels");
    QTest::addColumn<bool>("grows");
    const QString longText = QStringLiteral("A description long enough to need a summary row of its own");
    QTest::newRow("description added") << QString() << LabelNames{} << longText << qint64(0) << LabelNames{} << true;
    QTest::newRow("description lengthened")
        << QStringLiteral("short") << LabelNames{} << longText << qint64(0) << LabelNames{} << true;
    QTest::newRow("description shortened")
        << longText << LabelNames{} << QStringLiteral("short") << qint64(0) << LabelNames{} << false;
    // The description stays the same here, so the added reminder alone accounts for the extra
    // height.
    QTest::newRow("reminder added") << QStringLiteral("short") << LabelNames{} << QStringLiteral("short")
                                    << qint64(1765000000000) << LabelNames{} << true;
    QTest::newRow("labels added") << QString() << LabelNames{} << QString() << qint64(0)
                                  << LabelNames{"first", "second"} << true;
    // The number of labels stays at three and only their names get longer. A height remembered per
    // label count, and not per text, would be caught by this row.
    QTest::newRow("labels renamed to wrap")
        << QString() << LabelNames{"a", "b", "c"} << QString() << qint64(0)
        << LabelNames{"a much longer first label", "a much longer second label", "c"} << true;
}

// A tile asked for its height at several widths, then given a new record or labels, answers as a tile
// made for them does: nothing measured for the old texts survives.
void TestCardView::heightFollowsTheRecordAtEveryWidth() {
    QFETCH(QString, description);
    QFETCH(LabelNames, labels);
    QFETCH(QString, newDescription);
    QFETCH(qint64, newRemindTime);
    QFETCH(LabelNames, newLabels);
    QFETCH(bool, grows);
    AppFixture fixture(true);
    // Builds labels owned by card 1. Ids are counted from the size of the vector before each
    // insertion, so three names get the ids 1, 2 and 3.
    const auto labelsOf = [](const LabelNames& names) {
        std::vector<KbLabel> made;
        for (const QString& name : names)
            made.push_back(KbLabel::make(
                {.id = qint64(made.size()) + 1, .ownerId = 1, .type = 0, .name = name, .color = 0xFF2196F3}));
        return made;
    };
    KbCard card;
    card.id = 1;
    card.name = QStringLiteral("card");
    card.description = description;
    // A checklist count first, so a longer description moves to a row of its own.
    card.listCount = 2;
    CardView tile(card);
    tile.setLabels(labelsOf(labels));
    const std::vector<int> widths{160, 240, 360};
    // Asking for these heights is part of the test and not just a baseline: it gives the tile a
    // chance to keep measurements for all three widths, which the change below must then
    // invalidate.
    std::vector<int> before;
    for (int width : widths)
        before.push_back(tile.heightForWidth(width));

    // Only what the row changes: a record or labels that stay the same are ignored by the tile.
    KbCard changed = card;
    changed.description = newDescription;
    changed.remindTime = newRemindTime;
    tile.setCard(changed);
    tile.setLabels(labelsOf(newLabels));
    // The reference tile is given the new record from the start and has never measured the old
    // texts. Whatever it answers is what the changed tile has to answer too.
    CardView fresh(changed);
    fresh.setLabels(labelsOf(newLabels));
    bool grew = false;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int height = tile.heightForWidth(widths[i]);
        QCOMPARE(height, fresh.heightForWidth(widths[i]));
        // Some widths may leave the height unchanged, because the longer text still fits there, so
        // equality is allowed per width. The strict part is collected in grew and compared after
        // the loop.
        QVERIFY(grows ? height >= before[i] : height <= before[i]);
        grew = grew || height > before[i];
    }
    // With grows true, at least one width must have become strictly taller; with grows false, none
    // may have.
    QCOMPARE(grew, grows);
}

// The done entry changes its text with the status and is missing as soon as the card has
// checklists, which leaves three entries instead of four. The order of the entries is checked as
// well.
void TestCardView::menuByChecklists_data() {
    QTest::addColumn<qint64>("listCount");
    QTest::addColumn<qint64>("status");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("open, no checklists") << qint64(0) << qint64(0)
                                         << QStringList{"Mark complete", "Move to other Kanban list",
                                                        "Move to other Kanban", "Delete"};
    QTest::newRow("done, no checklists") << qint64(0) << qint64(1)
                                         << QStringList{"Cancel done", "Move to other Kanban list",
                                                        "Move to other Kanban", "Delete"};
    QTest::newRow("with checklists") << qint64(2) << qint64(0)
                                     << QStringList{"Move to other Kanban list", "Move to other Kanban", "Delete"};
}

void TestCardView::menuByChecklists() {
    QFETCH(qint64, listCount);
    QFETCH(qint64, status);
    QFETCH(QStringList, entries);
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    KbCard card = addCard(addList(kanban.id, QStringLiteral("List")), QStringLiteral("card"));
    // Only the count on the card is changed and no checklist rows are created, so the menu has to
    // decide by the card's own fields. The card must be stored before the board opens, because the
    // tile is built from the database.
    card.listCount = listCount;
    card.status = status;
    store(card);
    CardView* tile = openBoard(fixture, kanban)->cardView(card.id);
    QMenu* menu = contextMenuOf(tile);
    QVERIFY(menu);
    QCOMPARE(actionTexts(menu), entries);
    // The menu is closed while the tile and the fixture still exist, so that no open popup is left
    // for the next row.
    menu->close();
}

// Follows one card through both directions of the toggle. Marking it done clears the reminder and
// cancels the alarm; reopening it resets the status but does not bring the reminder back.
void TestCardView::markCompleteCancelsTheReminderAndCancelDoneReopens() {
    AppFixture fixture(true);
    std::vector<qint64> cancelled;
    KanbanModel::setAlarmCancellerForTest([&](qint64 id) { cancelled.push_back(id); });
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    KbCard card = addCard(addList(kanban.id, QStringLiteral("List")), QStringLiteral("card"));
    // One hour from now by the real clock, so the reminder is still ahead when the card is marked
    // done.
    card.remindTime = QDateTime::currentMSecsSinceEpoch() + 3600000;
    card.alarmId = 31;
    store(card);
    KanbanView* board = openBoard(fixture, kanban);
    CardView* tile = board->cardView(card.id);
    // value(0) gives an empty string for an empty list, so a missing icon shows up as a failed
    // comparison and not as an out-of-range access. This check also makes sure the later absence
    // of the alarm icon is a real change.
    QCOMPARE(summaryIcons(tile->card()).value(0), QStringLiteral("alarm"));

    QVERIFY(triggerAction(contextMenuOf(tile), QStringLiteral("cardDoneAction")));
    // Read straight after the action, without waiting: the write has to be finished when the
    // action returns. The canceller must have received the alarm id 31, not the id of the card.
    KbCard stored = *AppDatabase::instance().kbCardDao().getOne(card.id);
    QCOMPARE(stored.status, qint64(1));
    QCOMPARE(stored.remindTime, qint64(0));
    QCOMPARE(cancelled, std::vector<qint64>{31});
    // The tile redraws from the database: no reminder line, the other menu entry.
    QTRY_COMPARE(tile->card().status, qint64(1));
    QVERIFY(!summaryIcons(tile->card()).contains(QStringLiteral("alarm")));
    QCOMPARE(CardView::progressOf(tile->card()), 1.0);
    QMenu* menu = contextMenuOf(tile);
    QCOMPARE(actionTexts(menu).value(0), QStringLiteral("Cancel done"));

    QVERIFY(triggerAction(menu, QStringLiteral("cardDoneAction")));
    stored = *AppDatabase::instance().kbCardDao().getOne(card.id);
    QCOMPARE(stored.status, qint64(0));
    // Still zero: the old reminder time was dropped when the card was marked done and is not
    // restored. The list of cancelled alarms also keeps its single entry, since there was no alarm
    // left to cancel.
    QCOMPARE(stored.remindTime, qint64(0));
    QCOMPARE(cancelled.size(), std::size_t(1));
    QTRY_COMPARE(tile->card().status, qint64(0));
}

// The toggle has to start from the row as stored and change that. Writing back the tile's own copy
// would undo a change the tile has not seen yet.
void TestCardView::doneToggleWritesToTheStoredCardNotTheTilesCopy() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbCard card = addCard(addList(kanban.id, QStringLiteral("List")), QStringLiteral("card"));
    CardView* tile = openBoard(fixture, kanban)->cardView(card.id);
    // Another device's change arrives; the tile has not redrawn yet when the menu is used.
    KbCard changed = *AppDatabase::instance().kbCardDao().getOne(card.id);
    changed.description = QStringLiteral("written elsewhere");
    AppDatabase::instance().kbCardDao().replaceOne(changed);
    // Checked without QTRY on purpose: waiting would run the event loop and let the tile catch up,
    // and the stale copy this test depends on would be gone.
    QCOMPARE(tile->card().description, QString());
    QVERIFY(triggerAction(contextMenuOf(tile), QStringLiteral("cardDoneAction")));
    const KbCard stored = *AppDatabase::instance().kbCardDao().getOne(card.id);
    QCOMPARE(stored.status, qint64(1));
    // Both changes survive side by side: the new status from the menu and the description written
    // before it. With the tile's copy written back, the description would be empty again.
    QCOMPARE(stored.description, QStringLiteral("written elsewhere"));
}

void TestCardView::clickOpensTheEditor() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbCard card = addCard(addList(kanban.id, QStringLiteral("List")), QStringLiteral("card"));
    CardView* tile = openBoard(fixture, kanban)->cardView(card.id);
    QList<CardEditorRequest> opened;
    // The hook takes the place of the real editor and records each request. It refers to the local
    // list, so it must not outlive this test; cleanup() removes it.
    CardEditorLauncher::setOpenerForTests([&](QWidget*, const CardEditorRequest& request) { opened << request; });
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0].cardId, card.id);
    // The request must name the stored card and must not be marked as new, since the card already
    // exists.
    QVERIFY(!opened[0].isNew);
}

// Gives the card a label and a checklist with one item, so that the delete has a whole tree to
// remove and not just a single row.
void TestCardView::deleteRemovesTheTreeAtOnce() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList list = addList(kanban.id, QStringLiteral("List"));
    const KbCard card = addCard(list, QStringLiteral("card"));
    addLabel(card.id, QStringLiteral("label"));
    addItem(addChecklist(card, QStringLiteral("steps"), 1), QStringLiteral("item"));
    KanbanView* board = openBoard(fixture, kanban);
    QVERIFY(triggerAction(contextMenuOf(board->cardView(card.id)), QStringLiteral("cardDeleteAction")));
    // No waiting: the card is gone from the database when the action returns. Only the column
    // needs the event loop before it shows that it is empty.
    QVERIFY(!AppDatabase::instance().kbCardDao().getOne(card.id));
    // One entry for each removed record: the card, its label, the checklist and the checklist item
    // make four. A record removed without an entry, or entered twice, changes the count.
    QCOMPARE(AppDatabase::instance().connection().queryInt("SELECT COUNT(*) FROM Deletions"), 4);
    QTRY_VERIFY(board->column(list.id)->showsNothing());
}

// The picker lists the lists of the card's own kanban. Confirming the list the card is already in
// closes the dialog without writing; confirming another one moves the card.
void TestCardView::moveToOtherListOffersOwnListAndMovesOnlyToAnother() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbList own = addList(kanban.id, QStringLiteral("Own"));
    const KbList other = addList(kanban.id, QStringLiteral("Other"));
    // A list in another kanban, present only so that the row count below can prove it is left out.
    addList(addKanban(QStringLiteral("Elsewhere"), 0).id, QStringLiteral("Foreign"));
    const KbCard card = addCard(own, QStringLiteral("card"));
    KanbanView* board = openBoard(fixture, kanban);

    // The order matters: the own list is picked first, while the card is still in it. The other
    // way round, the second pass would be a real move and the unchanged time stamp could not be
    // checked.
    for (const bool pickOwn : {true, false}) {
        QVERIFY(triggerAction(contextMenuOf(board->cardView(card.id)), QStringLiteral("cardMoveToListAction")));
        QTRY_VERIFY(qobject_cast<TitledDialog*>(OverlayDialog::topmost()));
        auto* dialog = qobject_cast<TitledDialog*>(OverlayDialog::topmost());
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Move to other Kanban list"));
        auto* picker = dialog->findChild<KbListPickerView*>();
        QVERIFY(picker);
        // The card's own kanban's lists only, its own list included, none chosen.
        QCOMPARE(picker->listView()->model()->rowCount(), 2);
        QVERIFY(!picker->selectedListId());
        QVERIFY(clickRow(picker->listView(), pickOwn ? QStringLiteral("Own") : QStringLiteral("Other")));
        QCOMPARE(picker->selectedListId(), std::optional<qint64>(pickOwn ? own.id : other.id));
        // Read just before confirming. For the own list the stamp has to be the same afterwards,
        // which shows the row was not written again with equal values.
        const qint64 stampedBefore = AppDatabase::instance().kbCardDao().getOne(card.id)->lastModified;
        dialog->findChild<QPushButton*>(QStringLiteral("movePickerConfirm"))->click();
        QTRY_VERIFY(!OverlayDialog::topmost());
        const KbCard stored = *AppDatabase::instance().kbCardDao().getOne(card.id);
        QCOMPARE(stored.listId, pickOwn ? own.id : other.id);
        if (pickOwn)
            QCOMPARE(stored.lastModified, stampedBefore); // its own list: nothing written
    }
    // Looked up in the target column, since the move must show on the open board too and not just
    // in the database.
    QTRY_VERIFY(board->column(other.id)->cardView(card.id));
    QVERIFY(board->column(own.id)->showsNothing());
}

// Like the list picker, but with one section per kanban that unfolds to show its lists, and a
// single choice shared by all sections.
void TestCardView::moveToOtherKanbanOneChoiceAcrossKanbans() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbKanban second = addKanban(QStringLiteral("Second"), 0);
    const KbKanban bare = addKanban(QStringLiteral("Bare"), 0);
    // The second argument is 2 here and 0 for the other three kanbans. This one must get no
    // section, so the count below is 3 and not 4.
    addKanban(QStringLiteral("A template"), 2);
    const KbList own = addList(kanban.id, QStringLiteral("Own"));
    const KbList target = addList(second.id, QStringLiteral("Target"));
    const KbCard card = addCard(own, QStringLiteral("card"));
    KanbanView* board = openBoard(fixture, kanban);
    QVERIFY(triggerAction(contextMenuOf(board->cardView(card.id)), QStringLiteral("cardMoveToKanbanAction")));
    QTRY_VERIFY(qobject_cast<TitledDialog*>(OverlayDialog::topmost()));
    auto* dialog = qobject_cast<TitledDialog*>(OverlayDialog::topmost());
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Move to other Kanban"));
    auto* picker = dialog->findChild<KbKanbanListPickerView*>();
    // Ordinary kanbans only, the card's own among them; collapsed at first.
    QVERIFY(picker->section(kanban.id));
    QVERIFY(picker->section(second.id));
    QVERIFY(picker->section(bare.id));
    QCOMPARE(picker->findChildren<KanbanPickerSection*>().size(), 3);
    QVERIFY(!picker->section(second.id)->isExpanded());

    // A kanban without lists shows a notice in place of rows once it is unfolded.
    picker->section(bare.id)->header()->click();
    QTRY_VERIFY(picker->section(bare.id)->nothingLabel()->isVisible());
    picker->section(kanban.id)->header()->click();
    picker->section(second.id)->header()->click();
    // Rows are there only after the section has been unfolded, and possibly not at once. Clicking
    // before they exist would find nothing.
    QTRY_COMPARE(picker->section(second.id)->listView()->model()->rowCount(), 1);
    QVERIFY(clickRow(picker->section(kanban.id)->listView(), QStringLiteral("Own")));
    QCOMPARE(picker->selectedListId(), std::optional<qint64>(own.id));
    // Choosing in another kanban replaces the choice: one across all.
    QVERIFY(clickRow(picker->section(second.id)->listView(), QStringLiteral("Target")));
    QCOMPARE(picker->selectedListId(), std::optional<qint64>(target.id));
    dialog->findChild<QPushButton*>(QStringLiteral("movePickerConfirm"))->click();
    QTRY_VERIFY(!OverlayDialog::topmost());
    const KbCard stored = *AppDatabase::instance().kbCardDao().getOne(card.id);
    QCOMPARE(stored.listId, target.id);
    // The card stores its kanban as well as its list, and a move across kanbans has to change
    // both. A card with the new list but the old kanban would contradict itself.
    QCOMPARE(stored.kanbanId, second.id);
    QTRY_VERIFY(board->column(own.id)->showsNothing());
}

void TestCardView::screenshots() {
    // Makes pictures for a person to look at and checks nothing itself, so it is skipped unless
    // the environment variable is set.
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    const KbKanban second = addKanban(QStringLiteral("Second board"), 0);
    const KbList list = addList(kanban.id, QStringLiteral("List"));
    addList(kanban.id, QStringLiteral("Another list"));
    addList(second.id, QStringLiteral("Inbox"));
    KbCard card = addCard(list, QStringLiteral("Prepare the release notes"));
    // Fills the fields that have a summary item, so the pictures show a full tile. The end lies
    // 400,000 seconds after the start, about four and a half days, which makes the duration a
    // range and not a single date.
    card.remindTime = 1765000000000;
    card.startDate = 1765000000000;
    card.endDate = 1765400000000;
    card.listCount = 2;
    card.listDoneCount = 1;
    card.description = QStringLiteral("Collect the changes of the last month");
    store(card);
    addLabel(card.id, QStringLiteral("docs"));
    // Opens the board afresh for each picture, because close takes it off again. With an empty
    // action name the menu itself stays open to be pictured; otherwise the named entry is
    // triggered and its dialog is the subject.
    auto open = [&](const QString& action) {
        KanbanView* board = openBoard(fixture, kanban);
        QMenu* menu = contextMenuOf(board->cardView(card.id));
        if (!action.isEmpty())
            triggerAction(menu, action);
    };
    // Undoes what open did. The menu may be gone already when an entry was triggered, so it is
    // looked up and closed only if there is one; then the board screen is popped.
    auto close = [&] {
        if (QMenu* menu = ContextMenu::lastMenu())
            menu->close();
        fixture.app->pop();
    };
    screenshotAllVariants(
        fixture, QStringLiteral("card_menu"), [&] { open(QString()); }, close);
    screenshotAllVariants(
        fixture, QStringLiteral("card_move_list"), [&] { open(QStringLiteral("cardMoveToListAction")); }, close);
    screenshotAllVariants(
        fixture, QStringLiteral("card_move_kanban"),
        [&] {
            open(QStringLiteral("cardMoveToKanbanAction"));
            // Unfolds the card's own kanban, since the sections start collapsed and the picture
            // would otherwise show no lists.
            if (auto* picker = OverlayDialog::topmost()->findChild<KbKanbanListPickerView*>())
                picker->section(kanban.id)->setExpanded(true);
        },
        close);
}

QTEST_MAIN(TestCardView)
#include "tst_cardview.moc"
