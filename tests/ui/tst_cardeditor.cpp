// The card editor in its bottom sheet: the save rules and their messages, texts saved on closing, the
// reminder rules, done state, checklists and items with their counts, Abandon, keyboard and screenshots.

#include "UiTestSupport.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbCardDao.h"
#include "core/db/dao/KbChecklistDao.h"
#include "core/db/dao/KbChecklistItemDao.h"
#include "core/db/dao/KbCommentDao.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/db/dao/TodoEntryDao.h"
#include "core/db/records/TodoEntry.h"
#include "core/kanban/CardService.h"
#include "support/KanbanRecords.h"
#include "ui/card/CardEditorSheet.h"
#include "ui/card/CardEditorView.h"
#include "ui/card/ChecklistItemRow.h"
#include "ui/card/ChecklistPanel.h"
#include "ui/card/ColorDot.h"
#include "ui/card/CommentRow.h"
#include "ui/card/ExpandableSection.h"
#include "ui/card/ReminderChip.h"
#include "ui/card/RowTextField.h"
#include "ui/common/LimitedLineEdit.h"
#include "ui/common/SnackBar.h"
#include "ui/common/TextField.h"
#include "ui/kanban/CardEditorLauncher.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Drives the card editor with clicks and key presses, then checks both its widgets and what was
// written to the database. A test creates its AppFixture before any record, adds a card, opens the
// sheet with openEditor and reads the results back through stored(), count() or a DAO. Rows for
// checklists and comments, and the closing of the sheet, can follow later in the event loop, so
// they are awaited with QTRY_ macros. Pickers open as further overlays above the sheet, which
// makes OverlayDialog::topmost() the dialog to act on at that moment.
AppDatabase& db() {
    return AppDatabase::instance();
}

// Reads the row anew at every call, so it can be polled by a QTRY_ macro. The result is empty once
// the card is deleted; dereference it only where the card must still exist.
std::optional<KbCard> stored(qint64 id) {
    return db().kbCardDao().getOne(id);
}

// Opens the editor through the launcher and returns the topmost overlay, or null if that is not a
// card editor. Focus checks and clicks need an active window and a panel at rest, so it waits for
// both. The results of the waits are dropped: after 5 seconds the test goes on and its own checks
// decide.
CardEditorSheet* openEditor(AppFixture& fixture, qint64 cardId, bool isNew = false, bool mustSetReminder = false) {
    CardEditorLauncher::open(fixture.window.get(),
                             {.cardId = cardId, .isNew = isNew, .mustSetReminder = mustSetReminder});
    auto* sheet = qobject_cast<CardEditorSheet*>(OverlayDialog::topmost());
    if (sheet) {
        // The offscreen platform does not activate a new window by itself; a desktop does.
        QApplication::setActiveWindow(sheet);
        (void)QTest::qWaitFor([sheet] { return sheet->isActiveWindow(); }, 5000);
        // And the sheet has slid into place.
        (void)QTest::qWaitFor([sheet] { return sheet->panel()->geometry().bottom() == sheet->height() - 1; }, 5000);
    }
    return sheet;
}

// Waits until the topmost overlay has an OK button, then presses it. Called twice in a row, it
// confirms the date picker and then the time picker. QTRY_VERIFY returns on failure, so the helper
// must be void, and a failure leaves the helper but not the calling test.
void clickPickerOk() {
    QTRY_VERIFY(OverlayDialog::topmost() &&
                OverlayDialog::topmost()->findChild<QPushButton*>(QStringLiteral("pickerOk")));
    OverlayDialog::topmost()->findChild<QPushButton*>(QStringLiteral("pickerOk"))->click();
}

// For queries that give a single integer, such as SELECT COUNT(*).
qint64 count(const std::string& sql) {
    return db().connection().queryInt(sql);
}

} // namespace

