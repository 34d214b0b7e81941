// The Kanban destination (TabKanbanView) and its grid (KanbanGridView): the section switcher, the "+"
// button of the Kanban section, the "Nothing" view, tiles live from the database and a tile opening its
// board.

#include "KanbanUiSupport.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/KbKanbanDao.h"
#include "core/kanban/KanbanModel.h"
#include "support/KanbanRecords.h"
#include "ui/common/IconButton.h"
#include "ui/common/TitledDialog.h"
#include "ui/kanban/KanbanEditorView.h"
#include "ui/kanban/KanbanGridItemView.h"
#include "ui/kanban/KanbanGridView.h"
#include "ui/kanban/TabKanbanView.h"
#include "ui/shell/MainView.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Selects the destination first, because currentTab() returns whatever is shown at that moment.
// The result is null if that is not a TabKanbanView.
TabKanbanView* openTab(AppFixture& fixture) {
    fixture.screen<MainView>()->select(MainView::kanban);
    return qobject_cast<TabKanbanView*>(fixture.screen<MainView>()->currentTab());
}

// Keeps the order of the tiles, so a comparison checks the order as well as the content.
QList<qint64> tileIds(KanbanGridView* grid) {
    QList<qint64> ids;
    for (KanbanGridItemView* tile : grid->tiles())
        ids << tile->kanban().id;
    return ids;
}

// Goes through the switcher's menu as a user would, and finds the entry by its data, not its text.
// A section without an entry triggers nothing.
void chooseSection(TabKanbanView* tab, int section) {
    for (QAction* action : tab->sectionSwitcher()->menu()->actions()) {
        if (action->data().toInt() == section)
            action->trigger();
    }
}

} // namespace

// The tests read sections and tiles through the tab, while the records are written straight to the
// database. Where a change comes after the grid was built, the check waits for the grid to follow.
class TestKanbanTab : public QObject, protected KanbanRecords {
    Q_OBJECT
private Q_SLOTS:
    void sectionsListTheirKanbans_data();
    void sectionsListTheirKanbans();
    void sectionMenuAndCreateButton();
    void choosingTheSameSectionKeepsTheGrid();
    void completedKanbanMovesToTheArchiveAndBack();
    void gridIsThreeColumnsOfAspect13();
    void tileOpensItsBoard();
    void createButtonOpensTheEditor();
    void keyboardReachAndNames();
    void screenshots();
};

// The same five kanbans are stored for each row, so each expected list also shows which ones must
// stay out. An overdue kanban still belongs to the active section.
void TestKanbanTab::sectionsListTheirKanbans_data() {
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("Kanban") << int(KanbanModel::kActive) << "Kanban" << QStringList{"working", "overdue"};
    QTest::newRow("Archive") << int(KanbanModel::kArchived) << "Archive" << QStringList{"archived", "completed"};
    QTest::newRow("Template") << int(KanbanModel::kTemplates) << "Template" << QStringList{"template"};
}

void TestKanbanTab::sectionsListTheirKanbans() {
    QFETCH(int, section);
    QFETCH(QString, title);
    QFETCH(QStringList, names);
    AppFixture fixture(true);
    // addKanban takes only the name and the template type here, so status and archived are set in
    // a second write.
    auto add = [&](const char* name, qint64 templateType, qint64 status, qint64 archived) {
        KbKanban kanban = addKanban(QString::fromLatin1(name), templateType);
        kanban.status = status;
        kanban.archived = archived;
        AppDatabase::instance().kbKanbanDao().replaceOne(kanban);
    };
    add("working", 0, 1, 0);
    add("overdue", 0, 4, 0);
    add("archived", 0, 1, 1);
    // Archived is 0 here: status 2 alone is enough to put a kanban in the archive.
    add("completed", 0, 2, 0);
    add("template", 2, 1, 0);
    TabKanbanView* tab = openTab(fixture);
    chooseSection(tab, section);
    QCOMPARE(tab->sectionSwitcher()->text(), title);
    QVERIFY(tab->grid());
    QStringList shown;
    for (KanbanGridItemView* tile : tab->grid()->tiles())
        shown << tile->kanban().name;
    // The lists are compared in order, and the expected order is that in which the kanbans were
    // added.
    QCOMPARE(shown, names);
    // The "+" button belongs to the Kanban section and must be hidden in the other two.
    QCOMPARE(tab->createButton()->isVisible(), section == KanbanModel::kActive);
}

