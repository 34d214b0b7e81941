// The plan detail and its task rows: checking, unchecking, deleting and rescheduling through the row's
// own controls keep the plan's counts, next event and reminders in step; rates, time used, comments and
// the plan's texts are stored only when they change.

#include "PlanUiSupport.h"

#include "core/db/dao/TodoEntryDao.h"
#include "core/plan/PlanTaskService.h"
#include "ui/common/ContextMenu.h"
#include "ui/common/SnackBar.h"
#include "ui/common/TimeInputView.h"
#include "ui/common/TitledDialog.h"
#include "ui/plan/PlanListView.h"
#include "ui/plan/PlanTextEdit.h"
#include "ui/plan/PlanTexts.h"
#include "ui/plan/PlanView.h"
#include "ui/plan/TaskListItemView.h"

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// The plan tab with one custom plan of three tasks due on the 4th, 5th and 6th of March 2024 at 9:00,
// open in the detail.
struct OpenPlan {
    // Comes first because members are built in order and destroyed in reverse: the app must exist
    // before the tab is opened. The pointers below refer to widgets that this struct does not
    // delete.
    AppFixture fixture{true};
    TabPlanView* tab = nullptr;
    PlanView* view = nullptr;
    qint64 planId = 0;

    // Creating the plan already makes its first task, on the 4th, so only two are added. The rows
    // may show up later than the constructor returns; tests wait for rowCount() to reach 3 before
    // they call row().
    OpenPlan() {
        tab = openPlanTab(fixture);
        planId = planIdOfRow(tab->model()->createCustomPlan(localTime(2024, 3, 4, 9, 0), QStringLiteral("Verbs")));
        PlanTaskService::addTask(planId, localTime(2024, 3, 5, 9, 0));
        PlanTaskService::addTask(planId, localTime(2024, 3, 6, 9, 0));
        view = tab->planView();
    }
    // Reads the database at each call, so it shows what is stored and not what the view believes.
    // The plan must exist, as the result is dereferenced unchecked.
    Plan plan() const { return *AppDatabase::instance().planDao().getOne(planId); }
    // Looks the row up anew each time, since a change to the tasks can replace the row widgets;
    // at() throws for an index past the end.
    TaskListItemView* row(int index) const { return view->rows().at(std::size_t(index)); }
    int rowCount() const { return int(view->rows().size()); }
};

// Opens the context menu and returns the entry with exactly this text, or null if there is no menu
// or no such entry. The menu is left open: the caller triggers the action or closes the menu.
QAction* menuAction(QWidget* target, const QString& text) {
    ContextMenu* menu = target->findChild<ContextMenu*>();
    if (!menu)
        return nullptr;
    menu->open(QPoint(4, 4));
    QMenu* shown = ContextMenu::lastMenu();
    if (!shown)
        return nullptr;
    for (QAction* action : shown->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

// Each test builds its own OpenPlan as a local, so it starts from the same three tasks and does
// not depend on the order of the tests.
class TestPlanView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void taskOperationsKeepThePlanInStep_data();
    void taskOperationsKeepThePlanInStep();
    void theLastTaskOffersNoDelete();
    void aTimeTakenByAnotherTaskChangesNothing();
    void ratesAverageOverRatedTasks();
    void timeUsedShowsInMinutes();
    void focusWithoutAnEditWritesNothing();
    void typedTextsAreStoredWhenFocusLeavesOrThePlanChanges();
    void aTitleOfSpacesKeepsTheStoredTitle();
    void keyboardReachesEveryControl();
};

// A step is a verb, the row's index at that moment and, for rescheduling, "to" with the new day or
// hour: "date0to8" moves the first row to the 8th. Steps are separated by one space and run in
// order.
void TestPlanView::taskOperationsKeepThePlanInStep_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("nextDay"); // 0: nothing pending
    QTest::addColumn<int>("nextHour");
    // The number of stored reminder entries, which is one for each task not yet done: three tasks
    // with one checked leave 2.
    QTest::addColumn<int>("armed");
    QTest::newRow("check the first") << "check0" << 1 << 3 << 5 << 9 << 2;
    QTest::newRow("check the last") << "check2" << 1 << 3 << 4 << 9 << 2;
    QTest::newRow("check all") << "check0 check1 check2" << 3 << 3 << 0 << 0 << 0;
    QTest::newRow("check by keyboard") << "space0" << 1 << 3 << 5 << 9 << 2;
    QTest::newRow("check and uncheck") << "check0 check0" << 0 << 3 << 4 << 9 << 3;
    QTest::newRow("delete the next event from the menu") << "menuDelete0" << 0 << 2 << 5 << 9 << 2;
    // The deleted task had already lost its reminder when it was checked, so deleting it lowers
    // both counts but leaves the 2 entries of the others.
    QTest::newRow("delete a done task with the Delete key") << "check0 keyDelete0" << 0 << 2 << 5 << 9 << 2;
    QTest::newRow("reschedule the first after the last") << "date0to8" << 0 << 3 << 5 << 9 << 3;
    QTest::newRow("reschedule the first earlier by its time") << "time0to7" << 0 << 3 << 4 << 7 << 3;
    // Moving a done task to a future place must not arm it again: still 2 entries, and the next
    // event stays on the 5th.
    QTest::newRow("a rescheduled done task stays done") << "check0 date0to8" << 1 << 3 << 5 << 9 << 2;
}

