// The root view and the main view: routes by login state, the rail, synchronisation on every rebuild (the
// first one after the first paint), theme and language rebuilds, the way back from every route, the
// lifetime of a tab's model, keyboard and assistive-technology reach.

#include "UiTestSupport.h"

#include "core/plan/PlanModel.h"
#include "core/sync/WorkerPools.h"
#include "ui/about/TabAboutView.h"
#include "ui/account/TabMineView.h"
#include "ui/settings/SettingsView.h"
#include "ui/shell/MainView.h"
#include "ui/shell/NavigationRail.h"
#include "ui/shell/ScreenTable.h"
#include "ui/welcome/WelcomeView.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// A destination page as the plan, kanban, cards and calendar tabs build theirs: a fresh model that the
// page holds for as long as it lives, and that it listens to.
class ModelTab : public QWidget {
public:
    // Members are initialised before the constructor body runs, so the model exists here although
    // it is declared further down. Passing this as the context ends the connection together with
    // the page.
    ModelTab() {
        connect(model.get(), &PlanModel::changed, this, [this] { ++changes; });
    }
    PlanModel::Handle model = PlanModel::fresh();
    // Counts the signals that reached this page. A test reads it to prove that page and model are
    // still connected, not merely both alive.
    int changes = 0;
};

// Puts a model-holding page on the Plan destination for the length of a test.
class ModelTabOnPlan {
public:
    // The exchange returns the builder that was in place, and the destructor puts it back. Create
    // this object before the plan page is built, and ahead of the fixture, so that it is destroyed
    // after it.
    ModelTabOnPlan() {
        previous_ = ScreenTable::replaceDestinationBuildForTest(MainView::plan,
                                                                [](const ScreenContext&) { return new ModelTab; });
    }
    ~ModelTabOnPlan() { ScreenTable::replaceDestinationBuildForTest(MainView::plan, previous_); }

private:
    ScreenTable::Build previous_;
};

// Hides a widget in the same turn of the event loop as its first paint, before anything the paint queued.
class HideAfterFirstPaint : public QObject {
public:
    // The widget is watched, not owned, and has to outlive this object.
    explicit HideAfterFirstPaint(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    // An event filter sees the paint before the widget does, so this zero timer is started ahead
    // of any that the paint handler starts. Returning false lets the paint go through as usual,
    // and painted_ limits the effect to the first one.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // With the widget as context the callback is dropped if the widget goes first. It also
            // uses this object, which therefore has to live until hidden is set; the test waits
            // for that flag.
            QTimer::singleShot(0, widget_, [this] {
                widget_->hide();
                hidden = true;
            });
        }
        return false;
    }
    bool hidden = false;

private:
    QWidget* widget_;
    bool painted_ = false;
};

// Returns all ticked positions instead of the first, so a comparison with a single-entry list
// proves that nothing else is ticked. If 0 and 3 were both ticked, the result {0, 3} would not
// equal {3}.
QList<int> checkedDestinations(NavigationRail* rail) {
    QList<int> checked;
    for (int i = 0; i < rail->count(); ++i) {
        if (rail->destination(i)->isChecked())
            checked << i;
    }
    return checked;
}

} // namespace

// Synchronisations are counted at the fake gateway as "syncData" calls. Since a main view starts
// one on each build of its page, that count doubles as a record of rebuilds, and most tests first
// wait for the opening run.
class TestShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsOnWelcomeOrMainByLoginState_data();
    void startsOnWelcomeOrMainByLoginState();
    void unknownRouteFollowsLoginState_data();
    void unknownRouteFollowsLoginState();
    void railHasSixIconDestinationsAndTwoActions();
    void everyDestinationChangeStartsOneSynchronisation();
    void theFirstSynchronisationWaitsForTheFirstPaint_data();
    void theFirstSynchronisationWaitsForTheFirstPaint();
    void syncButtonStartsSynchronisationOffTheUiThread();
    void settingsButtonPushesSettingsAndBackReturns();
    void everyRouteAboveTheMainViewHasAWayBack_data();
    void everyRouteAboveTheMainViewHasAWayBack();
    void assistiveTechnologySwitchesDestinations_data();
    void assistiveTechnologySwitchesDestinations();
    void aRebuiltTabKeepsItsModelAlive_data();
    void aRebuiltTabKeepsItsModelAlive();
    void themeAndLanguageChangesRebuildAtOnce();
    void mainViewIsKeyboardReachable();
    void screenshots();
};

