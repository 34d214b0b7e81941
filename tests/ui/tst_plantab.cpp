// The Plan destination: the header's filters, the live plan list with its rows and row menu, the open
// plan kept by id whatever the list does under it, and the tab rebuilt while a plan is open.

#include "PlanUiSupport.h"

#include "core/db/dao/PlanCategoryDao.h"
#include "core/plan/PlanTaskService.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/IconButton.h"
#include "ui/plan/CategoryPill.h"
#include "ui/plan/PlanListItemDelegate.h"
#include "ui/plan/PlanListView.h"
#include "ui/plan/PlanTextEdit.h"
#include "ui/plan/PlanView.h"
#include "ui/plan/TaskListItemView.h"

#include <QCheckBox>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Matches the visible text exactly, so the tests need the English interface. A null menu gives
// null, which lets callers pass on the result of a lookup without checking it first.
QAction* actionNamed(QMenu* menu, const QString& text) {
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Opens the row menu of list row `row` and returns its entry `text`.
QAction* rowMenuAction(PlanListView* list, int row, const QString& text) {
    QListView* view = list->list();
    // The view lays out its items lazily. Forcing the layout here makes the rectangle below valid
    // even when the rows have only just been added.
    view->doItemsLayout();
    const QRect rect = view->visualRect(list->plans()->index(row));
    ContextMenu* menu = view->viewport()->findChild<ContextMenu*>();
    if (!menu)
        return nullptr;
    // The position is in viewport coordinates, matching the menu's parent. The menu has to be
    // opened before lastMenu() is read, or an earlier menu could be searched.
    menu->open(rect.center());
    return actionNamed(ContextMenu::lastMenu(), text);
}

// The click goes to the viewport because that is the widget that receives a list view's mouse
// events. The row has to be scrolled into view, since its rectangle is relative to the visible
// area.
void clickRow(PlanListView* list, int row) {
    QListView* view = list->list();
    view->doItemsLayout();
    const QRect rect = view->visualRect(list->plans()->index(row));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center() + QPoint(40, 0));
}

// Makes a plan with a single task, on the given day of May 2024 at 09:00. Checking that one task
// therefore completes the whole plan, which the filter tests use to move plans between "Working"
// and "Completed". If the current filter lets the new plan through, it also becomes the open one.
qint64 customPlan(TabPlanView* tab, const QString& title, int day) {
    return planIdOfRow(tab->model()->createCustomPlan(localTime(2024, 5, day, 9, 0), title));
}

} // namespace

// Test bodies each build their own AppFixture and find the tab through it, so they do not rely on
// each other's plans. A slot ending in _data supplies the rows for the test of the same name.
class TestPlanTab : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyTabShowsTheHint();
    void rowsShowProgressAndNextEvent();
    void theOpenPlanDroppingOutOfTheFilterStaysOpen();
    void aNewPlanHiddenByTheFilterOpensNothing();
    void aTemplateCopyShiftsTheTasks();
    void deletingTheOpenPlanClearsTheDetail();
    void statusMenuFiltersTheList_data();
    void statusMenuFiltersTheList();
    void notCategorizedListsPlansOfDeletedCategories();
    void arrowKeysMoveTheSelectionAndTheListScrollsToIt();
    void aRebuiltTabStoresWhatWasTyped();
    void keyboardReachesTheHeaderAndList();
    void screenshots();
};

void TestPlanTab::emptyTabShowsTheHint() {
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    QVERIFY(tab);
    // With no plans, the list and the detail each show their own empty view.
    QTRY_VERIFY(tab->listView()->emptyView()->isVisible());
    QVERIFY(tab->planView()->emptyView()->isVisible());
    QTRY_COMPARE(tab->categoryPill()->category().name, QStringLiteral("All categories"));
    customPlan(tab, QStringLiteral("First"), 1);
    QTRY_VERIFY(tab->listView()->list()->isVisible());
    QCOMPARE(tab->listView()->plans()->rowCount(), 1);
    QVERIFY(!tab->planView()->emptyView()->isVisible()); // the new plan is open
}

