// The label manager: used labels live with Add / Edit / Delete, recently used labels offered once per
// name and attached as one copy, "Nothing" in an empty half, keyboard and screenshots.

#include "UiTestSupport.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbLabelDao.h"
#include "support/KanbanRecords.h"
#include "ui/card/LabelEditorView.h"
#include "ui/card/LabelGridView.h"
#include "ui/card/LabelManagerView.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/TextField.h"
#include "ui/common/TitledDialog.h"

#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

constexpr qint64 kOwner = 4242;

// Returns null if the topmost overlay is not a TitledDialog or holds no manager. The owner can be
// chosen so that one fixture can show several owners.
LabelManagerView* openManager(AppFixture& fixture, qint64 ownerId = kOwner) {
    LabelManagerView::showDialog(fixture.window.get(), ownerId);
    auto* dialog = qobject_cast<TitledDialog*>(OverlayDialog::topmost());
    return dialog ? dialog->findChild<LabelManagerView*>() : nullptr;
}

// Reads the database rather than the grid, so tests can tell what was stored from what is
// displayed.
std::vector<KbLabel> labelsOf(qint64 ownerId) {
    return AppDatabase::instance().kbLabelDao().getAllForOwner(ownerId);
}

// The chip rectangle is in viewport coordinates, so the events go to the viewport. With "twice" a
// double click follows the plain click at the same point, which is computed once, before the first
// click can change the grid.
void clickChip(LabelGridView* grid, int row, bool twice = false) {
    const QPoint centre = grid->chipRect(row).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    if (twice)
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

class TestLabelManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyOwnerShowsNothingUntilALabelIsAdded();
    void recentLabelsAreOfferedOncePerUnusedName();
    void clickingARecentLabelAttachesOneCopy_data();
    void clickingARecentLabelAttachesOneCopy();
    void contextMenuEditsAndDeletes();
    void keyboardReachAndNames();
    void screenshots();
};

void TestLabelManager::emptyOwnerShowsNothingUntilALabelIsAdded() {
    AppFixture fixture(true);
    LabelManagerView* manager = openManager(fixture);
    QVERIFY(manager);
    QVERIFY(!manager->showsUsed());
    QVERIFY(!manager->showsRecent());
    manager->addButton()->click();
    // The editor opens above the manager and is now the topmost overlay; the manager stays open
    // beneath it.
    auto* dialog = qobject_cast<TitledDialog*>(OverlayDialog::topmost());
    QCOMPARE(dialog->objectName(), QStringLiteral("labelEditorDialog"));
    QTest::keyClicks(dialog->findChild<LabelEditorView*>()->titleField()->edit(), QStringLiteral("urgent"));
    dialog->findChild<QPushButton*>(QStringLiteral("confirmButton"))->click();
    QTRY_VERIFY(!dialog->isVisible());
    // The manager is not reopened: the open view itself has to pick up the new label, possibly a
    // little after the editor closes.
    QTRY_VERIFY(manager->showsUsed());
    QCOMPARE(manager->usedGrid()->labels()->rowCount(), 1);
    // No colour was picked, so the editor's default is what gets stored.
    QCOMPARE(labelsOf(kOwner).at(0).color, qint64(0x73000000));
}

// Five records leave two offers: "mine" is already used by kOwner, "shared" of owners 2 and 3
// counts once, and the name with tags stands by itself.
void TestLabelManager::recentLabelsAreOfferedOncePerUnusedName() {
    AppFixture fixture(true);
    KanbanRecords records;
    records.addLabel(kOwner, QStringLiteral("mine"));
    records.addLabel(1, QStringLiteral("mine"));
    records.addLabel(2, QStringLiteral("shared"));
    records.addLabel(3, QStringLiteral("shared"));
    // A name that looks like markup must come through as it was typed.
    records.addLabel(3, QStringLiteral("<b>bold</b>"));
    LabelManagerView* manager = openManager(fixture);
    QTRY_VERIFY(manager->showsRecent());
    QStringList names;
    for (const KbLabel& label : manager->recentGrid()->labels()->rows())
        names << label.name;
    // Sorting makes the comparison independent of the order in which the grid offers the labels;
    // "<" sorts before "s".
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("<b>bold</b>"), QStringLiteral("shared")}));
    // Asks for the display role, which is the default of data(); the first chip must have a text
    // there.
    QCOMPARE(manager->recentGrid()->model()->data(manager->recentGrid()->model()->index(0, 0)).toString().isEmpty(),
             false);
}

void TestLabelManager::clickingARecentLabelAttachesOneCopy_data() {
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("click") << false;
    QTest::newRow("double click") << true;
}