// There is no init or cleanup: every test builds its own AppFixture on the stack and starts from
// that. Pointers to sheets and editors must not be used after the fixture is gone.
class TestCardEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveRefusalsComeInOrder_data();
    void saveRefusalsComeInOrder();
    void closingStoresWhatIsStillBeingTyped_data();
    void closingStoresWhatIsStillBeingTyped();
    void requiredReminderTurnsTheChipRedUntilPicked();
    void newCardOffersAbandonWhichTakesTheWholeTree();
    void enterInANewCardsFieldsKeepsTheCard();
    void anEmptyNamedStoredCardIsNotNew();
    void doneToggleDropsTheReminder();
    void checklistItemsKeepTheCardInStep();
    void datesAndColour();
    void commentColourMenu();
    void keyboardReachAndNames();
    void screenshots();
};

// Each row mends the first fault of the row before and leaves the later ones in place, so the
// message shows which check comes first: title, checklist item, comment, reminder.
void TestCardEditor::saveRefusalsComeInOrder_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("emptyItem");
    QTest::addColumn<bool>("emptyComment");
    QTest::addColumn<bool>("mustSetReminder");
    QTest::addColumn<QString>("message");
    // A single space, not an empty text: a title of blanks counts as missing.
    QTest::newRow("title") << " " << true << true << true << "Please check the input of the note";
    QTest::newRow("item") << "t" << true << true << true << "Please check the input of the checklist";
    QTest::newRow("comment") << "t" << false << true << true << "Please check the input of the comment";
    QTest::newRow("reminder") << "t" << false << false << true << "Please set a reminder.";
    // An empty message stands for a save that goes through.
    QTest::newRow("passes") << "t" << false << false << false << "";
}

void TestCardEditor::saveRefusalsComeInOrder() {
    QFETCH(QString, title);
    QFETCH(bool, emptyItem);
    QFETCH(bool, emptyComment);
    QFETCH(bool, mustSetReminder);
    QFETCH(QString, message);
    AppFixture fixture(true);
    KanbanRecords records;
    const KbList list = records.addList(records.addKanban(QStringLiteral("K"), 0).id, QStringLiteral("L"));
    KbCard card = records.addCard(list, QStringLiteral("card"));
    const KbChecklist checklist = records.addChecklist(card, QStringLiteral("list"), 1);
    records.addItem(checklist, emptyItem ? QString() : QStringLiteral("item"));
    KbComment comment = records.addComment(card);
    // addComment writes a comment that has text, so it is emptied directly in the database.
    if (emptyComment) {
        comment.content.clear();
        db().kbCommentDao().replaceOne(comment);
    }
    CardEditorSheet* sheet = openEditor(fixture, card.id, false, mustSetReminder);
    QVERIFY(sheet);
    CardEditorView* editor = sheet->editor();
    // The panels and comment rows are filled in after opening; closing earlier would check an
    // editor without them.
    QTRY_COMPARE(editor->checklistPanels().size(), std::size_t(1));
    QTRY_COMPARE(editor->commentRows().size(), std::size_t(1));
    editor->titleField()->setText(title);

    QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
    // The accepted case ends here; everything below is about a refusal.
    if (message.isEmpty()) {
        QTRY_VERIFY(!sheet->isVisible());
        return;
    }
    QVERIFY(sheet->isVisible());
    QVERIFY(SnackBar::current());
    QCOMPARE(SnackBar::current()->text(), message);
    // The sections opened, so the refused field is in view.
    QVERIFY(editor->checklistSection()->isExpanded());
    QVERIFY(editor->commentSection()->isExpanded());
    // The chip turns red for its own message alone. When an earlier check refuses, the reminder is
    // missing too, but the chip stays as it was.
    QCOMPARE(editor->reminderChip()->isRequired(), message == QLatin1String("Please set a reminder."));
    // A refused close leaves the stored title alone, even in the rows where "t" would have been
    // accepted.
    QCOMPARE(stored(card.id)->name, QStringLiteral("card"));
}

void TestCardEditor::closingStoresWhatIsStillBeingTyped_data() {
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("close icon") << false;
    QTest::newRow("Escape") << true;
}