void TestShell::startsOnWelcomeOrMainByLoginState_data() {
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("route");
    QTest::newRow("logged out") << false << "/WelcomeView";
    QTest::newRow("logged in") << true << "/MainView";
}

// Checks which screen a fresh start shows, along with the window's fixed facts. Size and minimum
// are equal, so the window opens as small as it may ever get.
void TestShell::startsOnWelcomeOrMainByLoginState() {
    QFETCH(bool, loggedIn);
    QFETCH(QString, route);
    AppFixture fixture(loggedIn);
    QCOMPARE(fixture.app->currentRoute(), route);
    QCOMPARE(fixture.window->size(), QSize(1280, 720));
    QCOMPARE(fixture.window->minimumSize(), QSize(1280, 720));
    QCOMPARE(fixture.window->windowTitle(), QStringLiteral("Orbit On Desktop"));
    if (loggedIn) {
        auto* main = fixture.screen<MainView>();
        QVERIFY(main);
        // The main view opens on the calendar, and the rail must agree: its first button is the
        // ticked one.
        QCOMPARE(main->selectedIndex(), int(MainView::calendar));
        QVERIFY(main->rail()->destination(0)->isChecked());
    } else {
        QVERIFY(fixture.screen<WelcomeView>());
    }
}

void TestShell::unknownRouteFollowsLoginState_data() {
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<QString>("expected");
    QTest::newRow("logged out") << false << "/WelcomeView";
    QTest::newRow("logged in") << true << "/MainView";
}

// An unknown route does not fail; it is resolved to the screen that fits the login state.
void TestShell::unknownRouteFollowsLoginState() {
    QFETCH(bool, loggedIn);
    QFETCH(QString, expected);
    AppFixture fixture(loggedIn);
    fixture.app->pushNamed(QStringLiteral("/NoSuchView"));
    QCOMPARE(fixture.app->currentRoute(), expected);
    // The fallback is pushed like any other route. A logged-in user thus has the main view twice
    // on the stack, giving a depth of 2.
    QCOMPARE(fixture.app->depth(), 2);
    // Removing all goes for the fallback entry too, and leaves the new route as the only one.
    fixture.app->pushNamedAndRemoveAll(QStringLiteral("/SettingsView"));
    QCOMPARE(fixture.app->routes(), QStringList{QStringLiteral("/SettingsView")});
}

// Ties each position on the rail to its name and its drawn icon. The names are read from tooltip
// and accessible name because the buttons carry no text.
void TestShell::railHasSixIconDestinationsAndTwoActions() {
    AppFixture fixture(true);
    auto* main = fixture.screen<MainView>();
    QVERIFY(main);
    // The order matters: entry i is compared with the button at position i.
    const QStringList texts{"Calendar", "Cards", "Kanban", "Plan", "Mine", "About"};
    QCOMPARE(main->rail()->count(), 6);
    for (int i = 0; i < 6; ++i) {
        IconButton* button = main->rail()->destination(i);
        QCOMPARE(button->toolTip(), texts[i]);
        QCOMPARE(button->accessibleName(), texts[i]);
        QVERIFY2(button->text().isEmpty(), "the ligature name must never be the button text");
        QVERIFY(!button->icon().isNull());
        // The glyph was drawn: the icon is not a blank pixmap.
        const QImage image = button->icon().pixmap(24, 24).toImage();
        // A non-null icon can still be fully transparent, for instance when a glyph is missing.
        // One pixel with alpha above 0 is enough, and both loops stop there.
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y) {
            for (int x = 0; x < image.width() && !inked; ++x)
                inked = qAlpha(image.pixel(x, y)) > 0;
        }
        QVERIFY2(inked, qPrintable(texts[i] + QStringLiteral(" icon is blank")));
    }
    QCOMPARE(main->syncButton()->toolTip(), QStringLiteral("Only changed data"));
    QCOMPARE(main->settingsButton()->toolTip(), QStringLiteral("Settings"));
}