void TestPlanView::taskOperationsKeepThePlanInStep() {
    QFETCH(QString, steps);
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(int, nextDay);
    QFETCH(int, nextHour);
    QFETCH(int, armed);
    OpenPlan open;
    QTRY_COMPARE(open.rowCount(), 3);
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        // Takes the first digit only, so that "date0to8" gives row 0 and not 8. Row indexes must
        // therefore stay below 10.
        const int index = step.mid(step.indexOf(QRegularExpression(QStringLiteral("\\d")))).left(1).toInt();
        TaskListItemView* row = open.row(index);
        if (step.startsWith(QLatin1String("check"))) {
            row->doneBox()->click();
        } else if (step.startsWith(QLatin1String("space"))) {
            row->doneBox()->setFocus();
            QTest::keyClick(row->doneBox(), Qt::Key_Space);
        } else if (step.startsWith(QLatin1String("menuDelete"))) {
            QAction* action = menuAction(row, QStringLiteral("Delete"));
            // Stops here if the entry is not offered, before the null pointer would be used.
            QVERIFY(action);
            action->trigger();
        } else if (step.startsWith(QLatin1String("keyDelete"))) {
            row->dateButton()->setFocus();
            QTest::keyClick(row->dateButton(), Qt::Key_Delete);
        } else if (step.startsWith(QLatin1String("date"))) {
            QTest::mouseClick(row->dateButton(), Qt::LeftButton);
            // The text after "to" is the day and may have several digits. The date dialog is
            // answered first, then the time dialog that follows it, at the task's old hour of 9.
            QVERIFY(answerDate(QDate(2024, 3, step.mid(step.indexOf(QLatin1String("to")) + 2).toInt())));
            QVERIFY(answerTime(9, 0));
        } else if (step.startsWith(QLatin1String("time"))) {
            // The time button keeps the task's day.
            QTest::mouseClick(row->timeButton(), Qt::LeftButton);
            QVERIFY(answerTime(step.mid(step.indexOf(QLatin1String("to")) + 2).toInt(), 0));
        }
        // Lets the view take in the change, so that the next step finds its row in the updated
        // list.
        QCoreApplication::processEvents();
    }
    const Plan plan = open.plan();
    QCOMPARE(plan.entryDoneNumber, qint64(done));
    QCOMPARE(plan.entryTotalNumber, qint64(total));
    QCOMPARE(plan.nextEventDateTime, nextDay == 0 ? 0 : localTime(2024, 3, nextDay, nextHour, 0).toMSecsSinceEpoch());
    // Counts the whole table, so an entry left behind by a deleted or checked task shows up here.
    QCOMPARE(AppDatabase::instance().todoEntryDao().count(), qint64(armed));
    // The screen follows the database: one row per task, numbered, boxes as stored.
    QTRY_COMPARE(open.rowCount(), total);
    const auto tasks = AppDatabase::instance().planTaskDao().getManyForPlan(open.planId);
    // The rows are compared by position with the stored order, which also catches a rescheduled
    // task left at its old place. The wait above has to come first, as row() throws while rows are
    // still to be added.
    for (int i = 0; i < total; ++i) {
        QCOMPARE(open.row(i)->task().id, tasks[std::size_t(i)].id);
        QCOMPARE(open.row(i)->numberLabel()->text(), QString::number(i + 1));
        QCOMPARE(open.row(i)->doneBox()->isChecked(), tasks[std::size_t(i)].isDone());
    }
}