// Types into four fields and closes with the cursor still in one of them. Closing has to store the
// text itself, since that field was not left first.
void TestCardEditor::closingStoresWhatIsStillBeingTyped() {
    QFETCH(bool, byEscape);
    AppFixture fixture(true);
    KanbanRecords records;
    const KbList list = records.addList(records.addKanban(QStringLiteral("K"), 0).id, QStringLiteral("L"));
    const KbCard card = records.addCard(list, QStringLiteral("card"));
    const KbChecklist checklist = records.addChecklist(card, QStringLiteral("list"), 1);
    const KbChecklistItem item = records.addItem(checklist, QStringLiteral("item"));
    const KbComment comment = records.addComment(card);
    CardEditorSheet* sheet = openEditor(fixture, card.id);
    CardEditorView* editor = sheet->editor();
    // Fields in a collapsed section are hidden and could not take the focus.
    editor->checklistSection()->setExpanded(true);
    editor->commentSection()->setExpanded(true);
    QTRY_COMPARE(editor->checklistPanels().size(), std::size_t(1));
    QTRY_COMPARE(editor->checklistPanels()[0]->itemRows().size(), std::size_t(1));
    QTRY_COMPARE(editor->commentRows().size(), std::size_t(1));

    // With everything selected, the typed text replaces "card" instead of extending it.
    editor->titleField()->edit()->selectAll();
    QTest::keyClicks(editor->titleField()->edit(), QStringLiteral(" New title "));
    QTest::keyClicks(editor->descriptionField()->edit(), QStringLiteral("words"));
    QTest::keyClicks(editor->commentRows()[0]->field()->edit(), QStringLiteral(" more"));
    LimitedLineEdit* itemEdit = editor->checklistPanels()[0]->itemRows()[0]->field()->edit();
    // keyClicks sends keys to the given widget without moving the focus, so the focus is set by
    // hand.
    itemEdit->setFocus();
    QTest::keyClicks(itemEdit, QStringLiteral(" typed"));
    QVERIFY(itemEdit->hasFocus());
    // Escape goes to whatever has the focus, here the item field, and must reach the sheet from
    // there.
    if (byEscape)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        editor->closeButton()->click();
    QTRY_VERIFY(!sheet->isVisible());
    // The blanks typed around the title are trimmed before it is stored.
    QCOMPARE(stored(card.id)->name, QStringLiteral("New title"));
    QCOMPARE(stored(card.id)->description, QStringLiteral("words"));
    QCOMPARE(db().kbChecklistItemDao().getOne(item.id)->name, QStringLiteral("item typed"));
    // The comment held "c" and the typed " more" was added at its end.
    QCOMPARE(db().kbCommentDao().getOne(comment.id)->content, QStringLiteral("c more"));
}

void TestCardEditor::requiredReminderTurnsTheChipRedUntilPicked() {
    AppFixture fixture(true);
    KanbanRecords records;
    const KbList list = records.addList(records.addKanban(QStringLiteral("K"), 0).id, QStringLiteral("L"));
    const KbCard card = records.addCard(list, QStringLiteral("card"));
    // The card has a valid title and no reminder, so the required reminder is the one reason left
    // to refuse closing.
    CardEditorSheet* sheet = openEditor(fixture, card.id, false, true);
    CardEditorView* editor = sheet->editor();
    // Escape follows the same save rules as the close icon and cannot be used to get past them.
    QTest::keyClick(editor->titleField()->edit(), Qt::Key_Escape);
    QVERIFY(sheet->isVisible());
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("Please set a reminder."));
    QVERIFY(editor->reminderChip()->isRequired());
    QVERIFY(editor->reminderChip()->setButton()->isVisible());

    editor->reminderChip()->setButton()->click();
    // Confirms whatever the pickers propose; the test needs some reminder, not a certain one.
    clickPickerOk(); // the date
    clickPickerOk(); // the time
    QTRY_VERIFY(stored(card.id)->remindTime != 0);
    QVERIFY(!editor->reminderChip()->isRequired());
    QVERIFY(editor->reminderChip()->timeButton()->isVisible());
    // Setting the reminder also creates the card's entry in the to-do table, exactly one although
    // two dialogs were confirmed.
    QCOMPARE(db().todoEntryDao().getForEntry(TodoEntry::kCard, card.id).size(), std::size_t(1));
    editor->closeButton()->click();
    QTRY_VERIFY(!sheet->isVisible());
}

