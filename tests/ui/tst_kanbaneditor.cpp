// The kanban dialog (KanbanEditorView): title rules, the template drop-down, colours, the duration rules,
// creating from a template and editing without needless writes.

#include "KanbanUiSupport.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/kanban/KanbanModel.h"
#include "support/KanbanRecords.h"
#include "ui/common/TextField.h"
#include "ui/common/TitledDialog.h"
#include "ui/kanban/ColorSwatchRow.h"
#include "ui/kanban/KanbanEditorView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Opens the dialog over the current screen, then reaches the editor through the topmost overlay.
// Passing no kanban opens the form for creating, passing one opens it for editing. The result is
// null when the topmost overlay is not a TitledDialog or holds something else.
KanbanEditorView* openEditor(AppFixture& fixture, std::optional<KbKanban> kanban = {}) {
    KanbanEditorView::showEditor(fixture.app->currentScreen(), std::move(kanban));
    auto* dialog = qobject_cast<TitledDialog*>(OverlayDialog::topmost());
    return dialog ? qobject_cast<KanbanEditorView*>(dialog->content()) : nullptr;
}

// The listener fills a local vector, so the first result has to arrive while listen() runs. The
// returned rows are a snapshot; a test that writes again has to call this again.
std::vector<KbKanban> activeKanbans() {
    std::vector<KbKanban> rows;
    const auto query = AppDatabase::instance().kbKanbanDao().watchActive();
    query->listen([&](const std::vector<KbKanban>& result) { rows = result; });
    return rows;
}

} // namespace

// Each test builds its own AppFixture before it adds a record or opens the editor. The record
// helpers such as addKanban and addList come from KanbanRecords.
class TestKanbanEditor : public QObject, protected KanbanRecords {
    Q_OBJECT
private Q_SLOTS:
    void titleRules_data();
    void titleRules();
    void templateListHasTheBlankTemplateOnce();
    void createFromTheChosenTemplateWithBlackDefault();
    void editKeepsTheColourAndWritesOnlyChanges();
    void durationRules();
    void confirmClosesAndEnterConfirms();
    void keyboardReachAndNames();
    void screenshots();
};

// Refused rows leave "stored" empty, and titleRules does not read it for them.
void TestKanbanEditor::titleRules_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("blank once trimmed") << QStringLiteral("   ") << false << QString();
    QTest::newRow("trimmed") << QStringLiteral("  Board  ") << true << QStringLiteral("Board");
    QTest::newRow("128 characters") << QString(128, QLatin1Char('k')) << true << QString(128, QLatin1Char('k'));
    // 140 characters are typed and 128 are stored: the last 12 never enter the field, so the title
    // is accepted instead of refused as too long.
    QTest::newRow("typing stops at 128") << QString(140, QLatin1Char('k')) << true << QString(128, QLatin1Char('k'));
}

void TestKanbanEditor::titleRules() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    AppFixture fixture(true);
    KanbanEditorView* editor = openEditor(fixture);
    QVERIFY(editor);
    // Real key clicks, so that the field's own length limit takes part in the test.
    QTest::keyClicks(editor->titleField()->edit(), typed);
    // save() reports whether the title was accepted. A refusal must show in two places: no new row
    // in the database and an error on the title field.
    QCOMPARE(editor->save(), accepted);
    const std::vector<KbKanban> made = activeKanbans();
    QCOMPARE(made.size(), std::size_t(accepted ? 1 : 0));
    // front() is valid only for an accepted title, because a refused one leaves the vector empty.
    if (accepted)
        QCOMPARE(made.front().name, stored);
    else
        QCOMPARE(editor->titleField()->error(), QStringLiteral("MoveandatoryField"));
}