void TestKanbanTab::sectionMenuAndCreateButton() {
    AppFixture fixture(true);
    TabKanbanView* tab = openTab(fixture);
    QStringList entries;
    for (QAction* action : tab->sectionSwitcher()->menu()->actions())
        entries << action->text();
    QCOMPARE(entries, (QStringList{"Kanban", "Archive", "Template"}));
    QCOMPARE(tab->createButton()->toolTip(), QStringLiteral("Create a Kanban"));
    QVERIFY(tab->createButton()->isVisible());
    // An empty section shows "Nothing" with no hint.
    QVERIFY(tab->grid()->showsNothing());
    // Tells an empty result apart from one that has not arrived yet, as both would leave the grid
    // without tiles.
    QVERIFY(tab->grid()->hasResult());
    // A section value the tab does not know shows the software error view.
    tab->model()->setListType(9);
    // The value 9 was set on the model directly, since the menu has no such entry. The error view
    // replaces the grid, so grid() is null and must not be used after this.
    QVERIFY(!tab->grid());
    QStringList texts;
    for (QLabel* label : tab->body()->findChildren<QLabel*>())
        texts << label->text();
    // The text has to appear on exactly two labels of the error view.
    QCOMPARE(texts.count(QStringLiteral("Software error")), 2);
}

void TestKanbanTab::choosingTheSameSectionKeepsTheGrid() {
    AppFixture fixture(true);
    TabKanbanView* tab = openTab(fixture);
    KanbanGridView* grid = tab->grid();
    int changes = 0;
    // Counts the signal itself, because a needless change to the same section would not show in
    // the list type.
    connect(tab->model().get(), &KanbanModel::listTypeChanged, this, [&] { ++changes; });
    chooseSection(tab, KanbanModel::kActive);
    QCOMPARE(changes, 0);
    // Compares the pointers: the grid has to be the same object, not a new one with equal content.
    QCOMPARE(tab->grid(), grid);
}

void TestKanbanTab::completedKanbanMovesToTheArchiveAndBack() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    TabKanbanView* tab = openTab(fixture);
    QCOMPARE(tileIds(tab->grid()), QList<qint64>{kanban.id});
    // Status 2 completes the kanban, which also archives it, so it leaves the section that is
    // open.
    tab->grid()->tile(kanban.id)->chooseStatus(2);
    // The tile disappears through the live query, so this waits instead of checking at once.
    QTRY_VERIFY(tab->grid()->showsNothing());
    chooseSection(tab, KanbanModel::kArchived);
    QCOMPARE(tileIds(tab->grid()), QList<qint64>{kanban.id});
    // Choosing Working in the archive clears the archived flag too; otherwise the kanban would
    // stay listed there.
    tab->grid()->tile(kanban.id)->chooseStatus(1);
    QTRY_VERIFY(tab->grid()->showsNothing());
    chooseSection(tab, KanbanModel::kActive);
    QCOMPARE(tileIds(tab->grid()), QList<qint64>{kanban.id});
}

void TestKanbanTab::gridIsThreeColumnsOfAspect13() {
    AppFixture fixture(true);
    // Four kanbans are the fewest that show a row break: three fill the first row and the fourth
    // starts the second.
    for (int i = 0; i < 4; ++i)
        addKanban(QStringLiteral("Board %1").arg(i), 0);
    TabKanbanView* tab = openTab(fixture);
    // A reference to the grid's own vector, valid only as long as the grid lives.
    const std::vector<KanbanGridItemView*>& tiles = tab->grid()->tiles();
    QCOMPARE(tiles.size(), std::size_t(4));
    // Sizes and positions mean nothing before the layout has run, so the width is awaited first.
    QTRY_VERIFY(tiles[0]->width() > 0);
    QCOMPARE(tiles[1]->y(), tiles[0]->y());
    QCOMPARE(tiles[2]->y(), tiles[0]->y());
    QCOMPARE(tiles[3]->x(), tiles[0]->x());
    // The second row starts one tile height plus kRowGap below the first.
    QCOMPARE(tiles[3]->y(), tiles[0]->y() + tiles[0]->height() + KanbanGridView::kRowGap);
    // Columns touch: the second tile starts where the first one ends, with no gap between them.
    QCOMPARE(tiles[1]->x(), tiles[0]->x() + tiles[0]->width());
    // Width and height are whole pixels, so their ratio can miss kAspect slightly; 0.02 leaves
    // room for that rounding.
    QVERIFY(qAbs(double(tiles[0]->width()) / tiles[0]->height() - KanbanGridView::kAspect) < 0.02);
}