// Builds a card with one record of each kind below it, two of them with reminders, and checks that
// Abandon leaves nothing but the deletion marks.
void TestCardEditor::newCardOffersAbandonWhichTakesTheWholeTree() {
    AppFixture fixture(true);
    const KbCard card = CardService::createCollectionCard();
    CardEditorSheet* sheet = openEditor(fixture, card.id, true);
    CardEditorView* editor = sheet->editor();
    // Abandon takes the place of the done and delete buttons while the card is new.
    QVERIFY(editor->abandonButton()->isVisible());
    QVERIFY(!editor->doneButton()->isVisible());
    QVERIFY(!editor->deleteButton()->isVisible());
    QTRY_VERIFY(editor->titleField()->edit()->hasFocus());
    // The proposed reminder is shown, and closing with a title keeps it.
    QVERIFY(editor->reminderChip()->timeButton()->isVisible());

    editor->checklistSection()->setExpanded(true);
    editor->addChecklistButton()->click();
    QTRY_COMPARE(editor->checklistPanels().size(), std::size_t(1));
    QTRY_COMPARE(editor->checklistPanels()[0]->itemRows().size(), std::size_t(1));
    // The new checklist's empty item takes the focus.
    QTRY_VERIFY(editor->checklistPanels()[0]->itemRows()[0]->field()->edit()->hasFocus());
    // The id is taken from the row because the item was created by the editor, not by the test.
    const qint64 itemId = editor->checklistPanels()[0]->itemRows()[0]->recordId();
    // A second reminder, on the item, so that the final check covers entries below the card as
    // well as the card's own.
    QVERIFY(CardService::setItemReminder(itemId, QDateTime::currentDateTime().addDays(1)));
    editor->addCommentButton()->click();
    QTRY_COMPARE(editor->commentRows().size(), std::size_t(1));
    KanbanRecords records;
    // The label is added behind the editor's back; Abandon must find it in the database.
    records.addLabel(card.id, QStringLiteral("urgent"));

    editor->abandonButton()->click();
    QTRY_VERIFY(!sheet->isVisible());
    QVERIFY(!stored(card.id));
    // The fixture started without such records, so the whole tables can be counted instead of
    // single ids.
    for (const char* table : {"KbCards", "KbChecklists", "KbChecklistItems", "KbComments", "KbLabels"})
        QCOMPARE(count(std::string("SELECT COUNT(*) FROM ") + table), qint64(0));
    // Each of the five records leaves exactly one row in Deletions. None may be missing, and none
    // may be written twice when parent and child are deleted together.
    for (int type : {KbCard::kTypeCode, KbChecklist::kTypeCode, KbChecklistItem::kTypeCode, KbComment::kTypeCode,
                     KbLabel::kTypeCode})
        QCOMPARE(count("SELECT COUNT(*) FROM Deletions WHERE Type = " + std::to_string(type)), qint64(1));
    // Both reminders are gone, the card's and the item's.
    QCOMPARE(count("SELECT COUNT(*) FROM TodoEntries"), qint64(0));
}

void TestCardEditor::enterInANewCardsFieldsKeepsTheCard() {
    AppFixture fixture(true);
    KanbanRecords records;
    const KbList list = records.addList(records.addKanban(QStringLiteral("K"), 0).id, QStringLiteral("L"));
    const KbCard card = records.addCard(list, QString());
    // The isNew flag makes Abandon visible, which is the situation in which Enter could do harm.
    CardEditorSheet* sheet = openEditor(fixture, card.id, true);
    CardEditorView* editor = sheet->editor();
    QVERIFY(editor->abandonButton()->isVisible());
    QTRY_VERIFY(editor->titleField()->edit()->hasFocus());
    QTest::keyClicks(editor->titleField()->edit(), QStringLiteral("Paint the kitchen"));
    QTest::keyClick(editor->titleField()->edit(), Qt::Key_Return);
    editor->checklistSection()->setExpanded(true);
    editor->addChecklistButton()->click();
    QTRY_COMPARE(editor->checklistPanels().size(), std::size_t(1));
    ChecklistPanel* panel = editor->checklistPanels()[0];
    QTRY_COMPARE(panel->itemRows().size(), std::size_t(1));
    QLineEdit* item = panel->itemRows()[0]->field()->edit();
    // Kept now, because the row is not to be used once the sheet has closed.
    const qint64 itemId = panel->itemRows()[0]->recordId();
    QTRY_VERIFY(item->hasFocus());
    QTest::keyClicks(item, QStringLiteral("Buy paint"));
    // Enter once pressed "Abandon", the sheet's first button, and the card with all under it was gone.
    QTest::keyClick(item, Qt::Key_Return);
    // The Enter key of the keypad has a key code of its own and is tried separately from Return.
    QTest::keyClick(item, Qt::Key_Enter, Qt::KeypadModifier);
    // Runs whatever the key presses have queued, so that a delayed close or delete would show in
    // the checks below.
    QCoreApplication::processEvents();
    QVERIFY(sheet->isVisible());
    QVERIFY(stored(card.id));
    // No deletion mark at all: neither the card nor anything below it was removed, even for a
    // moment.
    QCOMPARE(count("SELECT COUNT(*) FROM Deletions"), qint64(0));
    editor->closeButton()->click();
    QTRY_VERIFY(!sheet->isVisible());
    QCOMPARE(stored(card.id)->name, QStringLiteral("Paint the kitchen"));
    QCOMPARE(db().kbChecklistItemDao().getOne(itemId)->name, QStringLiteral("Buy paint"));
}

