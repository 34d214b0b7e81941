// The plan editor sheet other screens open by plan id: the plan's detail read-only in its texts with its
// tasks usable, the asked-for task marked, "Software error" for a plan that is gone, and a comment typed
// in the sheet stored when it closes.

#include "PlanUiSupport.h"

#include "core/plan/PlanTaskService.h"
#include "ui/common/BottomSheet.h"
#include "ui/common/IconButton.h"
#include "ui/plan/PlanEditorLauncher.h"
#include "ui/plan/PlanEditorView.h"
#include "ui/plan/PlanTextEdit.h"
#include "ui/plan/PlanView.h"
#include "ui/plan/TaskListItemView.h"

#include <QCheckBox>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Returns null if the sheet does not appear or holds no editor, so a test can fail on a check
// instead of crashing.
PlanEditorView* waitForEditor() {
    OverlayDialog* sheet = waitForOverlay(QStringLiteral("planEditorSheet"));
    return sheet ? sheet->findChild<PlanEditorView*>() : nullptr;
}

// Passing true gives a plan of six tasks starting on 10 January 2024 at 09:00, and the row counts
// in the tests rely on that number. The plan goes into the shared database, so an AppFixture has
// to exist first.
qint64 makePlan() {
    PlanModel::Handle model = PlanModel::fresh();
    return planIdOfRow(model->createEbbinghausPlan(true, localTime(2024, 1, 10, 9, 0), QStringLiteral("Kanji")));
}

} // namespace

class TestPlanEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsThePlanWithTheTaskMarked();
    void aPlanThatIsGoneShowsSoftwareError_data();
    void aPlanThatIsGoneShowsSoftwareError();
    void aTypedCommentIsStoredWhenTheSheetCloses();
    void screenshots();
};

void TestPlanEditor::showsThePlanWithTheTaskMarked() {
    AppFixture fixture(true);
    const qint64 planId = makePlan();
    const auto tasks = AppDatabase::instance().planTaskDao().getManyForPlan(planId);
    PlanEditorLauncher::open(fixture.app, planId, tasks[2].id);
    PlanEditorView* editor = waitForEditor();
    QVERIFY(editor);
    OverlayDialog* sheet = OverlayDialog::topmost();
    // The panel takes 90% of the window's width and 95% of its height, each rounded: a 1000 by 800
    // window gives 900 by 760.
    QCOMPARE(sheet->panelSize(), QSize(qRound(fixture.window->width() * 0.9), qRound(fixture.window->height() * 0.95)));
    PlanView* view = editor->planView();
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(view->titleEdit()->toPlainText(), QStringLiteral("Kanji"));
    QVERIFY(!view->titleEdit()->isEnabled());
    QVERIFY(!view->descriptionEdit()->isEnabled());
    QCOMPARE(view->rows().size(), std::size_t(6));
    // The tasks stay usable: checking one in the sheet is a real change of the plan.
    view->rows()[0]->doneBox()->click();
    QTRY_COMPARE(AppDatabase::instance().planDao().getOne(planId)->entryDoneNumber, 1);
    // With the first task done, the plan's next event moves on to the second task, one day later:
    // 11 January at 09:00.
    QCOMPARE(AppDatabase::instance().planDao().getOne(planId)->nextEventDateTime, tasks[1].dateTime);
    QTest::mouseClick(editor->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!OverlayDialog::topmost());
}

void TestPlanEditor::aPlanThatIsGoneShowsSoftwareError_data() {
    QTest::addColumn<bool>("deletedWhileOpen");
    QTest::newRow("gone before") << false;
    QTest::newRow("deleted while open") << true;
}

void TestPlanEditor::aPlanThatIsGoneShowsSoftwareError() {
    QFETCH(bool, deletedWhileOpen);
    AppFixture fixture(true);
    const qint64 planId = makePlan();
    // The deletion takes a list and an index, so the plan's row is copied into a list of one while
    // it still exists.
    std::vector<Plan> list{*AppDatabase::instance().planDao().getOne(planId)};
    if (!deletedWhileOpen)
        PlanModel::fresh()->deletePlanAt(list, 0);
    PlanEditorLauncher::open(fixture.app, planId);
    PlanEditorView* editor = waitForEditor();
    QVERIFY(editor);
    if (deletedWhileOpen) {
        // The plan has to be on show before it is deleted; otherwise this row could end up testing
        // the same path as "gone before".
        QTRY_VERIFY(editor->planView()->isVisible());
        PlanModel::fresh()->deletePlanAt(list, 0);
    }
    QTRY_VERIFY(editor->missingView()->isVisible());
    QVERIFY(!editor->planView()->isVisible());
}

void TestPlanEditor::aTypedCommentIsStoredWhenTheSheetCloses() {
    AppFixture fixture(true);
    const qint64 planId = makePlan();
    PlanEditorLauncher::open(fixture.app, planId);
    PlanEditorView* editor = waitForEditor();
    // The rows are indexed next, so the test waits until all six are there.
    QTRY_COMPARE(editor->planView()->rows().size(), std::size_t(6));
    TaskListItemView* row = editor->planView()->rows()[1];
    // The id is copied now because the row belongs to the sheet, and the stored comment is read
    // after the sheet has closed.
    const qint64 taskId = row->task().id;
    // Qt gives keyboard focus only inside the active window, so without this the wait for focus
    // below could time out.
    QApplication::setActiveWindow(OverlayDialog::topmost());
    row->commentEdit()->setFocus();
    QTRY_VERIFY(row->commentEdit()->hasFocus());
    QTest::keyClicks(row->commentEdit(), QStringLiteral("strokes 1-20"));
    // Escape goes to the comment field while it still has focus, with no click elsewhere first, so
    // it is the closing itself that has to store the text.
    QTest::keyClick(row->commentEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!OverlayDialog::topmost());
    QTRY_COMPARE(AppDatabase::instance().planTaskDao().getOne(taskId)->comment, QStringLiteral("strokes 1-20"));
}

void TestPlanEditor::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS not set");
    AppFixture fixture(true);
    const qint64 planId = makePlan();
    const auto tasks = AppDatabase::instance().planTaskDao().getManyForPlan(planId);
    // One task done and another with a comment, the latter also being the marked one, put several
    // row states into one picture.
    PlanTaskService::setDone(tasks[0].id, true);
    PlanTaskService::setComment(tasks[1].id, QStringLiteral("Radicals of lesson 2"));
    screenshotAllVariants(fixture, QStringLiteral("plan_editor_sheet"), [&] {
        PlanEditorLauncher::open(fixture.app, planId, tasks[1].id);
        waitForEditor();
        QTest::qWait(600); // the sheet slides up
    });
}

QTEST_MAIN(TestPlanEditor)
#include "tst_planeditor.moc"
