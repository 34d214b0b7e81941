// The plan categories: the grid of pills in the "Plan category" dialog, the category editor with its
// swatches, adding, editing and deleting, and the tab's category filter following them.

#include "PlanUiSupport.h"

#include "core/base/Palette.h"
#include "core/db/dao/PlanCategoryDao.h"
#include "core/plan/PlanTaskService.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/LimitedLineEdit.h"
#include "ui/common/TextField.h"
#include "ui/plan/CategoryEditorView.h"
#include "ui/plan/CategoryPill.h"
#include "ui/plan/PlanCategoryView.h"
#include "ui/plan/PlanListItemDelegate.h"
#include "ui/plan/PlanListView.h"

#include <QListView>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Walks through stacked overlay dialogs as a user would and checks three places against each
// other: the category table, the dialog's grid and the filter held by the tab's model. The grid
// lives in one dialog and the editor in another above it, both found by object name, so a confirm
// button has to be looked up in the topmost one. The helpers return null when a dialog, menu or
// entry is not found. Grid and list follow the database with a delay, hence the retries before a
// row is used.
PlanCategoryView* openCategoryDialog(TabPlanView* tab) {
    QTest::mouseClick(tab->categoryPill(), Qt::LeftButton);
    auto* menu = tab->findChild<QMenu*>(QStringLiteral("categoryMenu"));
    if (!menu)
        return nullptr;
    // All categories, Not categorized, Select category: by place, so it works in every language.
    menu->actions().at(2)->trigger();
    menu->close();
    OverlayDialog* dialog = waitForOverlay(QStringLiteral("planCategoryDialog"));
    return dialog ? dialog->findChild<PlanCategoryView*>() : nullptr;
}

CategoryEditorView* waitForEditor() {
    OverlayDialog* dialog = waitForOverlay(QStringLiteral("categoryEditorDialog"));
    return dialog ? dialog->findChild<CategoryEditorView*>() : nullptr;
}

// Finds an entry of a tile's context menu without triggering it. The tile rectangle is in viewport
// coordinates, which fits because the menu object is a child of the viewport. The text must match
// exactly, so this works only in the language the caller's text is written in. The row counts in
// the grid's order, newest first.
QAction* tileMenuAction(PlanCategoryView* view, int row, const QString& text) {
    const QRect rect = view->grid()->visualRect(view->categories()->index(row));
    view->grid()->viewport()->findChild<ContextMenu*>()->open(rect.center());
    if (!ContextMenu::lastMenu())
        return nullptr;
    for (QAction* action : ContextMenu::lastMenu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

class TestPlanCategory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addingNeedsANameAndStoresTheColour_data();
    void addingNeedsANameAndStoresTheColour();
    void pickingACategoryFiltersTheList();
    void editingOrDeletingTheFilteredCategoryResetsTheFilter_data();
    void editingOrDeletingTheFilteredCategoryResetsTheFilter();
    void theRowCircleSetsThePlansCategory();
    void keyboardPicksAndConfirms();
    void screenshots();
};

void TestPlanCategory::addingNeedsANameAndStoresTheColour_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("swatch");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("named, blue") << "  Music " << 2 << "Music";
    // A swatch of -1 means that none is clicked, so the one checked at the start decides the
    // colour.
    QTest::newRow("first swatch by default") << "Sport" << -1 << "Sport";
    QTest::newRow("empty") << "" << 3 << "";
    // Names are trimmed: "  Music " is stored as "Music", and three spaces come down to nothing,
    // which is refused like an empty name.
    QTest::newRow("spaces") << "   " << 3 << "";
}