void TestPlanTab::rowsShowProgressAndNextEvent() {
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    // Filter 0 lists plans of any status. Under "Working" the plan would leave the list as soon as
    // its task is done, and there would be no row left to inspect.
    tab->model()->setPlanStatusFilter(0);
    const qint64 id = customPlan(tab, QStringLiteral("Done soon"), 2);
    const Plan pending = *AppDatabase::instance().planDao().getOne(id);
    QCOMPARE(PlanListItemDelegate::nextEventText(pending), QStringLiteral("May 2, 2024 09:00"));
    PlanTaskService::setDone(AppDatabase::instance().planTaskDao().getManyForPlan(id).front().id, true);
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), 1);
    QTRY_COMPARE(tab->listView()->plans()->record(0).entryDoneNumber, 1);
    // One task done out of one leaves no next event, so the text changes from a date to
    // "Completed".
    QCOMPARE(PlanListItemDelegate::nextEventText(tab->listView()->plans()->record(0)), QStringLiteral("Completed"));
    // This emoji is two pictures tied together by a joiner, five UTF-16 units in all, and the next
    // case is a plain e followed by a combining accent. Taking only the first QChar would cut both
    // apart. An empty title gives an empty result.
    QCOMPARE(PlanListItemDelegate::firstGrapheme(QStringLiteral("👩‍💻 work")), QStringLiteral("👩‍💻"));
    QCOMPARE(PlanListItemDelegate::firstGrapheme(QStringLiteral("e\u0301cole")), QStringLiteral("e\u0301"));
    QCOMPARE(PlanListItemDelegate::firstGrapheme(QString()), QString());
    // The scrolling test computes positions as a multiple of this constant, so the view has to lay
    // rows out at exactly that height.
    QCOMPARE(tab->listView()->list()->visualRect(tab->listView()->plans()->index(0)).height(),
             PlanListItemDelegate::kRowHeight);
}

// The list is filtered by "Working": checking the open plan's last task moves it out of the list. The
// detail stays on that plan, and what is done there next still goes to it, not to the plan now listed
// where it was.
void TestPlanTab::theOpenPlanDroppingOutOfTheFilterStaysOpen() {
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    const qint64 a = customPlan(tab, QStringLiteral("A"), 1);
    const qint64 b = customPlan(tab, QStringLiteral("B"), 2);
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), 2);
    // B was created last and is therefore the open plan, so A is opened by a click first.
    clickRow(tab->listView(), 0);
    QTRY_COMPARE(tab->model()->selectedPlanId(), a);
    PlanView* detail = tab->planView();
    QTRY_COMPARE(detail->rows().size(), std::size_t(1));
    // This is A's only task, so checking it completes A and the "Working" filter drops it.
    detail->rows().front()->doneBox()->click();
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), 1);
    // B has moved up into row 0, the place A had. A detail that followed the row instead of the id
    // would now show B.
    QCOMPARE(tab->listView()->plans()->record(0).id, b);
    QCOMPARE(detail->planId(), a);
    QCOMPARE(detail->titleEdit()->toPlainText(), QStringLiteral("A"));
    QCOMPARE(detail->rows().front()->task().planId, a);

    // The whole record of B is kept, so the comparison after the next click would show a change to
    // any compared field, not just to the counts.
    const Plan before = *AppDatabase::instance().planDao().getOne(b);
    detail->rows().front()->doneBox()->click(); // unchecked again: A is working and listed again
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), 2);
    QCOMPARE(AppDatabase::instance().planDao().getOne(a)->entryDoneNumber, 0);
    QCOMPARE(*AppDatabase::instance().planDao().getOne(b), before);
    // Once A is listed again, the list marks it as current without another click, because the
    // selection was held by id all along.
    QCOMPARE(tab->listView()->list()->currentIndex().row(), 0);
}

void TestPlanTab::aNewPlanHiddenByTheFilterOpensNothing() {
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    const qint64 first = customPlan(tab, QStringLiteral("Working one"), 1);
    QTRY_COMPARE(tab->planView()->planId(), first);
    tab->model()->setPlanStatusFilter(2);
    // Changing the filter closes a plan that it hides. This differs from the previous test, where
    // the plan left the list through a change of its own and stayed open.
    QTRY_VERIFY(tab->planView()->emptyView()->isVisible());
    customPlan(tab, QStringLiteral("Hidden"), 2);
    // The plan is created, but having no completed task it fails filter 2, so it is not selected
    // and both empty views stay up.
    QCOMPARE(tab->model()->selectedPlanId(), PlanModel::kNoSelection);
    QVERIFY(tab->planView()->emptyView()->isVisible());
    QTRY_VERIFY(tab->listView()->emptyView()->isVisible());
}