// Whether a card is new is told by the isNew flag, not by its empty name. Opened without the flag,
// the card offers Delete and not Abandon, and still cannot be closed without a title.
void TestCardEditor::anEmptyNamedStoredCardIsNotNew() {
    AppFixture fixture(true);
    KanbanRecords records;
    const KbList list = records.addList(records.addKanban(QStringLiteral("K"), 0).id, QStringLiteral("L"));
    const KbCard card = records.addCard(list, QString());
    CardEditorSheet* sheet = openEditor(fixture, card.id);
    CardEditorView* editor = sheet->editor();
    QVERIFY(!editor->abandonButton()->isVisible());
    QVERIFY(editor->deleteButton()->isVisible());
    editor->closeButton()->click();
    // click() runs its handlers before it returns, so the message can be read without waiting.
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("Please check the input of the note"));
    QVERIFY(sheet->isVisible());
    // The refusal is shown twice, in the message and as an error at the field.
    QCOMPARE(editor->titleField()->error(), QStringLiteral("Required"));
}

void TestCardEditor::doneToggleDropsTheReminder() {
    AppFixture fixture(true);
    KanbanRecords records;
    const KbList list = records.addList(records.addKanban(QStringLiteral("K"), 0).id, QStringLiteral("L"));
    const KbCard card = records.addCard(list, QStringLiteral("card"));
    // Set through CardService, so the card also has the to-do entry whose removal is checked
    // below.
    QVERIFY(CardService::setReminder(card.id, QDateTime::currentDateTime().addDays(1)));
    CardEditorSheet* sheet = openEditor(fixture, card.id);
    CardEditorView* editor = sheet->editor();
    QCOMPARE(editor->doneButton()->text(), QStringLiteral("Mark complete"));
    QVERIFY(editor->reminderChip()->isVisible());
    editor->doneButton()->click();
    QTRY_COMPARE(stored(card.id)->status, qint64(1));
    // Completing a card clears its reminder in the record and in the to-do table.
    QCOMPARE(stored(card.id)->remindTime, qint64(0));
    QCOMPARE(db().todoEntryDao().getForEntry(TodoEntry::kCard, card.id).size(), std::size_t(0));
    QCOMPARE(editor->doneButton()->text(), QStringLiteral("Cancel done"));
    QVERIFY(!editor->reminderChip()->isVisible());
    // Undoing the completion does not bring the reminder back: the chip returns with its set
    // button, as for a card that has had none.
    editor->doneButton()->click();
    QTRY_COMPARE(stored(card.id)->status, qint64(0));
    QCOMPARE(editor->doneButton()->text(), QStringLiteral("Mark complete"));
    QVERIFY(editor->reminderChip()->isVisible());
    QVERIFY(editor->reminderChip()->setButton()->isVisible());

    // Deleting closes the sheet as well, and the save on closing must not write the card back.
    editor->deleteButton()->click();
    QTRY_VERIFY(!sheet->isVisible());
    QVERIFY(!stored(card.id));
}