void TestPlanView::theLastTaskOffersNoDelete() {
    OpenPlan open;
    QTRY_COMPARE(open.rowCount(), 3);
    QVERIFY(menuAction(open.row(0), QStringLiteral("Delete")));
    // The action was only looked up, not triggered, so the menu has to be closed by hand.
    ContextMenu::lastMenu()->close();
    // Deletes through the service, not the row, to check that the view also follows changes made
    // elsewhere.
    PlanTaskService::deleteTask(open.row(0)->task().id);
    QTRY_COMPARE(open.rowCount(), 2);
    PlanTaskService::deleteTask(open.row(0)->task().id);
    QTRY_COMPARE(open.rowCount(), 1);
    QVERIFY(!menuAction(open.row(0), QStringLiteral("Delete")));
    open.row(0)->dateButton()->setFocus();
    // The key is a second way to delete and has to respect the same limit as the menu; both the
    // plan's count and the stored tasks must stay at 1.
    QTest::keyClick(open.row(0)->dateButton(), Qt::Key_Delete);
    QCOMPARE(open.plan().entryTotalNumber, 1);
    QCOMPARE(AppDatabase::instance().planTaskDao().getManyForPlan(open.planId).size(), 1u);
}

void TestPlanView::aTimeTakenByAnotherTaskChangesNothing() {
    OpenPlan open;
    QTRY_COMPARE(open.rowCount(), 3);
    // A copy taken before the attempt; comparing the whole record below also notices a changed
    // field other than the time.
    const PlanTask before = open.row(0)->task();
    QTest::mouseClick(open.row(0)->dateButton(), Qt::LeftButton);
    // The 5th at 9:00 is the second task's time, so moving the first task there must be refused.
    QVERIFY(answerDate(QDate(2024, 3, 5)));
    QVERIFY(answerTime(9, 0));
    QTRY_VERIFY(SnackBar::current());
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("The task already exists at the selected time"));
    QCOMPARE(*AppDatabase::instance().planTaskDao().getOne(before.id), before);

    // "Add" at a taken time is refused the same way.
    QTest::mouseClick(open.view->addButton(), Qt::LeftButton);
    QVERIFY(answerDate(QDate(2024, 3, 6)));
    QVERIFY(answerTime(9, 0));
    QCOMPARE(open.plan().entryTotalNumber, 3);
    QTest::mouseClick(open.view->addButton(), Qt::LeftButton);
    // A free time ahead of all others: the new task becomes the first row and the plan's next
    // event.
    QVERIFY(answerDate(QDate(2024, 3, 1)));
    QVERIFY(answerTime(7, 30));
    QTRY_COMPARE(open.rowCount(), 4);
    QCOMPARE(open.plan().nextEventDateTime, localTime(2024, 3, 1, 7, 30).toMSecsSinceEpoch());
    QCOMPARE(open.row(0)->timeButton()->text(), QStringLiteral("07:30"));
}

