// The new-plan dialog and its form: validation after trimming, the plan types and templates, the start
// date and time each replacing only their own part, and the plan created and opened on Confirm.

#include "PlanUiSupport.h"

#include "core/base/FakeClock.h"
#include "core/db/dao/TodoEntryDao.h"
#include "ui/common/IconButton.h"
#include "ui/common/LimitedLineEdit.h"
#include "ui/common/TextField.h"
#include "ui/plan/NewPlanSetupView.h"
#include "ui/plan/PlanView.h"

#include <QRadioButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Goes through the tab's real add button, so the tab must be on screen. Returns null if the dialog
// does not open or has no form in it.
NewPlanSetupView* openNewPlanDialog(TabPlanView* tab) {
    QTest::mouseClick(tab->addButton(), Qt::LeftButton);
    OverlayDialog* dialog = waitForOverlay(QStringLiteral("newPlanDialog"));
    return dialog ? dialog->findChild<NewPlanSetupView*>() : nullptr;
}

} // namespace

class TestPlanNew : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyTitlesAreRefused_data();
    void emptyTitlesAreRefused();
    void startsAtTheNextHalfHour();
    void templateChoiceFollowsThePlanType();
    void createsThePlanOfTheChosenKind_data();
    void createsThePlanOfTheChosenKind();
    void enterConfirms();
    void keyboardReachesEveryControl();
    void screenshots();
};

void TestPlanNew::emptyTitlesAreRefused_data() {
    QTest::addColumn<QString>("title");
    QTest::newRow("empty") << QString();
    // Three spaces are real input but trim to nothing, so they must end in the same error as an
    // untouched field.
    QTest::newRow("spaces") << QStringLiteral("   ");
}

void TestPlanNew::emptyTitlesAreRefused() {
    QFETCH(QString, title);
    AppFixture fixture(true);
    NewPlanSetupView* form = openNewPlanDialog(openPlanTab(fixture));
    QVERIFY(form);
    QTest::keyClicks(form->titleField()->edit(), title);
    QTest::mouseClick(pushButton(OverlayDialog::topmost(), QStringLiteral("newPlanConfirm")), Qt::LeftButton);
    QCOMPARE(form->titleField()->error(), QStringLiteral("Mandatory field"));
    // A refused title leaves the dialog open for correction, and nothing has been written to the
    // database.
    QVERIFY(OverlayDialog::topmost() && OverlayDialog::topmost()->isVisible());
    QCOMPARE(AppDatabase::instance().planDao().count(0), 0);
}

void TestPlanNew::startsAtTheNextHalfHour() {
    AppFixture fixture(true);
    // The clock is fixed at 10:07:42 before the dialog opens, because the form takes its default
    // start from the time of opening. The next half hour is 10:30 with the seconds dropped. The
    // fake clock lasts until the end of the test.
    ScopedFakeClock clock(localTime(2026, 3, 10, 10, 7).toMSecsSinceEpoch() + 42000);
    NewPlanSetupView* form = openNewPlanDialog(openPlanTab(fixture));
    QCOMPARE(form->startTime(), localTime(2026, 3, 10, 10, 30));
    QCOMPARE(form->dateButton()->text(), QStringLiteral("March 10, 2026"));
    QCOMPARE(form->timeButton()->text(), QStringLiteral("10:30"));
    // The date picker replaces the day only, the time picker the hour and minute only.
    QTest::mouseClick(form->dateButton(), Qt::LeftButton);
    QVERIFY(answerDate(QDate(2025, 3, 5)));
    // 10:30 survives the change of date, and further down 5 March survives the change of time.
    QTRY_COMPARE(form->startTime(), localTime(2025, 3, 5, 10, 30));
    QTest::mouseClick(form->timeButton(), Qt::LeftButton);
    QVERIFY(answerTime(8, 0));
    QTRY_COMPARE(form->startTime(), localTime(2025, 3, 5, 8, 0));
    QCOMPARE(form->timeButton()->text(), QStringLiteral("08:00"));
}

void TestPlanNew::templateChoiceFollowsThePlanType() {
    AppFixture fixture(true);
    NewPlanSetupView* form = openNewPlanDialog(openPlanTab(fixture));
    // The form opens on the Ebbinghaus type, the one that has templates to choose from.
    QVERIFY(form->templateGroup()->isVisible());
    QTest::mouseClick(form->extendedButton(), Qt::LeftButton);
    QCOMPARE(form->templateType(), 2);
    QTest::mouseClick(form->customButton(), Qt::LeftButton);
    QCOMPARE(form->planType(), 2);
    // A custom plan has no template, so the group is hidden, but its buttons keep their state for
    // a switch back.
    QVERIFY(!form->templateGroup()->isVisible());
    QTest::mouseClick(form->ebbinghausButton(), Qt::LeftButton);
    QVERIFY(form->templateGroup()->isVisible());
    QVERIFY(form->extendedButton()->isChecked()); // the earlier choice is kept
}