// Goes through the rail and expects the count to rise by one for each destination, from 1 after
// opening to 5 at the end.
void TestShell::everyDestinationChangeStartsOneSynchronisation() {
    AppFixture fixture(true);
    auto* main = fixture.screen<MainView>();
    // The opening run has to be counted before the first click; otherwise the click could take its
    // place and each later number would be one too low.
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 1);
    QTest::mouseClick(main->rail()->destination(MainView::plan), Qt::LeftButton);
    QCOMPARE(main->selectedIndex(), int(MainView::plan));
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 2);
    QTest::mouseClick(main->rail()->destination(MainView::mine), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<TabMineView*>(main->currentTab()));
    QTest::mouseClick(main->rail()->destination(MainView::about), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<TabAboutView*>(main->currentTab()));
    // Two clicks lie between this check and the last: Mine brings the count to 3 and About to 4.
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 4);
    QTest::mouseClick(main->rail()->destination(MainView::kanban), Qt::LeftButton);
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 5);
}

void TestShell::theFirstSynchronisationWaitsForTheFirstPaint_data() {
    // A value of -1 stands for no choice at all; any other value is the destination selected
    // before the view is shown.
    QTest::addColumn<int>("chosenBeforePaint");
    QTest::addColumn<bool>("hiddenAfterFirstPaint");
    // Runs that the second view may start while it has never been painted. The final total is the
    // same for each row, so this column tells when the run came.
    QTest::addColumn<int>("runsBeforePaint");
    QTest::newRow("left on its first page") << -1 << false << 0;
    // The choice's own run stands in for the first page's; none follows the paint.
    QTest::newRow("a destination chosen first") << int(MainView::plan) << false << 1;
    // Hidden in the turn of its first paint, as the window is when the program quits: the run waits for
    // the next paint.
    QTest::newRow("hidden right after its first paint") << -1 << true << 0;
}

// Counts the runs at three moments: before the view is shown, after a first paint cut short by
// hiding, and after a lasting show. Whatever the path, the second view must end up with one run.
void TestShell::theFirstSynchronisationWaitsForTheFirstPaint() {
    QFETCH(int, chosenBeforePaint);
    QFETCH(bool, hiddenAfterFirstPaint);
    QFETCH(int, runsBeforePaint);
    AppFixture fixture(true);
    const auto runs = [&] { return fixture.gateway->count(QStringLiteral("syncData")); };
    // The fixture's own window has had its run; a second main view of its own is counted from there.
    QTRY_COMPARE(runs(), 1);
    // The fixture's run must be finished, not just counted, so that it cannot mix with the runs of
    // the second view.
    QVERIFY(WorkerPools::waitForIdle(5000));
    auto view = std::make_unique<MainView>();
    if (chosenBeforePaint >= 0)
        view->select(chosenBeforePaint);
    // Gives anything already queued the chance to start, then waits for the workers. Only after
    // both does an unchanged count mean that no run was started.
    QCoreApplication::processEvents();
    QVERIFY(WorkerPools::waitForIdle(5000));
    // Comes to 1 for a view left alone and to 2 when a destination was chosen first.
    QCOMPARE(runs(), 1 + runsBeforePaint);

    view->resize(800, 600);
    if (hiddenAfterFirstPaint) {
        // Limited to this block, so the filter is gone before the view is judged by its final
        // show.
        HideAfterFirstPaint hider(view.get());
        view->show();
        QTRY_VERIFY(hider.hidden);
        QCoreApplication::processEvents();
        QVERIFY(WorkerPools::waitForIdle(5000));
        // The view has been painted once and is hidden again, yet the count stays at the fixture's
        // own 1.
        QCOMPARE(runs(), 1);
        // A second show brings the next paint, which the postponed run is waiting for.
        view->show();
    } else {
        view->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    // Without a choice, this is the fixture's run plus the one after the paint. With a choice, the
    // count was 2 already and must not move.
    QTRY_COMPARE(runs(), 2);
    // The wait above ends as soon as 2 is reached, so the queue and the workers are drained once
    // more to expose a late third run.
    QCoreApplication::processEvents();
    QVERIFY(WorkerPools::waitForIdle(5000));
    QCOMPARE(runs(), 2);
}

// One click on the rail's button adds one run and leaves the route stack alone.
void TestShell::syncButtonStartsSynchronisationOffTheUiThread() {
    AppFixture fixture(true);
    auto* main = fixture.screen<MainView>();
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 1);
    QTest::mouseClick(main->syncButton(), Qt::LeftButton);
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 2);
    QCOMPARE(fixture.app->currentRoute(), QStringLiteral("/MainView"));
}