void TestPlanTab::aTemplateCopyShiftsTheTasks() {
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    const qint64 old =
        planIdOfRow(tab->model()->createEbbinghausPlan(true, localTime(2024, 1, 10, 9, 0), QStringLiteral("Kanji")));
    const auto oldTasks = AppDatabase::instance().planTaskDao().getManyForPlan(old);
    // Two rated tasks, one of them done, show what a copy takes over: the rates are kept and the
    // done marks are not.
    PlanTaskService::setRate(oldTasks[0].id, 2);
    PlanTaskService::setRate(oldTasks[1].id, 5);
    PlanTaskService::setDone(oldTasks[0].id, true);
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), 1);
    QAction* copy = rowMenuAction(tab->listView(), 0, QStringLiteral("Create a new template based on this"));
    QVERIFY(copy);
    QVERIFY(rowMenuAction(tab->listView(), 0, QStringLiteral("Delete")));
    copy->trigger();
    // The date is asked for first and the time after it, so the answers must come in this order.
    QVERIFY(answerDate(QDate(2024, 2, 1)));
    QVERIFY(answerTime(11, 0));
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), 2);
    const Plan copied = tab->listView()->plans()->record(1);
    // The copy's title is the old one with a star and a space in front.
    QCOMPARE(copied.title, QStringLiteral("* Kanji"));
    QCOMPARE(copied.entryTotalNumber, 6);
    QCOMPARE(copied.entryDoneNumber, 0);
    QCOMPARE(copied.averageRate, 3); // (2 + 5) / 2: the copied rates
    QCOMPARE(copied.nextEventDateTime, localTime(2024, 2, 1, 11, 0).toMSecsSinceEpoch());
    QCOMPARE(tab->model()->selectedPlanId(), copied.id);
    const auto tasks = AppDatabase::instance().planTaskDao().getManyForPlan(copied.id);
    QCOMPARE(tasks.size(), oldTasks.size());
    // The shift is measured from the first task: 10 January 09:00 to 1 February 11:00 is 22 days
    // and 2 hours. The same amount is added to the rest, so the task of 11 January at 09:00 lands
    // on 2 February at 11:00 and the spacing between tasks is unchanged.
    const qint64 shift = localTime(2024, 2, 1, 11, 0).toMSecsSinceEpoch() - oldTasks[0].dateTime;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        QCOMPARE(tasks[i].dateTime, oldTasks[i].dateTime + shift);
        QVERIFY(!tasks[i].isDone());
    }
}

void TestPlanTab::deletingTheOpenPlanClearsTheDetail() {
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    const qint64 keep = customPlan(tab, QStringLiteral("Keep"), 1);
    const qint64 gone = customPlan(tab, QStringLiteral("Gone"), 2);
    // The plan created last is the open one, and it sits in row 1, the row whose menu is used
    // next.
    QTRY_COMPARE(tab->planView()->planId(), gone);
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), 2);
    QAction* remove = rowMenuAction(tab->listView(), 1, QStringLiteral("Delete"));
    QVERIFY(remove);
    remove->trigger();
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), 1);
    QCOMPARE(tab->listView()->plans()->record(0).id, keep);
    // The row is really gone from the database, not just hidden from the list.
    QVERIFY(!AppDatabase::instance().planDao().getOne(gone));
    QTRY_VERIFY(tab->planView()->emptyView()->isVisible());
}

void TestPlanTab::statusMenuFiltersTheList_data() {
    QTest::addColumn<QString>("entry");
    // The value the model's filter must have after the choice: 1 for working, 2 for completed, 0
    // for all.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("working") << "Working" << 1 << QStringList{QStringLiteral("Open")};
    QTest::newRow("completed") << "Completed" << 2 << QStringList{QStringLiteral("Finished")};
    QTest::newRow("all") << "All" << 0 << QStringList{QStringLiteral("Open"), QStringLiteral("Finished")};
}

void TestPlanTab::statusMenuFiltersTheList() {
    QFETCH(QString, entry);
    QFETCH(int, filter);
    QFETCH(QStringList, titles);
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    customPlan(tab, QStringLiteral("Open"), 1);
    const qint64 finished = customPlan(tab, QStringLiteral("Finished"), 2);
    // Completing its only task makes this the completed plan, while "Open" stays a working one.
    PlanTaskService::setDone(AppDatabase::instance().planTaskDao().getManyForPlan(finished).front().id, true);
    if (filter == 1)
        tab->model()->setPlanStatusFilter(0); // so that choosing "Working" is a change
    QTest::mouseClick(tab->statusButton(), Qt::LeftButton);
    QMenu* menu = tab->findChild<QMenu*>(QStringLiteral("statusMenu"));
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 3);
    actionNamed(menu, entry)->trigger();
    // Triggering an action from code does not close its menu as a click would, so the menu is
    // closed by hand.
    menu->close();
    QCOMPARE(tab->model()->statusFilter(), filter);
    QStringList shown;
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), int(titles.size()));
    for (const Plan& plan : tab->listView()->plans()->rows())
        shown << plan.title;
    QCOMPARE(shown, titles);
}