// Follows the done state upwards: items to checklist counts, counts to the card's status, status
// to its reminder. Then it removes the items until the checklist itself goes.
void TestCardEditor::checklistItemsKeepTheCardInStep() {
    AppFixture fixture(true);
    KanbanRecords records;
    const KbList list = records.addList(records.addKanban(QStringLiteral("K"), 0).id, QStringLiteral("L"));
    const KbCard card = records.addCard(list, QStringLiteral("card"));
    QVERIFY(CardService::setReminder(card.id, QDateTime::currentDateTime().addDays(1)));
    CardEditorSheet* sheet = openEditor(fixture, card.id);
    CardEditorView* editor = sheet->editor();
    editor->checklistSection()->setExpanded(true);
    editor->addChecklistButton()->click();
    QTRY_COMPARE(editor->checklistPanels().size(), std::size_t(1));
    ChecklistPanel* panel = editor->checklistPanels()[0];
    QTRY_COMPARE(panel->itemRows().size(), std::size_t(1));
    QTest::keyClicks(panel->itemRows()[0]->field()->edit(), QStringLiteral("first"));
    // The click adds an empty second item, and the first field loses the focus.
    panel->addItemButton()->click();
    QTRY_COMPARE(panel->itemRows().size(), std::size_t(2));
    // Leaving the first field stored its text.
    QTRY_COMPARE(db().kbChecklistItemDao().getOne(panel->itemRows()[0]->recordId())->name, QStringLiteral("first"));
    QTest::keyClicks(panel->itemRows()[1]->field()->edit(), QStringLiteral("second"));

    panel->itemRows()[0]->checkBox()->click();
    // One of two items is done, so the checklist counts 1 and the card stays pending.
    QTRY_COMPARE(db().kbChecklistDao().getOne(panel->recordId())->checklistItemDoneCount, qint64(1));
    QCOMPARE(stored(card.id)->status, qint64(0));
    // Its reminder control goes with the done state.
    QTRY_VERIFY(!panel->itemRows()[0]->reminder()->isVisible());
    panel->itemRows()[1]->checkBox()->click();
    // With the second item the checklist is complete. It is the card's only one, so listDoneCount
    // becomes 1 and the card is marked done, which drops its reminder as the done button would.
    QTRY_COMPARE(stored(card.id)->status, qint64(1));
    QCOMPARE(stored(card.id)->listDoneCount, qint64(1));
    QCOMPARE(stored(card.id)->remindTime, qint64(0));
    QCOMPARE(db().todoEntryDao().getForEntry(TodoEntry::kCard, card.id).size(), std::size_t(0));
    QTRY_VERIFY(!editor->reminderChip()->isVisible());

    // Collapsing stores the panel state alone.
    const qint64 stamp = db().kbChecklistDao().getOne(panel->recordId())->lastModified;
    panel->expandButton()->click();
    QTRY_VERIFY(!db().kbChecklistDao().getOne(panel->recordId())->isExpanded);
    QCOMPARE(db().kbChecklistDao().getOne(panel->recordId())->lastModified, stamp);
    QVERIFY(!panel->body()->isVisible());
    panel->expandButton()->click();
    QTRY_VERIFY(panel->body()->isVisible());

    // Deleting both items deletes the checklist.
    panel->itemRows()[1]->deleteButton()->click();
    QTRY_COMPARE(panel->itemRows().size(), std::size_t(1));
    // The panel is fetched again from the editor instead of trusting the older pointer after a
    // deletion.
    editor->checklistPanels()[0]->itemRows()[0]->deleteButton()->click();
    QTRY_COMPARE(editor->checklistPanels().size(), std::size_t(0));
    // The card's own count of checklists has to follow when the last item takes its checklist with
    // it.
    QCOMPARE(stored(card.id)->listCount, qint64(0));
}

