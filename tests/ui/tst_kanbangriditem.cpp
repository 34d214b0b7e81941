// The kanban tile (KanbanGridItemView): status chip and its menu with the archive rule, the labels or the
// "Add label" chip, the duration, and the context menu with the template actions and delete.

#include "KanbanUiSupport.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/db/dao/KbLabelDao.h"
#include "core/db/dao/KbListDao.h"
#include "core/kanban/KanbanModel.h"
#include "support/KanbanRecords.h"
#include "ui/card/LabelManagerView.h"
#include "ui/common/SnackBar.h"
#include "ui/common/TitledDialog.h"
#include "ui/kanban/KanbanEditorView.h"
#include "ui/kanban/KanbanGridItemView.h"
#include "ui/kanban/KanbanGridView.h"
#include "ui/kanban/LabelManagerLauncher.h"
#include "ui/kanban/TabKanbanView.h"
#include "ui/shell/MainView.h"

#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Shows the Kanban destination and returns the tile of one kanban. The section is switched only
// when it is not kActive, so a call with the default does not lead back from another section.
// Callers have to pass the section that lists the kanban.
KanbanGridItemView* tileOf(AppFixture& fixture, qint64 kanbanId, int section = KanbanModel::kActive) {
    fixture.screen<MainView>()->select(MainView::kanban);
    auto* tab = qobject_cast<TabKanbanView*>(fixture.screen<MainView>()->currentTab());
    if (section != KanbanModel::kActive)
        tab->model()->setListType(section);
    return tab->grid()->tile(kanbanId);
}

// Reads the row afresh, so a test sees what was written and not what the tile holds. The kanban
// must exist, as the result is dereferenced unchecked.
KbKanban stored(qint64 id) {
    return *AppDatabase::instance().kbKanbanDao().getOne(id);
}

} // namespace

class TestKanbanGridItem : public QObject, protected KanbanRecords {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each test function and data row, even a failed one. The opener set
    // by the label test captures a local list by reference, so it must not outlive that test.
    void cleanup() { LabelManagerLauncher::setOpenerForTests({}); }
    void statusTexts_data();
    void statusTexts();
    void statusChipMenu_data();
    void statusChipMenu();
    void addLabelChipUntilTheKanbanHasLabels();
    void durationText_data();
    void durationText();
    void menuOfAnOrdinaryKanbanSavesATemplate();
    void menuOfATemplateCreatesAKanban();
    void editOpensTheEditorAndDeleteRemovesTheTree();
    void screenshots();
};

// Values on both sides of the known range, 5 and -1, check that an unknown status gives "--" and
// not an empty text.
void TestKanbanGridItem::statusTexts_data() {
    QTest::addColumn<qint64>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "Not started";
    QTest::newRow("1") << qint64(1) << "Working";
    QTest::newRow("2") << qint64(2) << "Completed";
    QTest::newRow("3") << qint64(3) << "Suspended";
    QTest::newRow("4") << qint64(4) << "Overdue";
    QTest::newRow("5") << qint64(5) << "--";
    QTest::newRow("-1") << qint64(-1) << "--";
}

void TestKanbanGridItem::statusTexts() {
    QFETCH(qint64, status);
    QFETCH(QString, text);
    AppFixture fixture(true);
    QCOMPARE(KanbanGridItemView::statusText(status), text);
}

// Each row gives the state before, the entry chosen and the state expected after. "written" tells
// whether the row may be touched at all.
void TestKanbanGridItem::statusChipMenu_data() {
    QTest::addColumn<qint64>("status");
    QTest::addColumn<qint64>("archived");
    QTest::addColumn<int>("chosen"); // index in the chip's menu: Working, Completed, Overdue
    QTest::addColumn<qint64>("newStatus");
    QTest::addColumn<qint64>("newArchived");
    QTest::addColumn<bool>("written");
    // Choosing Completed changes two fields at once: status 1 becomes 2 and archived 0 becomes 1.
    QTest::newRow("working to completed archives") << qint64(1) << qint64(0) << 1 << qint64(2) << qint64(1) << true;
    QTest::newRow("working to overdue") << qint64(1) << qint64(0) << 2 << qint64(4) << qint64(0) << true;
    QTest::newRow("completed to working comes back") << qint64(2) << qint64(1) << 0 << qint64(1) << qint64(0) << true;
    // The status stays 1, but archived goes from 1 to 0. The choice must therefore be written
    // although the chosen status is already set.
    QTest::newRow("archived working set to working comes back")
        << qint64(1) << qint64(1) << 0 << qint64(1) << qint64(0) << true;
    // Here neither field would change, so the stamp has to stay at 5.
    QTest::newRow("working again writes nothing") << qint64(1) << qint64(0) << 0 << qint64(1) << qint64(0) << false;
}

