// The list dialog (KbListEditorView): title rules, the 22 colours with light blue for a new list, the
// stored colour kept on edit, and no write when nothing changed.

#include "KanbanUiSupport.h"

#include "core/base/Palette.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/KbListDao.h"
#include "support/KanbanRecords.h"
#include "ui/common/TextField.h"
#include "ui/common/TitledDialog.h"
#include "ui/kanban/ColorSwatchRow.h"
#include "ui/kanban/KbListEditorView.h"

#include <QAbstractButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Without `list` the dialog creates a new list, with it that list is edited. The editor is the
// dialog's content and belongs to it, so the pointer is good only as long as the dialog.
KbListEditorView* openEditor(AppFixture& fixture, const KbKanban& kanban, std::optional<KbList> list = {}) {
    TitledDialog* dialog = KbListEditorView::showEditor(fixture.app->currentScreen(), kanban, std::move(list));
    return qobject_cast<KbListEditorView*>(dialog->content());
}

// Reads the rows anew on each call, so it shows what save() really stored.
std::vector<KbList> listsOf(qint64 kanbanId) {
    return AppDatabase::instance().kbListDao().getAllForKanban(kanbanId);
}

} // namespace

// Most checks call save() directly. Its result tells whether the input was accepted, and the
// dialog stays open, so one editor can be saved several times.
class TestBoardListEditor : public QObject, protected KanbanRecords {
    Q_OBJECT
private Q_SLOTS:
    void titleRules_data();
    void titleRules();
    void newListIsLightBlueUnlessAnotherColourIsPicked();
    void editKeepsTheColourAndWritesOnlyChanges();
    void keyboardReachAndNames();
};

// The last two rows sit on either side of the limit: 128 characters are kept whole, while 129 are
// still accepted but lose the last one.
void TestBoardListEditor::titleRules_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << QString() << false << QString();
    QTest::newRow("blank once trimmed") << QStringLiteral(" \t ") << false << QString();
    QTest::newRow("trimmed") << QStringLiteral(" Doing ") << true << QStringLiteral("Doing");
    QTest::newRow("128 characters") << QString(128, QLatin1Char('l')) << true << QString(128, QLatin1Char('l'));
    QTest::newRow("no more than 128") << QString(129, QLatin1Char('l')) << true << QString(128, QLatin1Char('l'));
}

void TestBoardListEditor::titleRules() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    KbListEditorView* editor = openEditor(fixture, kanban);
    // The title is typed key by key, as a user would enter it, so whatever the field does to input
    // takes part in the test.
    QTest::keyClicks(editor->titleField()->edit(), typed);
    QCOMPARE(editor->save(), accepted);
    const std::vector<KbList> lists = listsOf(kanban.id);
    // A refused title must leave no row behind, and an accepted one exactly one, which also makes
    // front() below valid.
    QCOMPARE(lists.size(), std::size_t(accepted ? 1 : 0));
    if (accepted)
        QCOMPARE(lists.front().name, stored);
    else
        QCOMPARE(editor->titleField()->error(), QStringLiteral("MoveandatoryField"));
}

void TestBoardListEditor::newListIsLightBlueUnlessAnotherColourIsPicked() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    KbListEditorView* editor = openEditor(fixture, kanban);
    QCOMPARE(editor->colorRow()->swatches().size(), Palette::colors22.size());
    QCOMPARE(editor->colorRow()->chosen(), std::optional<qint64>(0xFF03A9F4));
    QVERIFY(editor->colorRow()->swatches().front()->isChecked());
    editor->titleField()->setText(QStringLiteral("Blue"));
    // The editor was opened without a list, so each save() adds one: this stores "Blue", and the
    // next stores "Red" beside it.
    QVERIFY(editor->save());
    editor->colorRow()->swatches().at(19)->click(); // red
    editor->titleField()->setText(QStringLiteral("Red"));
    QVERIFY(editor->save());
    // Keyed by name, so the order of the rows does not matter. A missing list would read as 0 and
    // fail the comparison.
    std::map<QString, qint64> colours;
    for (const KbList& list : listsOf(kanban.id))
        colours[list.name] = list.headColor;
    QCOMPARE(colours[QStringLiteral("Blue")], qint64(0xFF03A9F4));
    QCOMPARE(colours[QStringLiteral("Red")], qint64(0xFFF44336));
}

void TestBoardListEditor::editKeepsTheColourAndWritesOnlyChanges() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    KbList list = addList(kanban.id, QStringLiteral("List"));
    list.headColor = 0xFF795548;
    AppDatabase::instance().kbListDao().replaceOne(list);
    // Plain SQL sets a marker that no present-day clock would give. It must come after
    // replaceOne() and before the editor is opened, so that the editor is handed the row with the
    // 5 in it.
    AppDatabase::instance().connection().exec("UPDATE KbLists SET LastModified = 5 WHERE Id = " +
                                              std::to_string(list.id));
    KbListEditorView* editor = openEditor(fixture, kanban, *AppDatabase::instance().kbListDao().getOne(list.id));
    // No swatch is chosen while editing, so saving without a click has no new colour to write.
    QVERIFY(!editor->colorRow()->chosen());
    editor->titleField()->setText(QStringLiteral("  List "));
    QVERIFY(editor->save());
    // "  List " trims to the stored name, so save() reports success without touching the row; any
    // write with a new time would have replaced the 5.
    QCOMPARE(AppDatabase::instance().kbListDao().getOne(list.id)->lastModified, qint64(5));
    editor->titleField()->setText(QStringLiteral("Renamed"));
    QVERIFY(editor->save());
    const KbList stored = *AppDatabase::instance().kbListDao().getOne(list.id);
    QCOMPARE(stored.name, QStringLiteral("Renamed"));
    QCOMPARE(stored.headColor, qint64(0xFF795548));
}

void TestBoardListEditor::keyboardReachAndNames() {
    AppFixture fixture(true);
    openEditor(fixture, addKanban(QStringLiteral("Board"), 0));
    // The dialog is a layer of its own, so it is checked from its top and not through the screen
    // below.
    const QString problems = checkKeyboardAndNames(OverlayDialog::topmost());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QTEST_MAIN(TestBoardListEditor)
#include "tst_boardlisteditor.moc"