void TestPlanCategory::addingNeedsANameAndStoresTheColour() {
    QFETCH(QString, typed);
    QFETCH(int, swatch);
    QFETCH(QString, stored);
    AppFixture fixture(true);
    PlanCategoryView* view = openCategoryDialog(openPlanTab(fixture));
    QVERIFY(view);
    QTRY_VERIFY(view->findChild<QWidget*>(QStringLiteral("categoryEmpty"))->isVisible());
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    CategoryEditorView* editor = waitForEditor();
    QVERIFY(editor);
    // The swatches line up with Palette::colors15 by index; the colour check further down relies
    // on that order.
    QCOMPARE(editor->swatches().size(), std::size_t(15));
    QVERIFY(editor->swatches()[0]->isChecked());
    if (swatch >= 0) {
        QTest::mouseClick(editor->swatches()[std::size_t(swatch)], Qt::LeftButton);
        QVERIFY(editor->swatches()[std::size_t(swatch)]->isChecked());
        // The swatches exclude each other, so picking one has to release the first, which was
        // checked at the start.
        QVERIFY(!editor->swatches()[0]->isChecked());
    }
    QTest::keyClicks(editor->nameField()->edit(), typed);
    QTest::mouseClick(pushButton(OverlayDialog::topmost(), QStringLiteral("categoryConfirm")), Qt::LeftButton);
    // The table is read once, without a retry, so the confirming click must have stored the
    // category by the time it returns.
    const auto categories = AppDatabase::instance().planCategoryDao().getAll();
    if (stored.isEmpty()) {
        QVERIFY(categories.empty());
        QCOMPARE(editor->nameField()->error(), QStringLiteral("Mandatory field"));
        // After a refusal the editor must remain on top, so that the user can correct the name
        // beside its message.
        QCOMPARE(OverlayDialog::topmost()->objectName(), QStringLiteral("categoryEditorDialog"));
        return;
    }
    QCOMPARE(categories.size(), std::size_t(1));
    QCOMPARE(categories[0].name, stored);
    // The -1 of the default row becomes index 0 here, while a picked swatch keeps its own index,
    // such as 2.
    QCOMPARE(categories[0].iconTint, Palette::colors15[std::size_t(std::max(swatch, 0))]);
    QCOMPARE(categories[0].iconName, QString());
    QTRY_COMPARE(OverlayDialog::topmost()->objectName(), QStringLiteral("planCategoryDialog"));
    // The view pointer dates from before the editor was opened. The same dialog comes back into
    // use and picks up the new row by itself.
    QTRY_COMPARE(view->categories()->rowCount(), 1);
}

void TestPlanCategory::pickingACategoryFiltersTheList() {
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    auto& db = AppDatabase::instance();
    PlanCategory music = PlanCategory::makeFromArgb(0xFF9C27B0, 300, QStringLiteral("Music"));
    // Sport has the higher id and is also inserted last, so it comes first in the grid: row 0 is
    // Sport, row 1 is Music.
    PlanCategory sport = PlanCategory::makeFromArgb(0xFFFFEB3B, 400, QStringLiteral("Sport"));
    db.planCategoryDao().insertOne(music);
    db.planCategoryDao().insertOne(sport);
    const qint64 piano =
        planIdOfRow(tab->model()->createCustomPlan(localTime(2024, 5, 1, 9, 0), QStringLiteral("Piano")));
    // This plan gets no category, so it has to drop out of the list once the filter is set.
    planIdOfRow(tab->model()->createCustomPlan(localTime(2024, 5, 2, 9, 0), QStringLiteral("Other")));
    PlanTaskService::setPlanCategory(piano, 300);
    tab->model()->setPlanStatusFilter(0);
    PlanCategoryView* view = openCategoryDialog(tab);
    QTRY_COMPARE(view->categories()->rowCount(), 2);
    QCOMPARE(view->categories()->record(0).name, QStringLiteral("Sport")); // newest first
    const QRect tile = view->grid()->visualRect(view->categories()->index(1));
    QVERIFY(tile.width() >= 4 * tile.height()); // pills, about five times as wide as high
    // The click goes to the viewport because the tiles are painted items, not widgets of their
    // own. Row 1 is Music, with id 300.
    QTest::mouseClick(view->grid()->viewport(), Qt::LeftButton, {}, tile.center());
    QTRY_VERIFY(!OverlayDialog::topmost());
    // The model's filter is compared at once, while the list and the pill get time to follow it.
    QCOMPARE(tab->model()->categoryFilter(), 300);
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), 1);
    QCOMPARE(tab->listView()->plans()->record(0).id, piano);
    QTRY_COMPARE(tab->categoryPill()->category().name, QStringLiteral("Music"));
    // The lettering contrasts with the pill: white on the dark purple, black on the bright yellow.
    QCOMPARE(CategoryPill::contrastOf(0xFF9C27B0), QColor(Qt::white));
    QCOMPARE(CategoryPill::contrastOf(0xFFFFEB3B), QColor(Qt::black));
}