void TestKanbanEditor::templateListHasTheBlankTemplateOnce() {
    AppFixture fixture(true);
    // A stored record with the blank template's id (from the companion app) is not listed twice.
    KbKanban blank = KbKanban::make({.id = 1, .name = QStringLiteral("stored blank"), .templateType = 1});
    // Inserted directly with id 1, because the clash under test is one of ids: the drop-down has
    // its own blank entry and must not add this record as a second one.
    AppDatabase::instance().kbKanbanDao().insertOne(blank);
    addKanban(QStringLiteral("Sprint"), 2);
    // Template type 0 marks an ordinary kanban, which must not be offered as a template.
    addKanban(QStringLiteral("Ordinary"), 0);
    KanbanEditorView* editor = openEditor(fixture);
    QStringList items;
    for (int i = 0; i < editor->templateBox()->count(); ++i)
        items << editor->templateBox()->itemText(i);
    // Comparing the whole list catches a duplicate as well as a missing entry. Of the three stored
    // records only "Sprint" appears, after the blank entry.
    QCOMPARE(items, (QStringList{" -- ", "Sprint"}));
    // The blank template is preselected, so creating without touching the drop-down copies no
    // stored template.
    QCOMPARE(editor->templateBox()->currentIndex(), 0);
}

void TestKanbanEditor::createFromTheChosenTemplateWithBlackDefault() {
    AppFixture fixture(true);
    const KbKanban sprint = addKanban(QStringLiteral("Sprint"), 2);
    addList(sprint.id, QStringLiteral("To do"));
    addList(sprint.id, QStringLiteral("Done"));
    KanbanEditorView* editor = openEditor(fixture);
    editor->titleField()->setText(QStringLiteral("Mine"));
    // The spaces at both ends show that the description is trimmed on saving, as the title is.
    QTest::keyClicks(editor->descriptionField(), QStringLiteral(" about it "));
    // Index 0 is the blank template, so index 1 is "Sprint", the only stored one.
    editor->templateBox()->setCurrentIndex(1);
    QVERIFY(editor->save());
    const std::vector<KbKanban> made = activeKanbans();
    // Two kanbans are stored by now, but the active query leaves out the template and returns just
    // the new one.
    QCOMPARE(made.size(), std::size_t(1));
    QCOMPARE(made.front().name, QStringLiteral("Mine"));
    QCOMPARE(made.front().description, QStringLiteral("about it"));
    // No swatch was clicked, so the default applies: black with an alpha of 0x73.
    QCOMPARE(made.front().frameColor, qint64(0x73000000));
    // The source has template type 2. The copy must be ordinary, or it would be listed among the
    // templates.
    QCOMPARE(made.front().templateType, qint64(0));
    // Both lists of "Sprint" were copied under the id of the new kanban.
    QCOMPARE(AppDatabase::instance().kbListDao().getAllForKanban(made.front().id).size(), std::size_t(2));
}

void TestKanbanEditor::editKeepsTheColourAndWritesOnlyChanges() {
    AppFixture fixture(true);
    KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    kanban.frameColor = 0xFF2196F3;
    AppDatabase::instance().kbKanbanDao().replaceOne(kanban);
    // The stamp is set by plain SQL after replaceOne, so that 5 is what the row holds when the
    // editor opens. A later write by the editor shows as a different value.
    AppDatabase::instance().connection().exec("UPDATE KbKanbans SET LastModified = 5 WHERE Id = " +
                                              std::to_string(kanban.id));
    // Read again so that the editor gets the record exactly as stored, with the stamp of 5.
    kanban = *AppDatabase::instance().kbKanbanDao().getOne(kanban.id);
    KanbanEditorView* editor = openEditor(fixture, kanban);
    QCOMPARE(editor->titleField()->text(), QStringLiteral("Board"));
    // The stored colour does not count as a choice in the swatch row. Saving without a click
    // therefore keeps 0xFF2196F3.
    QVERIFY(!editor->colorRow()->chosen());
    QVERIFY(editor->save());
    // save() returned true although nothing had changed, and the untouched stamp proves that the
    // row was not written.
    QCOMPARE(AppDatabase::instance().kbKanbanDao().getOne(kanban.id)->lastModified, qint64(5));

    editor->colorRow()->swatches().at(6)->click(); // green
    // The same editor is saved a second time, so a successful save() must leave it usable.
    QVERIFY(editor->save());
    const KbKanban stored = *AppDatabase::instance().kbKanbanDao().getOne(kanban.id);
    QCOMPARE(stored.frameColor, qint64(0xFF4CAF50));
    QVERIFY(stored.lastModified != 5);
}