// Settings opens above the main view instead of replacing it. The main view is therefore moved to
// Mine first: finding Mine again after going back shows that its state was kept.
void TestShell::settingsButtonPushesSettingsAndBackReturns() {
    AppFixture fixture(true);
    auto* main = fixture.screen<MainView>();
    QTest::mouseClick(main->rail()->destination(MainView::mine), Qt::LeftButton);
    QTest::mouseClick(main->settingsButton(), Qt::LeftButton);
    QCOMPARE(fixture.app->routes(), (QStringList{"/MainView", "/SettingsView"}));
    auto* settings = fixture.screen<SettingsView>();
    QVERIFY(settings);
    QTest::mouseClick(settings->backButton(), Qt::LeftButton);
    QCOMPARE(fixture.app->routes(), QStringList{"/MainView"});
    QCOMPARE(fixture.screen<MainView>()->selectedIndex(), int(MainView::mine));
}

void TestShell::everyRouteAboveTheMainViewHasAWayBack_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("byEscape");
    // The rows come from the screen table itself, so a new screen marked as returning is tested
    // without a change here. Each gives two rows, one for the button and one for the Escape key.
    for (const ScreenEntry& entry : ScreenTable::entries()) {
        if (!entry.returns)
            continue;
        QTest::newRow(qPrintable(entry.route + QStringLiteral(" back button"))) << entry.route << false;
        QTest::newRow(qPrintable(entry.route + QStringLiteral(" Escape"))) << entry.route << true;
    }
}

// Opens the route above the main view, leaves it by one of the two ways and expects the stack to
// be back to the main view alone.
void TestShell::everyRouteAboveTheMainViewHasAWayBack() {
    QFETCH(QString, route);
    QFETCH(bool, byEscape);
    AppFixture fixture(true);
    fixture.app->pushNamed(route);
    QCOMPARE(fixture.app->routes(), (QStringList{"/MainView", route}));
    // The button is found by object name, so a screen needs a child called "backButton" to pass,
    // also in the Escape rows.
    QWidget* screen = fixture.app->currentScreen();
    auto* back = screen->findChild<QAbstractButton*>(QStringLiteral("backButton"));
    QVERIFY2(back && back->isVisible(), "a screen opened above another shows a back button");
    if (byEscape) {
        // Escape works wherever focus is on the screen, also before anything took focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : fixture.app, Qt::Key_Escape);
    } else {
        QTest::mouseClick(back, Qt::LeftButton);
    }
    QTRY_COMPARE(fixture.app->routes(), QStringList{"/MainView"});
    // Escape on the main view itself leaves it where it is.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : fixture.app, Qt::Key_Escape);
    QCOMPARE(fixture.app->routes(), QStringList{"/MainView"});
}

// The last row targets the calendar, which is already shown. Acting on it must rebuild the page
// and leave it ticked, not untick it as a plain toggle would.
void TestShell::assistiveTechnologySwitchesDestinations_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("target");
    QTest::newRow("toggle another") << QAccessibleActionInterface::toggleAction() << int(MainView::about);
    QTest::newRow("press another") << QAccessibleActionInterface::pressAction() << int(MainView::mine);
    QTest::newRow("toggle the selected") << QAccessibleActionInterface::toggleAction() << int(MainView::calendar);
}