void TestPlanCategory::editingOrDeletingTheFilteredCategoryResetsTheFilter_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("row");
    // Row 1 is Music, the category being filtered, and row 0 is Sport. Editing or deleting Music
    // sends the filter back to 0, while deleting Sport leaves it at 300.
    QTest::addColumn<qint64>("filterAfter");
    QTest::newRow("edit the filtered one") << "Edit" << 1 << qint64(0);
    QTest::newRow("delete the filtered one") << "Delete" << 1 << qint64(0);
    QTest::newRow("delete another one") << "Delete" << 0 << qint64(300);
}

void TestPlanCategory::editingOrDeletingTheFilteredCategoryResetsTheFilter() {
    QFETCH(QString, entry);
    QFETCH(int, row);
    QFETCH(qint64, filterAfter);
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    auto& db = AppDatabase::instance();
    PlanCategory music = PlanCategory::makeFromArgb(0xFF9C27B0, 300, QStringLiteral("Music"));
    PlanCategory sport = PlanCategory::makeFromArgb(0xFFFFEB3B, 400, QStringLiteral("Sport"));
    db.planCategoryDao().insertOne(music);
    db.planCategoryDao().insertOne(sport);
    tab->model()->setPlanCategoryFilter(300);
    PlanCategoryView* view = openCategoryDialog(tab);
    QTRY_COMPARE(view->categories()->rowCount(), 2);
    // The id is read before the action runs, because after a deletion the row is gone or belongs
    // to another category.
    const qint64 id = view->categories()->record(row).id;
    QAction* action = tileMenuAction(view, row, entry);
    QVERIFY(action);
    action->trigger();
    if (entry == QLatin1String("Edit")) {
        CategoryEditorView* editor = waitForEditor();
        QVERIFY(editor);
        // The name is fixed because the only row that edits uses Music. A further Edit row for
        // another tile would need its own expected name and swatch.
        QCOMPARE(editor->nameField()->text(), QStringLiteral("Music"));
        QVERIFY(editor->swatches()[11]->isChecked()); // purple, its current colour
        // With the old name selected, typing replaces it; otherwise the two names would run
        // together.
        editor->nameField()->edit()->selectAll();
        QTest::keyClicks(editor->nameField()->edit(), QStringLiteral("Songs"));
        QTest::keyClick(editor->nameField()->edit(), Qt::Key_Return);
        QTRY_COMPARE(db.planCategoryDao().getOne(id)->name, QStringLiteral("Songs"));
        // Only the name was typed over, so the colour has to come through the edit unchanged.
        QCOMPARE(db.planCategoryDao().getOne(id)->iconTint, 0xFF9C27B0);
    } else {
        QTRY_VERIFY(!db.planCategoryDao().getOne(id));
        // A deletion is also recorded: exactly one entry of this type must be in the Deletions
        // table.
        QCOMPARE(db.connection().queryInt("SELECT COUNT(*) FROM Deletions WHERE Type = 1"), 1);
    }
    QTRY_COMPARE(tab->model()->categoryFilter(), filterAfter);
}

void TestPlanCategory::theRowCircleSetsThePlansCategory() {
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    PlanCategory music = PlanCategory::makeFromArgb(0xFF9C27B0, 300, QStringLiteral("Music"));
    AppDatabase::instance().planCategoryDao().insertOne(music);
    const qint64 id = planIdOfRow(tab->model()->createCustomPlan(localTime(2024, 5, 1, 9, 0), QStringLiteral("Piano")));
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), 1);
    QListView* list = tab->listView()->list();
    // The circle is painted by the delegate, so there is no widget to click. Its place is worked
    // out from the row's rectangle with the delegate's own function, which keeps the test in step
    // with the layout.
    const QRect circle = PlanListItemDelegate::circleRect(list->visualRect(tab->listView()->plans()->index(0)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, circle.center());
    OverlayDialog* dialog = waitForOverlay(QStringLiteral("planCategoryDialog"));
    QVERIFY(dialog);
    auto* view = dialog->findChild<PlanCategoryView*>();
    QTRY_COMPARE(view->categories()->rowCount(), 1);
    view->grid()->setFocus();
    // Return acts on the current item, so the row is made current before the key is pressed; the
    // pick is thus made without the mouse.
    view->grid()->setCurrentIndex(view->categories()->index(0));
    QTest::keyClick(view->grid(), Qt::Key_Return);
    // The choice goes to the plan whose circle was clicked. The same dialog opened from the pill
    // sets the filter instead.
    QTRY_COMPARE(AppDatabase::instance().planDao().getOne(id)->category, 300);
    QCOMPARE(tab->model()->categoryFilter(), 0); // picking for a plan leaves the filter alone
}