// The steps build on each other: the end date needs a start date, and each refused pick is checked
// against the dates accepted before it.
void TestKanbanEditor::durationRules() {
    AppFixture fixture(true);
    KanbanEditorView* editor = openEditor(fixture);
    QCOMPARE(editor->startButton()->text(), QStringLiteral("Start date"));
    QCOMPARE(editor->endButton()->text(), QStringLiteral("End date"));
    // No end can be chosen before there is a start to compare it with.
    QVERIFY(!editor->endButton()->isEnabled());
    QVERIFY(editor->pickStart(QDate(2024, 3, 5)));
    // A start date is stored as local midnight, the first millisecond of the chosen day.
    QCOMPARE(editor->startDateMs(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)).toMSecsSinceEpoch());
    QCOMPARE(editor->startButton()->text(), QStringLiteral("Mar 5, 2024"));
    QVERIFY(editor->endButton()->isEnabled());
    // March 4 lies before the start on March 5, so the pick is refused and returns false.
    QVERIFY(!editor->pickEnd(QDate(2024, 3, 4)));
    // The same day is allowed because the end is stored as the day's last millisecond. March 5 to
    // March 5 runs from 00:00:00.000 to 23:59:59.999, so the end still lies after the start.
    QVERIFY(editor->pickEnd(QDate(2024, 3, 5)));
    QCOMPARE(editor->endDateMs(), QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 999)).toMSecsSinceEpoch());
    // The rule holds in the other direction too: a start on March 6 would pass the end on March 5.
    // The refused pick leaves the earlier start and its button text in place.
    QVERIFY(!editor->pickStart(QDate(2024, 3, 6)));
    QCOMPARE(editor->startButton()->text(), QStringLiteral("Mar 5, 2024"));
    editor->titleField()->setText(QStringLiteral("Dated"));
    QVERIFY(editor->save());
    // Read back from the database, so this checks the saved record and not just the form's state.
    QCOMPARE(activeKanbans().front().startDate, editor->startDateMs());
    QCOMPARE(activeKanbans().front().endDate, editor->endDateMs());
}

void TestKanbanEditor::confirmClosesAndEnterConfirms() {
    AppFixture fixture(true);
    KanbanEditorView* editor = openEditor(fixture);
    auto* dialog = qobject_cast<TitledDialog*>(OverlayDialog::topmost());
    auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("kanbanEditorConfirm"));
    confirm->click();
    QVERIFY(OverlayDialog::topmost()); // refused: stays open with the message
    QCOMPARE(editor->titleField()->error(), QStringLiteral("MoveandatoryField"));
    editor->titleField()->edit()->setFocus();
    QTest::keyClicks(editor->titleField()->edit(), QStringLiteral("Board"));
    // Return in the title field must do the same as a click on the confirm button.
    QTest::keyClick(editor->titleField()->edit(), Qt::Key_Return);
    // Waits, because the dialog may need the event loop to finish closing.
    QTRY_VERIFY(!OverlayDialog::topmost());
    // Exactly one row: the refused click wrote nothing, and Return saved once.
    QCOMPARE(activeKanbans().size(), std::size_t(1));
}

void TestKanbanEditor::keyboardReachAndNames() {
    AppFixture fixture(true);
    openEditor(fixture);
    // The helper returns its findings as text, which becomes the failure message; an empty string
    // means it found none.
    const QString problems = checkKeyboardAndNames(OverlayDialog::topmost());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestKanbanEditor::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    // One stored template gives the drop-down a second entry besides the blank one.
    addKanban(QStringLiteral("Sprint"), 2);
    screenshotAllVariants(fixture, QStringLiteral("kanban_editor"), [&] { openEditor(fixture); });
}

QTEST_MAIN(TestKanbanEditor)
#include "tst_kanbaneditor.moc"