// Works a rail button through its accessibility interface instead of the mouse, and expects the
// same effects as from a click: a new page, one ticked destination and one more run.
void TestShell::assistiveTechnologySwitchesDestinations() {
    QFETCH(QString, action);
    QFETCH(int, target);
    AppFixture fixture(true);
    auto* main = fixture.screen<MainView>();
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 1);
    // Turns null when the old page is deleted. This is how the rebuild is noticed even if the
    // selected index stays the same.
    const QPointer<QWidget> before = main->currentTab();
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(main->rail()->destination(target));
    QVERIFY(button && button->actionInterface());
    // A checkable button offers "toggle"; "press" is accepted by every button all the same.
    if (action == QAccessibleActionInterface::toggleAction())
        QVERIFY(button->actionInterface()->actionNames().contains(action));
    button->actionInterface()->doAction(action);
    // The page is rebuilt for the destination (a rebuild starts a synchronisation), and only it is ticked.
    QTRY_VERIFY(!before);
    QCOMPARE(main->selectedIndex(), target);
    // The list form matters here, since a button ticked through the interface could leave the
    // previous one ticked as well.
    QCOMPARE(checkedDestinations(main->rail()), QList<int>{target});
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 2);
    if (target == MainView::about)
        QVERIFY(qobject_cast<TabAboutView*>(main->currentTab()));
    if (target == MainView::mine)
        QVERIFY(qobject_cast<TabMineView*>(main->currentTab()));
}

// Three ways to have the same destination built again, the first for the page alone and the others
// through a change that affects the whole window.
void TestShell::aRebuiltTabKeepsItsModelAlive_data() {
    QTest::addColumn<QString>("rebuild");
    QTest::newRow("the shown destination selected again") << "select";
    QTest::newRow("a theme change") << "theme";
    QTest::newRow("a language change") << "language";
}

// Guards the moment when two pages of one kind exist side by side. Deleting the old page must not
// take away the model that the new one has just received.
void TestShell::aRebuiltTabKeepsItsModelAlive() {
    QFETCH(QString, rebuild);
    // Declared before the fixture on purpose: the replacement is in place when the main view
    // builds its page, and it is undone only after the fixture is gone.
    ModelTabOnPlan probe;
    AppFixture fixture(true);
    fixture.screen<MainView>()->select(MainView::plan);
    // ModelTab has no Q_OBJECT macro, so qobject_cast cannot be used for it and dynamic_cast takes
    // its place.
    QPointer<ModelTab> oldTab = dynamic_cast<ModelTab*>(fixture.screen<MainView>()->currentTab());
    QVERIFY(oldTab);
    // Moves the old model away from its initial filter. If the new page were given the same model,
    // the later check for 1 would find 2.
    oldTab->model->setPlanStatusFilter(2);

    if (rebuild == QLatin1String("select"))
        QTest::mouseClick(fixture.screen<MainView>()->rail()->destination(MainView::plan), Qt::LeftButton);
    else if (rebuild == QLatin1String("theme"))
        SettingsController::getInstance().setThemeMode(SettingsController::ThemeMode::Dark);
    else
        SettingsController::getInstance().setLocale(
            SettingsController::qLocale(SettingsController::AppLocale::SimplifiedChinese));
    // The new page is built first, the old one deleted afterwards.
    QTRY_VERIFY(!oldTab);
    auto* newTab = dynamic_cast<ModelTab*>(fixture.screen<MainView>()->currentTab());
    QVERIFY(newTab);
    // A QPointer becomes null when its object is deleted, so a lost model shows up as a failed
    // check instead of a crash.
    const QPointer<PlanModel> model(newTab->model.get());
    QCoreApplication::processEvents();
    QVERIFY2(model, "the old page took the new page's model with it");
    QCOMPARE(model->statusFilter(), 1); // a page built afresh starts from the initial filters
    // Going from 1 to 2 is one real change, and the new page must have heard it exactly once. This
    // shows that the connection survived the removal of the old page.
    model->setPlanStatusFilter(2);
    QCOMPARE(newTab->changes, 1);

    // Undoes the changes for the tests that run after this one in the same process; the window
    // title tells when the English text is back.
    SettingsController::getInstance().setThemeMode(SettingsController::ThemeMode::Light);
    SettingsController::getInstance().setLocale(SettingsController::qLocale(SettingsController::AppLocale::English));
    QTRY_COMPARE(fixture.window->windowTitle(), QStringLiteral("Orbit On Desktop"));
}