// A plan whose category was deleted shows as not categorized and is listed under that filter; a sync
// that deletes the category the list is filtered by resets the filter to all categories.
void TestPlanTab::notCategorizedListsPlansOfDeletedCategories() {
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    auto& db = AppDatabase::instance();
    // 500 is the category's id, used below to file a plan, to set the filter and to delete the
    // category.
    PlanCategory languages = PlanCategory::makeFromArgb(0xFF2196F3, 500, QStringLiteral("Languages"));
    db.planCategoryDao().insertOne(languages);
    const qint64 filed = customPlan(tab, QStringLiteral("Filed"), 1);
    const qint64 orphan = customPlan(tab, QStringLiteral("Orphan"), 2);
    const qint64 plain = customPlan(tab, QStringLiteral("Plain"), 3);
    PlanTaskService::setPlanCategory(filed, 500);
    // No category has the id 999, which puts this plan in the same state as one whose category was
    // deleted.
    PlanTaskService::setPlanCategory(orphan, 999);

    QTest::mouseClick(tab->categoryPill(), Qt::LeftButton);
    QMenu* menu = tab->findChild<QMenu*>(QStringLiteral("categoryMenu"));
    QVERIFY(menu);
    actionNamed(menu, QStringLiteral("Not categorized"))->trigger();
    menu->close();
    // Both the plan with an unknown category and the one that never had any are listed; only the
    // filed plan is left out.
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), 2);
    QCOMPARE(tab->listView()->plans()->record(0).id, orphan);
    QCOMPARE(tab->listView()->plans()->record(1).id, plain);
    QTRY_COMPARE(tab->categoryPill()->category().name, QStringLiteral("Not categorized"));

    // The tab's category list has to hold the new category before it is used as a filter, so that
    // the pill can find its name.
    QTRY_COMPARE(tab->categories()->rowCount(), 1);
    tab->model()->setPlanCategoryFilter(500);
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), 1);
    QTRY_COMPARE(tab->categoryPill()->category().name, QStringLiteral("Languages"));
    db.planCategoryDao().deleteByIdUntracked(500); // as a pull applies a deletion from another device
    // The filter falls back to 0 by itself. If it stayed at 500, the list would go on filtering by
    // a category that no longer exists; instead all three plans are listed.
    QTRY_COMPARE(tab->model()->categoryFilter(), 0);
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), 3);
    QTRY_COMPARE(tab->categoryPill()->category().name, QStringLiteral("All categories"));
}

void TestPlanTab::arrowKeysMoveTheSelectionAndTheListScrollsToIt() {
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    std::vector<qint64> ids;
    // Twenty plans are more than the list can show at once, so selecting one far down has to
    // scroll. ids[n] belongs to "Plan n+1".
    for (int day = 1; day <= 20; ++day)
        ids.push_back(customPlan(tab, QStringLiteral("Plan %1").arg(day), day));
    QTRY_COMPARE(tab->listView()->plans()->rowCount(), 20);
    tab->model()->selectPlan(ids[15]);
    QScrollBar* bar = tab->listView()->list()->verticalScrollBar();
    // The scroll range must reach past the top of row 15; otherwise the bar would stop at its
    // maximum and the exact position below could not be met.
    QVERIFY(bar->maximum() > 2250);
    // The selected row ends up at the top edge, so the bar stands at the height of the fifteen
    // rows before it.
    QTRY_COMPARE(bar->value(), 15 * PlanListItemDelegate::kRowHeight);

    QListView* list = tab->listView()->list();
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Down);
    // The keys move from what the model has selected: Down goes from index 15 to 16, then Up twice
    // goes to 14, which is "Plan 15".
    QTRY_COMPARE(tab->model()->selectedPlanId(), ids[16]);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Up);
    QTRY_COMPARE(tab->model()->selectedPlanId(), ids[14]);
    QTRY_COMPARE(tab->planView()->titleEdit()->toPlainText(), QStringLiteral("Plan 15"));
}