void TestPlanCategory::keyboardPicksAndConfirms() {
    AppFixture fixture(true);
    PlanCategoryView* view = openCategoryDialog(openPlanTab(fixture));
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    CategoryEditorView* editor = waitForEditor();
    // A widget gains the keyboard focus only in the active window, so the dialog's window is
    // activated before the wait for the name field.
    QApplication::setActiveWindow(OverlayDialog::topmost());
    QTRY_VERIFY(editor->nameField()->edit()->hasFocus());
    const QString problems = checkKeyboardAndNames(OverlayDialog::topmost()->panel());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // Spoken names count from 1 while the index counts from 0, so index 4 is "Colour 5".
    QCOMPARE(editor->swatches()[4]->accessibleName(), QStringLiteral("Colour 5"));
    editor->swatches()[4]->setFocus();
    QTest::keyClick(editor->swatches()[4], Qt::Key_Space);
    QCOMPARE(editor->currentColor(), Palette::colors15[4]);
    QTest::keyClicks(editor->nameField()->edit(), QStringLiteral("Reading"));
    // Return in the name field confirms the editor. The colour picked with the space bar has to
    // survive the typing and be stored with the name.
    QTest::keyClick(editor->nameField()->edit(), Qt::Key_Return);
    QTRY_COMPARE(AppDatabase::instance().planCategoryDao().getAll().size(), std::size_t(1));
    QCOMPARE(AppDatabase::instance().planCategoryDao().getAll()[0].iconTint, Palette::colors15[4]);
}

void TestPlanCategory::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS not set");
    AppFixture fixture(true);
    // The id goes up by one per category, from 500 to 503, so each record gets an id of its own.
    qint64 id = 500;
    for (const auto& [name, tint] :
         std::initializer_list<std::pair<const char*, qint64>>{{"Languages", 0xFF2196F3},
                                                               {"Music", 0xFF9C27B0},
                                                               {"Sport", 0xFFFFEB3B},
                                                               {"A category with a long name", 0xFF4CAF50}}) {
        PlanCategory category = PlanCategory::makeFromArgb(tint, id++, QString::fromUtf8(name));
        AppDatabase::instance().planCategoryDao().insertOne(category);
    }
    // All four categories are stored before the first picture, so the dialog shows its grid and
    // not the empty state.
    screenshotAllVariants(fixture, QStringLiteral("plan_category_dialog"),
                          [&] { openCategoryDialog(openPlanTab(fixture)); });
    screenshotAllVariants(fixture, QStringLiteral("plan_category_editor"), [&] {
        PlanCategoryView* view = openCategoryDialog(openPlanTab(fixture));
        // The tile's rectangle can be asked for only after the grid has its rows, so the menu
        // waits for them.
        QTRY_VERIFY(view->categories()->rowCount() > 0);
        // With the newest first, row 0 is the category with the long name, id 503, and row 1 is
        // Sport, id 502.
        const QRect rect = view->grid()->visualRect(view->categories()->index(1));
        view->grid()->viewport()->findChild<ContextMenu*>()->open(rect.center());
        // The entry is taken by place and not through tileMenuAction, which compares texts, so it
        // does not depend on the language shown.
        ContextMenu::lastMenu()->actions().at(0)->trigger(); // Edit
        ContextMenu::lastMenu()->close();
        waitForEditor();
        // The event loop runs on for 400 ms after the editor is found, so the dialog has time to
        // settle before the picture.
        QTest::qWait(400);
    });
}

QTEST_MAIN(TestPlanCategory)
#include "tst_plancategory.moc"