void TestKanbanGridItem::statusChipMenu() {
    QFETCH(qint64, status);
    QFETCH(qint64, archived);
    QFETCH(int, chosen);
    QFETCH(qint64, newStatus);
    QFETCH(qint64, newArchived);
    QFETCH(bool, written);
    AppFixture fixture(true);
    KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    kanban.status = status;
    kanban.archived = archived;
    AppDatabase::instance().kbKanbanDao().replaceOne(kanban);
    // A stamp no write leaves, so any write shows.
    AppDatabase::instance().connection().exec("UPDATE KbKanbans SET LastModified = 5 WHERE Id = " +
                                              std::to_string(kanban.id));
    const qint64 stamp = 5;
    // A completed kanban is listed in the archive even when its archived flag is 0, so both fields
    // decide in which section the tile is found.
    const bool active = archived == 0 && status != 2;
    KanbanGridItemView* tile = tileOf(fixture, kanban.id, active ? KanbanModel::kActive : KanbanModel::kArchived);
    QVERIFY(tile);
    QCOMPARE(tile->statusChip()->text(), KanbanGridItemView::statusText(status));
    QMenu* menu = tile->statusChip()->menu();
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << action->text();
    // The menu offers three of the five known statuses; "Not started" and "Suspended" can be shown
    // on the chip but not chosen here. The order matters, because the data rows pick entries by
    // index.
    QCOMPARE(entries, (QStringList{"Working", "Completed", "Overdue"}));
    // Triggers the action directly, so no popup has to be opened and closed.
    menu->actions().at(chosen)->trigger();
    const KbKanban after = stored(kanban.id);
    QCOMPARE(after.status, newStatus);
    QCOMPARE(after.archived, newArchived);
    // Any stamp other than 5 means a write, which must match the row's expectation both ways.
    QCOMPARE(after.lastModified != stamp, written);
}

void TestKanbanGridItem::addLabelChipUntilTheKanbanHasLabels() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    KanbanGridItemView* tile = tileOf(fixture, kanban.id);
    QList<qint64> opened;
    LabelManagerLauncher::setOpenerForTests([&](QWidget*, qint64 ownerId) { opened << ownerId; });
    // Waits, since the chip need not be visible at once when the tile is fetched.
    QTRY_VERIFY(tile->addLabelButton()->isVisible());
    QCOMPARE(tile->addLabelButton()->text(), QStringLiteral("Add label"));
    tile->addLabelButton()->click();
    QCOMPARE(opened, QList<qint64>{kanban.id});
    // A label added (by the manager, or a sync) replaces the chip by the label.
    addLabel(kanban.id, QStringLiteral("<b>work</b>"));
    // The tile is not told about the new label; it has to pick it up from the database, which may
    // take a turn of the event loop.
    QTRY_COMPARE(tile->labels().size(), std::size_t(1));
    // The name contains tags on purpose: they are part of the text and must come through
    // unchanged.
    QCOMPARE(tile->labels().front().name, QStringLiteral("<b>work</b>"));
    QVERIFY(!tile->addLabelButton()->isVisible());
    // The keyboard reaches the manager from the tile.
    tile->setFocus();
    // With a label present the chip is hidden, so Ctrl+L is tested as a way to the manager that
    // does not depend on the chip.
    QTest::keyClick(tile, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(opened, (QList<qint64>{kanban.id, kanban.id}));

    // Without the test's stand-in the chip opens the real manager, of this kanban's labels.
    LabelManagerLauncher::setOpenerForTests({});
    QTest::keyClick(tile, Qt::Key_L, Qt::ControlModifier);
    // The overlay is checked first, because findChild must not be called on a null pointer while
    // the dialog is still opening.
    QTRY_VERIFY(OverlayDialog::topmost() && OverlayDialog::topmost()->findChild<LabelManagerView*>());
    QCOMPARE(OverlayDialog::topmost()->findChild<LabelManagerView*>()->ownerId(), kanban.id);
}

void TestKanbanGridItem::durationText_data() {
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<QString>("text");
    // Built like the dates the editor stores: local midnight for the start and the last
    // millisecond of the day for the end.
    const qint64 start = QDateTime(QDate(2024, 3, 5), QTime(0, 0)).toMSecsSinceEpoch();
    const qint64 end = QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59, 999)).toMSecsSinceEpoch();
    QTest::newRow("none") << qint64(0) << qint64(0) << QString();
    // An end without a start gives no text, just as the editor does not let an end be picked
    // first.
    QTest::newRow("end alone shows nothing") << qint64(0) << end << QString();
    QTest::newRow("start alone") << start << qint64(0) << QStringLiteral("Mar 5, 2024");
    QTest::newRow("both") << start << end << QStringLiteral("Mar 5, 2024 - Mar 9, 2024");
}

void TestKanbanGridItem::durationText() {
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(QString, text);
    AppFixture fixture(true);
    KbKanban kanban;
    // A bare record is enough, because durationText takes a kanban and needs neither a stored row
    // nor a tile.
    kanban.startDate = start;
    kanban.endDate = end;
    QCOMPARE(KanbanGridItemView::durationText(kanban), text);
}