void TestPlanView::ratesAverageOverRatedTasks() {
    OpenPlan open;
    QTRY_COMPARE(open.rowCount(), 3);
    // The rated tasks average (3 + 4) / 2 = 3.5, stored as 3. Counting the unrated 0 as well would
    // give 7 / 3, stored as 2, so the two ways can be told apart.
    const int rates[] = {3, 0, 4};
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(open.row(i)->rateButton(), Qt::LeftButton);
        auto* menu = open.row(i)->findChild<QMenu*>(QStringLiteral("rateMenu"));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 6);
        // The six entries stand for the rates 0 to 5, so the rate is also the index.
        menu->actions().at(rates[i])->trigger();
        // Triggering an action from code does not close its menu, and an open popup would take the
        // next row's click.
        menu->close();
    }
    QCOMPARE(open.plan().averageRate, 3);
    QTRY_COMPARE(open.row(2)->rateButton()->text(), QStringLiteral("4"));
}

void TestPlanView::timeUsedShowsInMinutes() {
    OpenPlan open;
    QTRY_COMPARE(open.rowCount(), 3);
    PlanTaskService::setTimeUsed(open.row(0)->task().id, 90000);
    PlanTaskService::setTimeUsed(open.row(1)->task().id, 45000);
    // The milliseconds are added before the division: 135 000 / 60 000 gives 2. Cutting each task
    // to whole minutes first would give 1 + 0 = 1.
    QCOMPARE(open.plan().timeConsumed, 2);
    QCOMPARE(PlanTexts::minutes(double(open.plan().timeConsumed)), QStringLiteral("2 minutes"));
    QTRY_COMPARE(open.row(0)->timeUsedButton()->text(), QStringLiteral("1.5 minutes"));
    QCOMPARE(open.row(2)->timeUsedButton()->text(), QStringLiteral("0 minutes"));

    // Confirming the dialog untouched keeps the stored 90 000 ms (the wheels show whole minutes).
    QTest::mouseClick(open.row(0)->timeUsedButton(), Qt::LeftButton);
    OverlayDialog* dialog = waitForOverlay(QStringLiteral("timeCostDialog"));
    QVERIFY(dialog);
    auto* input = dialog->findChild<TimeInputView*>();
    // 1.5 minutes show as 1 on the wheels. Writing that back would store 60 000 and lose half a
    // minute, which is what the check after Return rules out.
    QCOMPARE(input->minutes(), 1);
    QTest::keyClick(dialog, Qt::Key_Return);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(open.row(0)->task().millisecondsUsed, 90000);
    QCOMPARE(AppDatabase::instance().planTaskDao().getOne(open.row(0)->task().id)->millisecondsUsed, 90000);

    QTest::mouseClick(open.row(0)->timeUsedButton(), Qt::LeftButton);
    dialog = waitForOverlay(QStringLiteral("timeCostDialog"));
    input = dialog->findChild<TimeInputView*>();
    input->hourWheel()->setValue(1);
    input->minuteWheel()->setValue(15);
    QTest::mouseClick(pushButton(dialog, QStringLiteral("timeCostConfirm")), Qt::LeftButton);
    // 1 hour 15 minutes are 75 minutes, or 4 500 000 ms. With the second task's 45 000 the plan
    // has 75.75 minutes, cut to 75 by the integer division below.
    QTRY_COMPARE(open.row(0)->task().millisecondsUsed, 4500000);
    QCOMPARE(open.plan().timeConsumed, (4500000 + 45000) / 60000);
}