void TestKanbanTab::tileOpensItsBoard() {
    AppFixture fixture(true);
    const KbKanban kanban = addKanban(QStringLiteral("Board"), 0);
    TabKanbanView* tab = openTab(fixture);
    KanbanGridItemView* tile = tab->grid()->tile(kanban.id);
    // The point must lie on the tile's own surface, half way across and 20 pixels down. A button
    // under it would take the click for itself.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() / 2, 20));
    QCOMPARE(fixture.app->currentRoute(), QStringLiteral("/KanbanView"));
    auto* board = fixture.screen<KanbanView>();
    QVERIFY(board);
    // Checks that the board got this tile's kanban, since the route alone does not tell which one
    // was opened.
    QCOMPARE(board->kanban().id, kanban.id);
    // Back keeps the tab and its section model.
    fixture.app->pop();
    QCOMPARE(fixture.app->currentRoute(), QStringLiteral("/MainView"));
}

void TestKanbanTab::createButtonOpensTheEditor() {
    AppFixture fixture(true);
    TabKanbanView* tab = openTab(fixture);
    tab->createButton()->click();
    // The dialog type is awaited before it is used, so the casts below do not meet a null overlay.
    QTRY_VERIFY(qobject_cast<TitledDialog*>(OverlayDialog::topmost()));
    auto* dialog = qobject_cast<TitledDialog*>(OverlayDialog::topmost());
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Kanban"));
    QVERIFY(qobject_cast<KanbanEditorView*>(dialog->content()));
}

void TestKanbanTab::keyboardReachAndNames() {
    AppFixture fixture(true);
    addKanban(QStringLiteral("Board"), 0);
    TabKanbanView* tab = openTab(fixture);
    // Only the tab is checked here, with a kanban in it so that a tile is covered as well as the
    // switcher and the "+" button.
    const QString problems = checkKeyboardAndNames(tab);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestKanbanTab::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    const char* names[] = {"Release 2.0", "Home renovation and the long list of things to buy before summer",
                           "Reading list", "Garden"};
    // The four kanbans differ on purpose, so that one picture shows a long name, both colours,
    // both duration forms and two statuses.
    for (int i = 0; i < 4; ++i) {
        KbKanban kanban = addKanban(QString::fromLatin1(names[i]), 0);
        kanban.description =
            QStringLiteral("Everything that has to happen before the date, in the order it can be done.");
        // Tiles 0 and 2 are blue, 1 and 3 green.
        kanban.frameColor = i % 2 ? 0xFF4CAF50 : 0xFF2196F3;
        kanban.startDate = 1765000000000;
        // Only the second kanban has an end, 2,000,000,000 ms or about 23 days after the start.
        // The others show the start date alone.
        kanban.endDate = i == 1 ? 1767000000000 : 0;
        kanban.status = i == 3 ? 4 : 1;
        AppDatabase::instance().kbKanbanDao().replaceOne(kanban);
        // One label on the first kanban gives a tile with a label next to tiles with the "Add
        // label" chip.
        if (i == 0)
            addLabel(kanban.id, QStringLiteral("work"));
    }
    screenshotAllVariants(fixture, QStringLiteral("kanban_tab"), [&] { openTab(fixture); });
    // None of the four kanbans is completed or archived, so the archive shows its empty view.
    screenshotAllVariants(fixture, QStringLiteral("kanban_tab_empty_archive"),
                          [&] { chooseSection(openTab(fixture), KanbanModel::kArchived); });
    screenshotAllVariants(
        fixture, QStringLiteral("kanban_tile_menu"),
        [&] {
            TabKanbanView* tab = openTab(fixture);
            contextMenuOf(tab->grid()->tiles().front(), QPoint(60, 60));
        },
        [] {
            // Closes the menu after a picture, as it is a popup of its own and does not go away
            // with the tab's content.
            if (QMenu* menu = ContextMenu::lastMenu())
                menu->close();
        });
}

QTEST_MAIN(TestKanbanTab)
#include "tst_kanbantab.moc"