void TestCardEditor::datesAndColour() {
    AppFixture fixture(true);
    KanbanRecords records;
    const KbList list = records.addList(records.addKanban(QStringLiteral("K"), 0).id, QStringLiteral("L"));
    const KbCard card = records.addCard(list, QStringLiteral("card"));
    CardEditorSheet* sheet = openEditor(fixture, card.id);
    CardEditorView* editor = sheet->editor();
    QCOMPARE(editor->startDateButton()->text(), QStringLiteral("Start date"));
    // An end date needs a start date first.
    QVERIFY(!editor->endDateButton()->isEnabled());
    editor->startDateButton()->click();
    clickPickerOk();
    QTRY_VERIFY(stored(card.id)->startDate > 0);
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(stored(card.id)->startDate);
    // The start is stored as the first millisecond of its day and the end, further down, as the
    // last one, 23:59:59.999. A card that starts and ends on one day therefore covers that whole
    // day.
    QCOMPARE(start.time(), QTime(0, 0));
    QVERIFY(editor->endDateButton()->isEnabled());
    editor->endDateButton()->click();
    // The end cannot come before the start.
    QTRY_VERIFY(OverlayDialog::topmost()->findChild<QCalendarWidget*>());
    QCOMPARE(OverlayDialog::topmost()->findChild<QCalendarWidget*>()->minimumDate(), start.date());
    clickPickerOk();
    QTRY_VERIFY(stored(card.id)->endDate > 0);
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(stored(card.id)->endDate).time(), QTime(23, 59, 59, 999));
    QVERIFY(QDateTime::fromMSecsSinceEpoch(stored(card.id)->endDate).date() >= start.date());
    // Nor the start after the end.
    editor->startDateButton()->click();
    QTRY_VERIFY(OverlayDialog::topmost()->findChild<QCalendarWidget*>());
    QCOMPARE(OverlayDialog::topmost()->findChild<QCalendarWidget*>()->maximumDate(),
             QDateTime::fromMSecsSinceEpoch(stored(card.id)->endDate).date());
    // Cancelled, because just the limit of the calendar is of interest here and the start date is
    // to stay.
    OverlayDialog::topmost()->findChild<QPushButton*>(QStringLiteral("pickerCancel"))->click();
    QTRY_VERIFY(!OverlayDialog::topmost()->findChild<QCalendarWidget*>());

    QVERIFY(!editor->paletteRow()->isVisible());
    editor->colorButton()->click();
    QVERIFY(editor->paletteRow()->isVisible());
    // findChildren returns the dots in child order, so the index used below depends on the order
    // in which the palette holds them.
    const QList<ColorDot*> dots = editor->paletteRow()->findChildren<ColorDot*>();
    QCOMPARE(dots.size(), 22);
    dots[19]->click();
    // The value does not fit a signed 32-bit integer. Comparing as qint64 demands the positive
    // number 4294198070 in the database, not its negative 32-bit reading.
    QTRY_COMPARE(stored(card.id)->frameColor, qint64(0xFFF44336));
    // Picking a colour folds the palette away again.
    QVERIFY(!editor->paletteRow()->isVisible());
}

// Colours the second of two comments, then deletes the first, to show that both actions hit the
// row they belong to.
void TestCardEditor::commentColourMenu() {
    AppFixture fixture(true);
    KanbanRecords records;
    const KbList list = records.addList(records.addKanban(QStringLiteral("K"), 0).id, QStringLiteral("L"));
    const KbCard card = records.addCard(list, QStringLiteral("card"));
    const KbComment older = records.addComment(card);
    const KbComment newer = records.addComment(card);
    CardEditorSheet* sheet = openEditor(fixture, card.id);
    CardEditorView* editor = sheet->editor();
    editor->commentSection()->setExpanded(true);
    QTRY_COMPARE(editor->commentRows().size(), std::size_t(2));
    // Comments are listed in the order they were added, oldest first.
    QCOMPARE(editor->commentRows()[0]->recordId(), older.id);
    editor->commentRows()[1]->colorBar()->click();
    // The click returns while the menu is open. The menu is a child of its row, so looking below
    // that row cannot find another comment's menu.
    auto* menu = editor->commentRows()[1]->findChild<QMenu*>(QStringLiteral("commentColorMenu"));
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 5);
    menu->actions()[1]->trigger();
    QTRY_COMPARE(db().kbCommentDao().getOne(newer.id)->color, qint64(0xFF4CAF50));
    // The rows keep their places when one of them is written.
    QCOMPARE(editor->commentRows()[0]->recordId(), older.id);
    editor->commentRows()[0]->deleteButton()->click();
    QTRY_COMPARE(editor->commentRows().size(), std::size_t(1));
    // The count was 0 before the deletion and must stop there instead of becoming -1.
    QCOMPARE(stored(card.id)->commentCount, qint64(0)); // the records were added without counting
    // Triggering an action from code does not close the popup, so it is closed here.
    menu->close();
}