void TestPlanNew::createsThePlanOfTheChosenKind_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDateTime>("start");
    // One offset for each expected task, counted in days from the start. The classic row, started
    // on 10 January, gives tasks on 10, 11, 13, 17 and 24 January and 8 February; a custom plan
    // has a single task at the start itself.
    QTest::addColumn<QList<qint64>>("offsetsInDays");
    QTest::newRow("custom") << "custom" << localTime(2025, 3, 5, 8, 0) << QList<qint64>{0};
    QTest::newRow("Ebbinghaus, classic, started 2024-01-10")
        << "classic" << localTime(2024, 1, 10, 9, 0) << QList<qint64>{0, 1, 3, 7, 14, 29};
}

void TestPlanNew::createsThePlanOfTheChosenKind() {
    QFETCH(QString, kind);
    QFETCH(QDateTime, start);
    QFETCH(QList<qint64>, offsetsInDays);
    AppFixture fixture(true);
    TabPlanView* tab = openPlanTab(fixture);
    NewPlanSetupView* form = openNewPlanDialog(tab);
    // The spaces around the title must be gone in the stored plan, while the one inside it stays.
    QTest::keyClicks(form->titleField()->edit(), QStringLiteral("  Japanese N5 "));
    // The classic kind needs no click, since the form already opens on Ebbinghaus with the classic
    // template.
    if (kind == QLatin1String("custom"))
        QTest::mouseClick(form->customButton(), Qt::LeftButton);
    form->setStartDate(start.date());
    form->setStartTime(start.time());
    OverlayDialog* dialog = OverlayDialog::topmost();
    QTest::mouseClick(pushButton(dialog, QStringLiteral("newPlanConfirm")), Qt::LeftButton);
    QTRY_VERIFY(!OverlayDialog::topmost());
    const auto plans = AppDatabase::instance().planDao().getAll(0, 0);
    QCOMPARE(plans.size(), std::size_t(1));
    const Plan& plan = plans.front();
    QCOMPARE(plan.title, QStringLiteral("Japanese N5"));
    QCOMPARE(plan.entryTotalNumber, qint64(offsetsInDays.size()));
    QCOMPARE(plan.entryDoneNumber, 0);
    // No task is done yet, so the next event is the first task, which falls exactly on the chosen
    // start.
    QCOMPARE(plan.nextEventDateTime, start.toMSecsSinceEpoch());
    const auto tasks = AppDatabase::instance().planTaskDao().getManyForPlan(plan.id);
    QCOMPARE(tasks.size(), std::size_t(offsetsInDays.size()));
    // addDays counts calendar days in local time, so each task is expected at the same time of day
    // as the start, even across a clock change.
    for (int i = 0; i < offsetsInDays.size(); ++i)
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(tasks[std::size_t(i)].dateTime), start.addDays(offsetsInDays[i]));
    QCOMPARE(AppDatabase::instance().todoEntryDao().count(), qint64(offsetsInDays.size()));
    QTRY_COMPARE(tab->planView()->planId(), plan.id);
}

void TestPlanNew::enterConfirms() {
    AppFixture fixture(true);
    NewPlanSetupView* form = openNewPlanDialog(openPlanTab(fixture));
    QTest::keyClicks(form->titleField()->edit(), QStringLiteral("By keyboard"));
    // Return is pressed in the title field itself, without going to the Confirm button first.
    QTest::keyClick(form->titleField()->edit(), Qt::Key_Return);
    QTRY_VERIFY(!OverlayDialog::topmost());
    QCOMPARE(AppDatabase::instance().planDao().count(0), 1); // once, not twice
}

void TestPlanNew::keyboardReachesEveryControl() {
    AppFixture fixture(true);
    NewPlanSetupView* form = openNewPlanDialog(openPlanTab(fixture));
    // Focus is only granted in the active window; once that is the dialog, the title field should
    // have it without a click.
    QApplication::setActiveWindow(OverlayDialog::topmost());
    QTRY_VERIFY(form->titleField()->edit()->hasFocus());
    // Tab stops at the chosen radio button of each group; the arrow keys move between the choices.
    QStringList problems = checkKeyboardAndNames(OverlayDialog::topmost()->panel()).split(QLatin1Char('\n'));
    problems.removeIf(
        [](const QString& line) { return line.isEmpty() || line.contains(QLatin1String("QRadioButton")); });
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    form->ebbinghausButton()->setFocus();
    // In a group of radio buttons an arrow key both moves the focus and checks the button it lands
    // on, so Down alone changes the plan type and hides the templates.
    QTest::keyClick(form->ebbinghausButton(), Qt::Key_Down);
    QTRY_VERIFY(form->customButton()->isChecked());
    QCOMPARE(form->planType(), 2);
    QVERIFY(!form->templateGroup()->isVisible());
}

void TestPlanNew::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS not set");
    AppFixture fixture(true);
    // The dialog is opened from a newly requested plan tab whenever the function runs, so no
    // widget pointer is carried over from one variant to the next.
    screenshotAllVariants(fixture, QStringLiteral("plan_new_dialog"), [&] { openNewPlanDialog(openPlanTab(fixture)); });
}

QTEST_MAIN(TestPlanNew)
#include "tst_plannew.moc"