void TestKanbanGridItem::menuOfAnOrdinaryKanbanSavesATemplate() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    addList(kanban.id, QStringLiteral("List"));
    KanbanGridItemView* tile = tileOf(fixture, kanban.id);
    QMenu* menu = contextMenuOf(tile, QPoint(60, 60));
    QCOMPARE(actionTexts(menu), (QStringList{"Edit", "Save as template", "Delete"}));
    // The ordinary kanban and the template use the same action name for this entry; only its text
    // and effect differ. That is why the texts are compared before it is triggered.
    QVERIFY(triggerAction(menu, QStringLiteral("kanbanTemplateAction")));
    QVERIFY(SnackBar::current());
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("Template creation completed"));
    const auto templates = AppDatabase::instance().kbKanbanDao().getAllTemplates();
    // The source stays ordinary and is not counted, so the single template is the new copy.
    QCOMPARE(templates.size(), std::size_t(1));
    QCOMPARE(templates.front().name, QStringLiteral("Board"));
    // The list was copied under the template's own id.
    QCOMPARE(AppDatabase::instance().kbListDao().getAllForKanban(templates.front().id).size(), std::size_t(1));
}

void TestKanbanGridItem::menuOfATemplateCreatesAKanban() {
    AppFixture fixture(true);
    KbKanban source = addKanban(QStringLiteral("Sprint"), 2);
    source.archived = 1; // a template archived on another device still gives an active kanban
    // Stored before the tile is fetched, so the tile and its menu work from the archived template.
    AppDatabase::instance().kbKanbanDao().replaceOne(source);
    KanbanGridItemView* tile = tileOf(fixture, source.id, KanbanModel::kTemplates);
    QMenu* menu = contextMenuOf(tile, QPoint(60, 60));
    QCOMPARE(actionTexts(menu), (QStringList{"Edit", "Create Kanban based on this template", "Delete"}));
    QVERIFY(triggerAction(menu, QStringLiteral("kanbanTemplateAction")));
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("Created Kanban from the template successfully"));
    std::vector<KbKanban> active;
    const auto query = AppDatabase::instance().kbKanbanDao().watchActive();
    query->listen([&](const std::vector<KbKanban>& rows) { active = rows; });
    // The template itself is not an active kanban, so the only row is the one just created.
    QCOMPARE(active.size(), std::size_t(1));
    // A kanban created from the tile's menu gets "* " before the template's name.
    QCOMPARE(active.front().name, QStringLiteral("* Sprint"));
    // The source's archived value of 1 must not be copied, or the new kanban would land in the
    // archive.
    QCOMPARE(active.front().archived, qint64(0));
}

void TestKanbanGridItem::editOpensTheEditorAndDeleteRemovesTheTree() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    // Together with the label below this makes a tree of four records: kanban, list, card and
    // label.
    addCard(addList(kanban.id, QStringLiteral("List")), QStringLiteral("card"));
    addLabel(kanban.id, QStringLiteral("label"));
    KanbanGridItemView* tile = tileOf(fixture, kanban.id);
    QVERIFY(triggerAction(contextMenuOf(tile, QPoint(60, 60)), QStringLiteral("kanbanEditAction")));
    QTRY_VERIFY(qobject_cast<TitledDialog*>(OverlayDialog::topmost()));
    auto* editor = qobject_cast<KanbanEditorView*>(qobject_cast<TitledDialog*>(OverlayDialog::topmost())->content());
    QVERIFY(editor);
    QVERIFY(!editor->templateBox()); // no template choice when editing
    // The editor has to be gone before the tile's menu is used again, so the closing is awaited.
    OverlayDialog::topmost()->close();
    QTRY_VERIFY(!OverlayDialog::topmost());

    QVERIFY(triggerAction(contextMenuOf(tile, QPoint(60, 60)), QStringLiteral("kanbanDeleteAction")));
    QVERIFY(!AppDatabase::instance().kbKanbanDao().getOne(kanban.id));
    // The delete leaves one entry for each record of the tree: 1 kanban + 1 list + 1 card + 1
    // label = 4.
    QCOMPARE(AppDatabase::instance().connection().queryInt("SELECT COUNT(*) FROM Deletions"), 4);
    auto* tab = qobject_cast<TabKanbanView*>(fixture.screen<MainView>()->currentTab());
    // The grid learns of the delete from the database, so its empty view may come a little later.
    QTRY_VERIFY(tab->grid()->showsNothing());
}

void TestKanbanGridItem::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    KbKanban kanban = addKanban(QStringLiteral("Release 2.0"), 0);
    // Status 4 gives the chip the text "Overdue".
    kanban.status = 4;
    AppDatabase::instance().kbKanbanDao().replaceOne(kanban);
    screenshotAllVariants(
        fixture, QStringLiteral("kanban_status_menu"),
        [&] {
            KanbanGridItemView* tile = tileOf(fixture, kanban.id);
            // The point (0, height) is the chip's lower left corner, so the menu opens right below
            // it. popup() returns at once, whereas exec() would block until the menu closed.
            tile->statusChip()->menu()->popup(tile->statusChip()->mapToGlobal(QPoint(0, tile->statusChip()->height())));
        },
        [&] {
            // The menu is a window of its own and has to be closed separately. The check covers
            // the case that no popup is open any more.
            if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                menu->close();
        });
}

QTEST_MAIN(TestKanbanGridItem)
#include "tst_kanbangriditem.moc"