// Adds a label, a checklist with an item and a comment first, so the check meets the controls of
// every kind of row.
void TestCardEditor::keyboardReachAndNames() {
    AppFixture fixture(true);
    KanbanRecords records;
    const KbList list = records.addList(records.addKanban(QStringLiteral("K"), 0).id, QStringLiteral("L"));
    const KbCard card = records.addCard(list, QStringLiteral("card"));
    records.addLabel(card.id, QStringLiteral("urgent"));
    const KbChecklist checklist = records.addChecklist(card, QStringLiteral("list"), 1);
    records.addItem(checklist, QStringLiteral("item"));
    records.addComment(card);
    CardEditorSheet* sheet = openEditor(fixture, card.id);
    CardEditorView* editor = sheet->editor();
    // Collapsed sections would hide their controls from the check.
    editor->checklistSection()->setExpanded(true);
    editor->commentSection()->setExpanded(true);
    QTRY_COMPARE(editor->commentRows().size(), std::size_t(1));
    QTRY_COMPARE(editor->checklistPanels().size(), std::size_t(1));
    // Returns a description of what is wrong, or an empty text; it becomes the failure message.
    const QString problems = checkKeyboardAndNames(sheet);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestCardEditor::screenshots() {
    // Skipped unless the variable is set to something, so an ordinary run takes no pictures.
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    KanbanRecords records;
    const KbList list = records.addList(records.addKanban(QStringLiteral("K"), 0).id, QStringLiteral("L"));
    KbCard card = records.addCard(list, QStringLiteral("Prepare the quarterly review"));
    card.description = QStringLiteral("Slides, numbers and the demo");
    db().kbCardDao().replaceOne(card);
    QVERIFY(CardService::setReminder(card.id, QDateTime::currentDateTime().addDays(1)));
    QVERIFY(CardService::setStartDate(card.id, QDate::currentDate()));
    records.addLabel(card.id, QStringLiteral("urgent"));
    records.addLabel(card.id, QStringLiteral("work"));
    const std::optional<KbChecklist> checklist = CardService::addChecklist(card.id, QStringLiteral("Slides"));
    // The service gives a new checklist its first item, which is renamed here instead of adding
    // another.
    const qint64 first = db().kbChecklistItemDao().getAllForChecklist(checklist->id)[0].id;
    CardService::renameItem(first, QStringLiteral("Outline"));
    const std::optional<KbChecklistItem> second = CardService::addItem(checklist->id);
    CardService::renameItem(second->id, QStringLiteral("Charts"));
    CardService::setItemReminder(second->id, QDateTime::currentDateTime().addDays(2));
    // One of the two items is done, so the picture shows a checklist in progress and the card
    // stays open.
    CardService::checkItem(first, true);
    const std::optional<KbComment> comment = CardService::addComment(card.id);
    CardService::setCommentText(comment->id, QStringLiteral("Ask for last year's figures"));
    // The callback opens the editor afresh for a picture and unfolds both sections, which would
    // otherwise hide the prepared records.
    screenshotAllVariants(fixture, QStringLiteral("card_editor"), [&] {
        CardEditorSheet* sheet = openEditor(fixture, card.id);
        sheet->editor()->checklistSection()->setExpanded(true);
        sheet->editor()->commentSection()->setExpanded(true);
    });
    screenshotAllVariants(fixture, QStringLiteral("card_editor_new"), [&] {
        // The card is made inside the callback, so no run of it meets a card that an earlier one
        // has changed.
        const KbCard made = CardService::createCollectionCard();
        CardEditorSheet* sheet = openEditor(fixture, made.id, true, true);
        sheet->editor()->colorButton()->click();
        sheet->editor()->closeButton()->click();
    });
}

QTEST_MAIN(TestCardEditor)
#include "tst_cardeditor.moc"