void TestPlanView::focusWithoutAnEditWritesNothing() {
    OpenPlan open;
    QTRY_COMPARE(open.rowCount(), 3);
    // Markup and an entity in the text show whether the field hands back the stored string itself:
    // reading it as rich text and writing it out again would change it. The stamps are taken after
    // this write, so it does not count as a change.
    PlanTaskService::setComment(open.row(0)->task().id, QStringLiteral("<b>ch. 1</b> &amp; 2"));
    auto& db = AppDatabase::instance();
    const qint64 planStamp = open.plan().lastModified;
    const qint64 taskStamp = db.planTaskDao().getOne(open.row(0)->task().id)->lastModified;
    QTest::qWait(5); // a write now would carry a later stamp
    // Giving focus to one field takes it from the one before, which is the moment a field would
    // store its text. The date button comes last so that the comment field loses focus too.
    for (QWidget* field : std::initializer_list<QWidget*>{open.view->titleEdit(), open.view->descriptionEdit(),
                                                          open.row(0)->commentEdit(), open.row(1)->dateButton()}) {
        field->setFocus();
        // Without real focus there would be no loss of focus either, and the test would pass
        // without having tried anything.
        QTRY_VERIFY(field->hasFocus());
    }
    open.tab->listView()->list()->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(open.plan().lastModified, planStamp);
    QCOMPARE(db.planTaskDao().getOne(open.row(0)->task().id)->lastModified, taskStamp);
    QCOMPARE(db.planTaskDao().getOne(open.row(0)->task().id)->comment, QStringLiteral("<b>ch. 1</b> &amp; 2"));
}

void TestPlanView::typedTextsAreStoredWhenFocusLeavesOrThePlanChanges() {
    OpenPlan open;
    QTRY_COMPARE(open.rowCount(), 3);
    PlanTextEdit* title = open.view->titleEdit();
    title->setFocus();
    // The cursor goes to the end so that the typed text follows "Verbs" and does not land in front
    // of it.
    title->moveCursor(QTextCursor::End);
    QTest::keyClicks(title, QStringLiteral(" II"));
    open.row(0)->commentEdit()->setFocus(); // leaving the title stores it
    QTRY_COMPARE(open.plan().title, QStringLiteral("Verbs II"));
    QTest::keyClicks(open.row(0)->commentEdit(), QStringLiteral("pages 1-10"));
    QTest::keyClicks(open.view->descriptionEdit(), QString()); // nothing typed there

    // Another plan opened while the comment still has focus: the comment is stored for its own task.
    const qint64 taskId = open.row(0)->task().id;
    // Creating a plan also opens it in the detail, which replaces the rows. The task's id was read
    // before this, as row(0) belongs to the new plan afterwards.
    const qint64 other =
        planIdOfRow(open.tab->model()->createCustomPlan(localTime(2024, 4, 1, 9, 0), QStringLiteral("Other")));
    QTRY_COMPARE(open.view->planId(), other);
    QCOMPARE(AppDatabase::instance().planTaskDao().getOne(taskId)->comment, QStringLiteral("pages 1-10"));
    QCOMPARE(open.view->titleEdit()->toPlainText(), QStringLiteral("Other"));

    // A description typed and left pending is stored when the tab goes away.
    open.view->descriptionEdit()->setFocus();
    QTest::keyClicks(open.view->descriptionEdit(), QStringLiteral("from the unit test"));
    // Switching to another page of the main window takes focus away without a click on any other
    // field of the plan.
    open.fixture.screen<MainView>()->select(MainView::about);
    QTRY_COMPARE(AppDatabase::instance().planDao().getOne(other)->description, QStringLiteral("from the unit test"));
}

void TestPlanView::aTitleOfSpacesKeepsTheStoredTitle() {
    OpenPlan open;
    QTRY_COMPARE(open.rowCount(), 3);
    PlanTextEdit* title = open.view->titleEdit();
    title->setFocus();
    // With everything selected the typed spaces replace the title instead of extending it, so the
    // field holds nothing but blanks when it loses focus.
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("   "));
    open.view->descriptionEdit()->setFocus();
    // Both sides are checked: the field must show the old title again, and the database must never
    // have taken the blanks.
    QTRY_COMPARE(title->toPlainText(), QStringLiteral("Verbs"));
    QCOMPARE(open.plan().title, QStringLiteral("Verbs"));
}

void TestPlanView::keyboardReachesEveryControl() {
    OpenPlan open;
    QTRY_COMPARE(open.rowCount(), 3);
    // Checks the whole tab, the plan list included, and returns the problems as text. An empty
    // string means none; otherwise the text becomes the failure message.
    const QString problems = checkKeyboardAndNames(open.tab);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// Provides main() with a QApplication, which the widgets need. The .moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestPlanView)
#include "tst_planview.moc"