// The first click makes "shared" a used name, so the second half of a double click must not attach
// it again. Both rows therefore expect one label.
void TestLabelManager::clickingARecentLabelAttachesOneCopy() {
    QFETCH(bool, doubleClick);
    AppFixture fixture(true);
    KanbanRecords records;
    const KbLabel other = records.addLabel(9, QStringLiteral("shared"));
    LabelManagerView* manager = openManager(fixture);
    QTRY_VERIFY(manager->showsRecent());
    clickChip(manager->recentGrid(), 0, doubleClick);
    QTRY_VERIFY(manager->showsUsed());
    // The only name on offer is now used by this owner, so the recent half empties.
    QTRY_VERIFY(!manager->showsRecent());
    QCOMPARE(labelsOf(kOwner).size(), std::size_t(1));
    QCOMPARE(labelsOf(kOwner)[0].name, QStringLiteral("shared"));
    QCOMPARE(labelsOf(9).size(), std::size_t(1));
    // Attaching makes a copy; the label of owner 9 must still equal the record as it was added.
    QCOMPARE(labelsOf(9)[0], other);
}

void TestLabelManager::contextMenuEditsAndDeletes() {
    AppFixture fixture(true);
    KanbanRecords records;
    const KbLabel label = records.addLabel(kOwner, QStringLiteral("urgent"));
    LabelManagerView* manager = openManager(fixture);
    QTRY_VERIFY(manager->showsUsed());
    // The menu object is a child of the viewport, so open() is given a point inside the chip in
    // viewport coordinates.
    auto* menuOwner = manager->usedGrid()->viewport()->findChild<ContextMenu*>();
    QVERIFY(menuOwner);
    QMenu* menu = menuOwner->open(manager->usedGrid()->chipRect(0).center());
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions()[0]->text(), QStringLiteral("Edit"));
    // Triggering an action from code does not close the popup, so the menu is closed by hand
    // afterwards.
    menu->actions()[0]->trigger();
    menu->close();
    auto* dialog = qobject_cast<TitledDialog*>(OverlayDialog::topmost());
    QCOMPARE(dialog->objectName(), QStringLiteral("labelEditorDialog"));
    auto* editor = dialog->findChild<LabelEditorView*>();
    QCOMPARE(editor->titleField()->text(), QStringLiteral("urgent"));
    QCOMPARE(editor->color(), label.color);
    // The surrounding spaces are typed on purpose: " soon " must be stored as "soon". Return
    // confirms here instead of the button.
    editor->titleField()->setText(QStringLiteral(" soon "));
    QTest::keyClick(editor->titleField()->edit(), Qt::Key_Return);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(AppDatabase::instance().kbLabelDao().getOne(label.id)->name, QStringLiteral("soon"));

    // The chip's rectangle is asked for again because the label was renamed and the grid may have
    // laid it out anew.
    menu = menuOwner->open(manager->usedGrid()->chipRect(0).center());
    // The second action deletes. No further dialog is answered here, so the label has to go
    // straight from the menu.
    menu->actions()[1]->trigger();
    menu->close();
    QTRY_VERIFY(!manager->showsUsed());
    QVERIFY(labelsOf(kOwner).empty());
}

// One label of the owner and one of another owner fill both halves, so the check covers both grids
// and not just the placeholder text.
void TestLabelManager::keyboardReachAndNames() {
    AppFixture fixture(true);
    KanbanRecords records;
    records.addLabel(kOwner, QStringLiteral("urgent"));
    records.addLabel(5, QStringLiteral("other"));
    LabelManagerView* manager = openManager(fixture);
    QTRY_VERIFY(manager->showsRecent());
    const QString problems = checkKeyboardAndNames(OverlayDialog::topmost());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestLabelManager::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    KanbanRecords records;
    records.addLabel(kOwner, QStringLiteral("urgent"));
    // The long name shows how a chip copes with a text wider than its space.
    records.addLabel(kOwner, QStringLiteral("A rather long label name that does not fit"));
    records.addLabel(5, QStringLiteral("home"));
    records.addLabel(6, QStringLiteral("work"));
    screenshotAllVariants(fixture, QStringLiteral("label_manager"), [&] { openManager(fixture); });
    // Owner 77 was given no label, so its used half has nothing to show; the labels added above
    // belong to other owners.
    screenshotAllVariants(fixture, QStringLiteral("label_manager_empty"), [&] { openManager(fixture, 77); });
}

QTEST_MAIN(TestLabelManager)
#include "tst_labelmanager.moc"