// Changes theme and language while the program runs and checks that window, palette, rail and
// stored preference follow, and that the chosen destination survives.
void TestShell::themeAndLanguageChangesRebuildAtOnce() {
    AppFixture fixture(true);
    auto* main = fixture.screen<MainView>();
    // The window's own run, after its first paint; a destination chosen before that paint would stand in
    // for it.
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 1);
    // Leaves the first destination, because a rebuild that forgot the selection would fall back to
    // it and go unnoticed.
    QTest::mouseClick(main->rail()->destination(MainView::about), Qt::LeftButton);
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 2);
    QVERIFY(!Theme::current().isDark());

    SettingsController::getInstance().setThemeMode(SettingsController::ThemeMode::Dark);
    QTRY_VERIFY(Theme::current().isDark());
    // The application's palette has to change along with the theme object, so one exact colour of
    // the dark scheme is compared.
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0x1A, 0x1C, 0x19));
    // Fetched again, since the rebuild may have replaced the view that main points to.
    auto* rebuilt = fixture.screen<MainView>();
    QVERIFY(rebuilt);
    QCOMPARE(rebuilt->selectedIndex(), int(MainView::about));
    // The rebuild starts a synchronisation too.
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 3);

    SettingsController::getInstance().setLocale(
        SettingsController::qLocale(SettingsController::AppLocale::TraditionalChinese));
    QTRY_COMPARE(fixture.window->windowTitle(), QStringLiteral("Orbit桌面版"));
    QTRY_COMPARE(fixture.screen<MainView>()->rail()->destination(MainView::plan)->toolTip(), QStringLiteral("計劃"));
    // The language is stored as a number, with 3 for Traditional Chinese; a missing entry would
    // read as 0.
    QCOMPARE(SharedPrefs::instance().getInt(QStringLiteral("localeId")).value_or(0), 3);

    // Following the system reads the desktop's preference.
    SystemColorScheme::instance().overrideForTest(true);
    // The override is already set to dark at this point, so the test does not depend on the
    // desktop it runs on.
    SettingsController::getInstance().setThemeMode(SettingsController::ThemeMode::System);
    QTRY_VERIFY(Theme::current().isDark());
    SystemColorScheme::instance().overrideForTest(false);
    SettingsController::getInstance().setThemeMode(SettingsController::ThemeMode::Light);
    QTRY_VERIFY(!Theme::current().isDark());
    SettingsController::getInstance().setLocale(SettingsController::qLocale(SettingsController::AppLocale::English));
    QTRY_COMPARE(fixture.window->windowTitle(), QStringLiteral("Orbit On Desktop"));
}

// Runs the keyboard and name check on three pages, one after another. Selecting the calendar,
// which is already shown, builds it anew too, so the same wait works for every round.
void TestShell::mainViewIsKeyboardReachable() {
    AppFixture fixture(true);
    for (int index : {int(MainView::calendar), int(MainView::mine), int(MainView::about)}) {
        const QPointer<QWidget> previous = fixture.screen<MainView>()->currentTab();
        fixture.screen<MainView>()->select(index);
        QTRY_VERIFY(!previous); // only the new page's controls count
        // The about page has one button that is hidden on purpose. It is passed to the check
        // separately, as a known exception on that page alone.
        QList<QWidget*> hidden;
        if (auto* about = qobject_cast<TabAboutView*>(fixture.screen<MainView>()->currentTab()))
            hidden << about->hiddenAboutButton();
        const QString problems = checkKeyboardAndNames(fixture.screen<MainView>(), hidden);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
}

void TestShell::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    // Makes one set of pictures per destination, named main_0 and upwards. The callback selects
    // the page on the current main view, so it still works after a variant has rebuilt the window.
    for (int index = 0; index < MainView::destinationCount; ++index) {
        screenshotAllVariants(fixture, QStringLiteral("main_%1").arg(index),
                              [&] { fixture.screen<MainView>()->select(index); });
    }
}

// Needs the .moc include that follows, as TestShell is declared in this source file and not in a
// header.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