// A language switch rebuilds the window while a plan is open and its title half typed: the typed title is
// stored, the new tab works on its own model, and the old tab's model goes with the old tab.
void TestPlanTab::aRebuiltTabStoresWhatWasTyped() {
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    const qint64 id = customPlan(tab, QStringLiteral("Grammar"), 1);
    QTRY_COMPARE(tab->planView()->planId(), id);
    // A weak pointer watches the old model without keeping it alive. A shared one held here would
    // stop it from ever expiring.
    std::weak_ptr<PlanModel> oldModel = tab->model();
    PlanTextEdit* title = tab->planView()->titleEdit();
    title->setFocus();
    // The cursor goes to the end so that the typed text is added after "Grammar" and does not land
    // in front of it.
    title->moveCursor(QTextCursor::End);
    QTest::keyClicks(title, QStringLiteral(" B1"));
    // The title still has focus and nothing has confirmed it, so storing the text is up to the
    // rebuild.
    SettingsController::getInstance().setLocale(
        SettingsController::qLocale(SettingsController::AppLocale::SimplifiedChinese));
    // The screen may be missing for a moment during the rebuild, hence the null check. The old
    // tab's pointer is only compared, not followed, because that tab may already be deleted.
    QTRY_VERIFY(fixture.screen<MainView>() && fixture.screen<MainView>()->currentTab() != tab);
    QTRY_COMPARE(AppDatabase::instance().planDao().getOne(id)->title, QStringLiteral("Grammar B1"));
    auto* rebuilt = qobject_cast<TabPlanView*>(fixture.screen<MainView>()->currentTab());
    QVERIFY(rebuilt);
    QTRY_VERIFY(oldModel.expired());
    // The current model must be the new tab's; a leftover from the old tab would send changes to a
    // model that this tab does not show.
    QCOMPARE(PlanModel::current(), rebuilt->model());
    QTRY_COMPARE(rebuilt->listView()->plans()->rowCount(), 1);
    clickRow(rebuilt->listView(), 0);
    QTRY_COMPARE(rebuilt->planView()->titleEdit()->toPlainText(), QStringLiteral("Grammar B1"));
    // The locale sits in a controller shared by the whole program, and other tests look up menu
    // entries by their English text, so English is put back.
    SettingsController::getInstance().setLocale(SettingsController::qLocale(SettingsController::AppLocale::English));
}

void TestPlanTab::keyboardReachesTheHeaderAndList() {
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    customPlan(tab, QStringLiteral("Reach"), 1);
    // The check walks the widgets that exist at that moment, so it waits until the open plan's
    // task rows are there to be included.
    QTRY_VERIFY(!tab->planView()->rows().empty());
    const QString problems = checkKeyboardAndNames(tab);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // The accessible name is what a screen reader announces for these header buttons, so it is
    // checked word for word.
    QCOMPARE(tab->addButton()->accessibleName(), QStringLiteral("Create a plan"));
    QCOMPARE(tab->statusButton()->accessibleName(), QStringLiteral("Filter plans by status"));
}

void TestPlanTab::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS not set");
    AppFixture fixture(true);
    openPlanTab(fixture);
    // The empty state has to be captured first, before any plan is added.
    screenshotAllVariants(fixture, QStringLiteral("plan_empty"), [&] { openPlanTab(fixture); });
    // The tab is requested again after the variants have run, instead of reusing one from before
    // them.
    TabPlanView* tab = openPlanTab(fixture);
    const qint64 a = planIdOfRow(tab->model()->createEbbinghausPlan(
        true, localTime(2024, 1, 10, 9, 0),
        QStringLiteral("Spanish irregular verbs, with a title long enough to fade")));
    const auto tasks = AppDatabase::instance().planTaskDao().getManyForPlan(a);
    PlanTaskService::setDone(tasks[0].id, true);
    PlanTaskService::setRate(tasks[0].id, 4);
    PlanTaskService::setTimeUsed(tasks[0].id, 90000);
    PlanTaskService::setComment(tasks[1].id, QStringLiteral("Chapter 3: preterite forms"));
    PlanTaskService::setPlanDescription(a, QStringLiteral("Review after each lesson."));
    // Creating this plan opens it, which is why the function below selects the first plan again.
    // It does so by id on the tab it has just been given, so it works with whichever model that
    // tab has.
    customPlan(tab, QStringLiteral("Piano scales"), 3);
    screenshotAllVariants(fixture, QStringLiteral("plan_tab"), [&] {
        TabPlanView* shown = openPlanTab(fixture);
        shown->model()->selectPlan(a);
    });
}

QTEST_MAIN(TestPlanTab)
#include "tst_plantab.moc"
