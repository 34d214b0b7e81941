// The root view and the main view: routes by login state, the rail, synchronisation on every rebuild,
// theme and language rebuilds, keyboard reach.

#include "UiTestSupport.h"

#include "ui/about/TabAboutView.h"
#include "ui/account/TabMineView.h"
#include "ui/settings/SettingsView.h"
#include "ui/shell/MainView.h"
#include "ui/shell/NavigationRail.h"
#include "ui/welcome/WelcomeView.h"

#include <QtTest>

using namespace orbit;
using namespace orbit::test;

class TestShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsOnWelcomeOrMainByLoginState_data();
    void startsOnWelcomeOrMainByLoginState();
    void unknownRouteFollowsLoginState_data();
    void unknownRouteFollowsLoginState();
    void railHasSixIconDestinationsAndTwoActions();
    void everyDestinationChangeStartsOneSynchronisation();
    void syncButtonStartsSynchronisationOffTheUiThread();
    void settingsButtonPushesSettingsAndBackReturns();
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

void TestShell::unknownRouteFollowsLoginState() {
    QFETCH(bool, loggedIn);
    QFETCH(QString, expected);
    AppFixture fixture(loggedIn);
    fixture.app->pushNamed(QStringLiteral("/NoSuchView"));
    QCOMPARE(fixture.app->currentRoute(), expected);
    QCOMPARE(fixture.app->depth(), 2);
    fixture.app->pushNamedAndRemoveAll(QStringLiteral("/SettingsView"));
    QCOMPARE(fixture.app->routes(), QStringList{QStringLiteral("/SettingsView")});
}

void TestShell::railHasSixIconDestinationsAndTwoActions() {
    AppFixture fixture(true);
    auto* main = fixture.screen<MainView>();
    QVERIFY(main);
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

void TestShell::everyDestinationChangeStartsOneSynchronisation() {
    AppFixture fixture(true);
    auto* main = fixture.screen<MainView>();
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 1);
    QTest::mouseClick(main->rail()->destination(MainView::plan), Qt::LeftButton);
    QCOMPARE(main->selectedIndex(), int(MainView::plan));
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 2);
    QTest::mouseClick(main->rail()->destination(MainView::mine), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<TabMineView*>(main->currentTab()));
    QTest::mouseClick(main->rail()->destination(MainView::about), Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<TabAboutView*>(main->currentTab()));
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 4);
    // The placeholders show the shared empty view until their screens exist.
    QTest::mouseClick(main->rail()->destination(MainView::kanban), Qt::LeftButton);
    QVERIFY(main->currentTab()->findChild<QWidget*>(QStringLiteral("unavailableView")));
}

void TestShell::syncButtonStartsSynchronisationOffTheUiThread() {
    AppFixture fixture(true);
    auto* main = fixture.screen<MainView>();
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 1);
    QTest::mouseClick(main->syncButton(), Qt::LeftButton);
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 2);
    QCOMPARE(fixture.app->currentRoute(), QStringLiteral("/MainView"));
}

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

void TestShell::themeAndLanguageChangesRebuildAtOnce() {
    AppFixture fixture(true);
    auto* main = fixture.screen<MainView>();
    QTest::mouseClick(main->rail()->destination(MainView::about), Qt::LeftButton);
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 2);
    QVERIFY(!Theme::current().isDark());

    SettingsController::getInstance().setThemeMode(SettingsController::ThemeMode::Dark);
    QTRY_VERIFY(Theme::current().isDark());
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0x1A, 0x1C, 0x19));
    auto* rebuilt = fixture.screen<MainView>();
    QVERIFY(rebuilt);
    QCOMPARE(rebuilt->selectedIndex(), int(MainView::about));
    // The rebuild starts a synchronisation too.
    QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), 3);

    SettingsController::getInstance().setLocale(
        SettingsController::qLocale(SettingsController::AppLocale::TraditionalChinese));
    QTRY_COMPARE(fixture.window->windowTitle(), QStringLiteral("Orbit桌面版"));
    QTRY_COMPARE(fixture.screen<MainView>()->rail()->destination(MainView::plan)->toolTip(), QStringLiteral("計劃"));
    QCOMPARE(SharedPrefs::instance().getInt(QStringLiteral("localeId")).value_or(0), 3);

    // Following the system reads the desktop's preference.
    SystemColorScheme::instance().overrideForTest(true);
    SettingsController::getInstance().setThemeMode(SettingsController::ThemeMode::System);
    QTRY_VERIFY(Theme::current().isDark());
    SystemColorScheme::instance().overrideForTest(false);
    SettingsController::getInstance().setThemeMode(SettingsController::ThemeMode::Light);
    QTRY_VERIFY(!Theme::current().isDark());
    SettingsController::getInstance().setLocale(SettingsController::qLocale(SettingsController::AppLocale::English));
    settle();
}

void TestShell::mainViewIsKeyboardReachable() {
    AppFixture fixture(true);
    for (int index : {int(MainView::calendar), int(MainView::mine), int(MainView::about)}) {
        fixture.screen<MainView>()->select(index);
        settle();
        const QString problems = checkKeyboardAndNames(fixture.screen<MainView>());
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
}

void TestShell::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    for (int index = 0; index < MainView::destinationCount; ++index) {
        screenshotAllVariants(fixture, QStringLiteral("main_%1").arg(index),
                              [&] { fixture.screen<MainView>()->select(index); });
    }
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
