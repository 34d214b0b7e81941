// The settings screen: theme and language, full re-synchronisation with progress, the version check,
// data maintenance and account deletion.

#include "UiTestSupport.h"

#include "core/base/Version.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/PlanTaskDao.h"
#include "core/sync/AccountService.h"
#include "ui/common/AlertDialog.h"
#include "ui/common/BusyMask.h"
#include "ui/common/SnackBar.h"
#include "ui/common/TextField.h"
#include "ui/settings/SettingsView.h"
#include "ui/shell/MainView.h"
#include "ui/welcome/WelcomeView.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {
// Pushes the settings route on top of the main view and hands back the screen now shown. The
// pointer holds only until the next theme or language change: that rebuilds the screen, so a test
// must fetch it again with fixture.screen before going on.
SettingsView* openSettings(AppFixture& fixture) {
    fixture.app->pushNamed(QStringLiteral("/SettingsView"));
    return fixture.screen<SettingsView>();
}
} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. Every test builds its own AppFixture, so the gateway counts and the route stack belong
// to that test, while SharedPrefs, AccountService and SettingsController are reached as
// singletons.
class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void themeAndLanguageDropDowns();
    void fullSyncResetsWatermarkAndShowsProgress_data();
    void fullSyncResetsWatermarkAndShowsProgress();
    void checkNewVersion_data();
    void checkNewVersion();
    void maintenanceWritesNineLogLines();
    void maintenanceReportsAFailedStep();
    void askingWhileARunIsGoingSaysSo();
    void deleteAccountNeedsPrimaryAccount();
    void deleteAccountReturnsToWelcomeWhateverTheServerSays_data();
    void deleteAccountReturnsToWelcomeWhateverTheServerSays();
    void keyboardReachAndNames();
    void screenshots();
};

// Drives both boxes the way a user would and checks three effects of each theme choice: the stored
// id, the active theme or rebuilt screen, and what the new screen shows. The old pointer is
// compared with the current screen to notice the rebuild.
void TestSettings::themeAndLanguageDropDowns() {
    AppFixture fixture(true);
    SettingsView* settings = openSettings(fixture);
    QCOMPARE(settings->themeBox()->currentText(), QStringLiteral("Light theme"));
    QCOMPARE(settings->languageBox()->currentText(), QStringLiteral("English"));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user. The
    // signal is therefore emitted by hand right after it; without that line the box would change
    // and the view would hear nothing.
    settings->themeBox()->setCurrentIndex(2);
    Q_EMIT settings->themeBox()->activated(2);
    QTRY_VERIFY(Theme::current().isDark());
    // A missing preference becomes 0 through value_or, which matches none of the ids expected
    // here, so an unsaved choice fails the comparison.
    QCOMPARE(SharedPrefs::instance().getInt(QStringLiteral("themeModeId")).value_or(0), 2);
    // The screen was rebuilt and shows the stored choice; the stack is intact.
    settings = fixture.screen<SettingsView>();
    QCOMPARE(settings->themeBox()->currentIndex(), 2);
    QCOMPARE(fixture.app->routes(), (QStringList{"/MainView", "/SettingsView"}));
    // The row and the stored id are different numbers: row 2 is saved as 2, but row 0 is saved as
    // 3. Code that wrote the index straight to the preference would pass the first check and fail
    // this one.
    settings->themeBox()->setCurrentIndex(0);
    Q_EMIT settings->themeBox()->activated(0);
    QCOMPARE(SharedPrefs::instance().getInt(QStringLiteral("themeModeId")).value_or(0), 3);
    QTRY_VERIFY(fixture.screen<SettingsView>() != settings);

    settings = fixture.screen<SettingsView>();
    // The row is looked up by its text, so the test does not depend on the order of the languages.
    // The entry is spelled in its own script even while the screen is in English.
    const int hant = settings->languageBox()->findText(QStringLiteral("繁體中文"));
    settings->languageBox()->setCurrentIndex(hant);
    Q_EMIT settings->languageBox()->activated(hant);
    QTRY_VERIFY(fixture.screen<SettingsView>() != settings);
    QCOMPARE(fixture.screen<SettingsView>()->findChild<QLabel*>(QStringLiteral("settingsTitle"))->text(),
             QStringLiteral("設置"));
    QCOMPARE(fixture.screen<SettingsView>()->languageBox()->currentText(), QStringLiteral("繁體中文"));
    settings = fixture.screen<SettingsView>();
    // Theme and language live in a singleton that outlasts the fixture, so later tests would start
    // in Traditional Chinese without this. The wait lets the rebuild happen while the fixture
    // still exists.
    SettingsController::getInstance().setThemeMode(SettingsController::ThemeMode::Light);
    SettingsController::getInstance().setLocale(SettingsController::qLocale(SettingsController::AppLocale::English));
    QTRY_VERIFY(fixture.screen<SettingsView>() != settings);
}

void TestSettings::fullSyncResetsWatermarkAndShowsProgress_data() {
    // Only the result code differs between the rows. The expected message is taken from
    // HttpDefs::errorString for that code, and everything else must come out the same for success
    // and failure.
    QTest::addColumn<int>("result");
    QTest::newRow("success") << 0;
    QTest::newRow("communication failure") << -9;
}

// Follows one full synchronisation from the click to its message. The watermark is seen first as
// stored, then as 0, and the progress bar goes from hidden to shown and back.
void TestSettings::fullSyncResetsWatermarkAndShowsProgress() {
    QFETCH(int, result);
    AppFixture fixture(true);
    // Must be stored before the screen opens, because the field is expected to show it at once. A
    // value other than 0 is needed for the later reset to be visible.
    SharedPrefs::instance().setInt(QStringLiteral("syncPoint"), 123456);
    SettingsView* settings = openSettings(fixture);
    QCOMPARE(settings->watermarkField()->text(), QStringLiteral("123456"));
    QVERIFY(!settings->progressBar()->isVisible());
    fixture.gateway->setSyncResult(result);
    // Two values are reported while pulling and one while pushing. The last of them, 0.75, is what
    // the bar is left with.
    fixture.gateway->setSyncProgress({0.25, 0.5}, {0.75});
    // The main view behind this screen starts runs of its own, so the click is measured as a
    // difference, not as an absolute count.
    const int before = fixture.gateway->count(QStringLiteral("syncData"));
    settings->fullSyncButton()->click();
    // Checked without waiting: the mask has to be up by the time click() returns, or the user
    // could press something else before the run starts.
    QVERIFY(BusyMask::current());
    QTRY_VERIFY(SnackBar::current());
    QCOMPARE(SnackBar::current()->text(), HttpDefs::errorString(result));
    QCOMPARE(fixture.gateway->count(QStringLiteral("syncData")), before + 1);
    QCOMPARE(BusyMask::current(), nullptr);
    // Holds for the failing row too: a run that ends with -9 leaves the watermark at 0 and does
    // not bring 123456 back.
    QCOMPARE(settings->watermarkField()->text(), QStringLiteral("0"));
    // Pull progress showed; the push value shows at this redraw: 0.75 keeps the bar up.
    QVERIFY(settings->progressBar()->isVisible());
    // The bar counts in thousandths, so 0.75 becomes 750.
    QCOMPARE(settings->progressBar()->value(), 750);
    // Reaching 1.0 is what hides the bar; no separate call ends the progress display.
    settings->setProgress(1.0);
    QVERIFY(!settings->progressBar()->isVisible());
}

void TestSettings::checkNewVersion_data() {
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("message");
    // The rows are built around the program's own build number, so they stay right when it is
    // raised. With a build number of 57, "newer" offers 58 and "same" offers 57.
    const qint64 own = QString::fromLatin1(version::kBuildNumber).toLongLong();
    QTest::newRow("newer") << true << QString::number(own + 1) << "There is a new version available.";
    QTest::newRow("same") << true << QString::number(own) << "The current version is already the latest.";
    // The column holds JSON text, hence the inner quotes: they make the answer a JSON string. An
    // answer that is no number counts as not newer and still opens the dialog.
    QTest::newRow("not a number") << true << "\"abc\""
                                  << "The current version is already the latest.";
    QTest::newRow("request failed") << false << ""
                                    << "";
}

// Every answered request ends in a dialog with a verdict, while a failed one ends in a snack bar
// and no dialog. The two outcomes are checked on separate paths, and the failing row returns
// early.
void TestSettings::checkNewVersion() {
    QFETCH(bool, ok);
    QFETCH(QString, latest);
    QFETCH(QString, message);
    AppFixture fixture(true);
    SettingsView* settings = openSettings(fixture);
    // The field joins version and build number with a plus sign, as in 1.2.3+57.
    QCOMPARE(settings->versionField()->text(),
             QString::fromLatin1(version::kVersion) + QLatin1Char('+') + QString::fromLatin1(version::kBuildNumber));
    // The conditional evaluates only the chosen side, so the text is parsed just for rows with an
    // answer. The script has to be in place before the click that sends the request.
    fixture.gateway->script(QStringLiteral("getLatestVersion"),
                            ok ? FakeServerGateway::ok(nlohmann::ordered_json::parse(latest.toStdString()))
                               : FakeServerGateway::refused(-9));
    settings->checkVersionButton()->click();
    if (!ok) {
        QTRY_VERIFY(SnackBar::current());
        QCOMPARE(SnackBar::current()->text(), QStringLiteral("Please try later."));
        QCOMPARE(OverlayDialog::topmost(), nullptr);
        return;
    }
    // qobject_cast yields null both when no dialog is open and when the topmost one is of another
    // type, so the wait ends only on an alert.
    QTRY_VERIFY(qobject_cast<AlertDialog*>(OverlayDialog::topmost()));
    auto* alert = qobject_cast<AlertDialog*>(OverlayDialog::topmost());
    // Compares just the beginning, which leaves room for further text after the verdict.
    QVERIFY(alert->messageLabel()->text().startsWith(message));
    QCOMPARE(alert->findChild<QLabel*>(QStringLiteral("alertTitle"))->text(), QStringLiteral("Check new version"));
    // Without buttons, a click outside closes it.
    QPointer<AlertDialog> guard(alert);
    // The point is in the alert's own coordinates and lies near its corner: the widget reaches
    // beyond the visible panel and takes the outside click itself. The guard turns null only when
    // the alert is destroyed, so merely hiding it would not be enough.
    QTest::mouseClick(alert, Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(!guard);
}

// Checks the maintenance run through its log: nine steps, one line each, in a fixed order. The
// orphans planted beforehand prove that a step really deletes and that its line reports how many
// rows went.
void TestSettings::maintenanceWritesNineLogLines() {
    AppFixture fixture(true);
    // Two tasks whose plan does not exist: the task purge finds them.
    for (qint64 id : {501, 502}) {
        PlanTask orphan = PlanTask::make({.dateTime = 1000, .id = id, .planId = 999999});
        AppDatabase::instance().planTaskDao().insertOne(orphan);
    }
    SettingsView* settings = openSettings(fixture);
    settings->maintenanceButton()->click();
    QVERIFY(BusyMask::current());
    QTRY_VERIFY(SnackBar::current());
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("The data maintenance is done."));
    QCOMPARE(BusyMask::current(), nullptr);
    const QStringList expected{
        "planDao.purgeChildless()",         "planTaskDao.purgeOrphans()",    "kbListDao.purgeOrphans()",
        "kbCardDao.purgeOrphans()",         "kbChecklistDao.purgeOrphans()", "kbChecklistDao.purgeChildless()",
        "bChecklistItemDao.purgeOrphans()", "kbCommentDao.purgeOrphans()",   "kbLabelDao.purgeOrphans()"};
    // Keeps the lines of this one method, so whatever else the program logs does not shift the
    // positions compared below.
    const QStringList lines = fixture.home.logText().split(QLatin1Char('\n')).filter(QStringLiteral("_maintainData()"));
    QCOMPARE(lines.size(), expected.size());
    // Comparing by position also fixes the order of the steps. The check stops at the # sign,
    // since the number after it depends on the data.
    for (int i = 0; i < expected.size(); ++i) {
        QVERIFY2(lines[i].contains(QStringLiteral(" (I) _SettingsViewState : _maintainData() - ") + expected[i] +
                                   QStringLiteral(" #")),
                 qPrintable(lines[i]));
    }
    // Position 1 is the task purge, and the 2 stands for the tasks 501 and 502.
    QVERIFY2(lines[1].endsWith(QStringLiteral("planTaskDao.purgeOrphans() #2")), qPrintable(lines[1]));
    QVERIFY(!AppDatabase::instance().planTaskDao().getOne(501).has_value());
}

// One step is made to fail and the run must carry on: the user gets a single failure message,
// while the log shows which step it was and that the next one still ran.
void TestSettings::maintenanceReportsAFailedStep() {
    AppFixture fixture(true);
    // The comment purge cannot run without its table; the purges around it still do.
    AppDatabase::instance().connection().exec("DROP TABLE KbComments");
    // Opened only after the table is gone, so the whole run works on the damaged database.
    SettingsView* settings = openSettings(fixture);
    settings->maintenanceButton()->click();
    QTRY_VERIFY(SnackBar::current());
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("The data maintenance failed. Please try later."));
    QCOMPARE(BusyMask::current(), nullptr);
    const QStringList lines = fixture.home.logText().split(QLatin1Char('\n')).filter(QStringLiteral("_maintainData()"));
    // Still nine, because a failed step writes an error line in place of its count. Positions
    // therefore stay the same: 7 is the comment purge, 8 the label purge after it.
    QCOMPARE(lines.size(), 9);
    QVERIFY2(
        lines[7].contains(QStringLiteral(" (E) _SettingsViewState : _maintainData() - kbCommentDao.purgeOrphans() # "
                                         "error = ")),
        qPrintable(lines[7]));
    // The last step ran to its end and found nothing to delete, hence the 0.
    QVERIFY2(lines[8].endsWith(QStringLiteral("kbLabelDao.purgeOrphans() #0")), qPrintable(lines[8]));
}

// Holds one synchronisation at the gateway and asks for more in two ways. A second ordinary run is
// turned down, whereas a full one is queued and starts once the held run is released.
void TestSettings::askingWhileARunIsGoingSaysSo() {
    AppFixture fixture(true);
    AccountService& service = AccountService::instance();
    // The run the main view started on opening is over; the next one is held on its way.
    QTRY_VERIFY(!service.isSyncing());
    fixture.gateway->hold(QStringLiteral("syncData"));
    IconButton* railButton = fixture.screen<MainView>()->syncButton();
    railButton->click();
    // Waits until the request has really arrived at the gateway; from here on the run is known to
    // be stuck there until release().
    QTRY_COMPARE(fixture.gateway->waiting(QStringLiteral("syncData")), 1);
    QTRY_VERIFY(railButton->isDown());
    // The held call is already in this number. That is why the end of the test expects just one
    // more, for the queued full run.
    const int runs = fixture.gateway->count(QStringLiteral("syncData"));

    // The rail's button again: no second run, and the user is told why.
    railButton->click();
    QTRY_VERIFY(SnackBar::current());
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("Data synchronization is in progress."));
    QVERIFY(railButton->isDown());

    // "All data from scratch" waits for the run, says so meanwhile, and then runs once.
    SharedPrefs::instance().setInt(QStringLiteral("syncPoint"), 31);
    SettingsView* settings = openSettings(fixture);
    settings->fullSyncButton()->click();
    // The click alone queues the run, with no wait needed. Until it starts, the button is disabled
    // and the mask is up, so it cannot be asked for twice.
    QVERIFY(service.isFromScratchQueued());
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("Data synchronization is in progress."));
    QVERIFY(BusyMask::current());
    QCOMPARE(BusyMask::current()->message(), QStringLiteral("Data synchronization is in progress."));
    QVERIFY(!settings->fullSyncButton()->isEnabled());
    // The reset from 31 happens when the run is queued, not when it starts.
    QCOMPARE(settings->watermarkField()->text(), QStringLiteral("0"));
    QCOMPARE(fixture.gateway->count(QStringLiteral("syncData")), runs);
    // A short request does not wait behind the run.
    fixture.gateway->script(QStringLiteral("getLatestVersion"), FakeServerGateway::ok(0));
    settings->checkVersionButton()->click();
    QTRY_VERIFY(qobject_cast<AlertDialog*>(OverlayDialog::topmost()));
    // The version answer has come back while the synchronisation is still held, so the two do not
    // share one queue.
    QCOMPARE(fixture.gateway->waiting(QStringLiteral("syncData")), 1);
    OverlayDialog::topmost()->close();

    fixture.gateway->release(QStringLiteral("syncData"));
    // The text is part of the condition because the "in progress" message may still be on show;
    // waiting for just any snack bar could end too early.
    QTRY_VERIFY(SnackBar::current() && SnackBar::current()->text() == HttpDefs::errorString(0));
    QCOMPARE(fixture.gateway->count(QStringLiteral("syncData")), runs + 1);
    QCOMPARE(BusyMask::current(), nullptr);
    QVERIFY(!service.isFromScratchQueued());
    QVERIFY(settings->fullSyncButton()->isEnabled());
    // Waits for the service to come to rest, so the run is over before the fixture goes away.
    QTRY_VERIFY(!service.isSyncing());
}

// An account bound to another primary account may not be deleted. The refusal is decided on the
// client, after the confirmation and before any request goes out.
void TestSettings::deleteAccountNeedsPrimaryAccount() {
    AppFixture fixture(true);
    // The two ids must differ: that is what makes this account a secondary one.
    logIn(QStringLiteral("secondary@x.io"), QStringLiteral("primary@x.io"));
    SettingsView* settings = openSettings(fixture);
    settings->deleteAccountButton()->click();
    QTRY_VERIFY(qobject_cast<AlertDialog*>(OverlayDialog::topmost()));
    auto* alert = qobject_cast<AlertDialog*>(OverlayDialog::topmost());
    QStringList texts;
    // Gathers the text of every label, so the warnings are found wherever the dialog places them.
    for (QLabel* label : alert->findChildren<QLabel*>())
        texts << label->text();
    QVERIFY(texts.contains(QStringLiteral("Your account will be purged permanently.")));
    QVERIFY(texts.contains(QStringLiteral("Your application data will be deleted as well.")));
    QVERIFY(texts.contains(QStringLiteral("All of them can not be restored.")));
    alert->findChild<QPushButton*>(QStringLiteral("deleteConfirm"))->click();
    QTRY_VERIFY(SnackBar::current());
    QCOMPARE(SnackBar::current()->text(),
             QStringLiteral("You need to unbind this account from your primary account first."));
    QCOMPARE(fixture.gateway->count(QStringLiteral("unregister")), 0);
    // The refusal leaves the dialog open; it takes the cancel button to close it, and the settings
    // screen stays underneath.
    QCOMPARE(OverlayDialog::topmost(), alert);
    alert->findChild<QPushButton*>(QStringLiteral("deleteCancel"))->click();
    QTRY_COMPARE(OverlayDialog::topmost(), nullptr);
    QCOMPARE(fixture.app->currentRoute(), QStringLiteral("/SettingsView"));
}

// Both rows share all expectations: local data goes and the welcome screen comes, whether the
// server accepts or answers with code 4.
void TestSettings::deleteAccountReturnsToWelcomeWhateverTheServerSays_data() {
    QTest::addColumn<bool>("accepted");
    QTest::newRow("server accepts") << true;
    QTest::newRow("server refuses") << false;
}

void TestSettings::deleteAccountReturnsToWelcomeWhateverTheServerSays() {
    QFETCH(bool, accepted);
    AppFixture fixture(true);
    // Gives the preferences values that differ from the cleared state, so the checks at the end
    // can tell a wipe from a value that was never set.
    SharedPrefs::instance().setTermsAgreed(true);
    SharedPrefs::instance().setInt(QStringLiteral("syncPoint"), 99);
    fixture.gateway->script(QStringLiteral("unregister"),
                            accepted ? FakeServerGateway::ok(nullptr) : FakeServerGateway::refused(4));
    SettingsView* settings = openSettings(fixture);
    settings->deleteAccountButton()->click();
    QTRY_VERIFY(OverlayDialog::topmost());
    OverlayDialog::topmost()->findChild<QPushButton*>(QStringLiteral("deleteConfirm"))->click();
    // The list must hold the welcome route alone: with the old screens still beneath it, the user
    // could go back into a deleted account.
    QTRY_COMPARE(fixture.app->routes(), QStringList{"/WelcomeView"});
    // The recorded call carries the account and its token, so both were read before the
    // preferences were cleared. The list has one entry, so a refusal is not followed by a second
    // try.
    QCOMPARE(fixture.gateway->calls().filter(QStringLiteral("unregister")),
             QStringList{QStringLiteral("unregister u1@example.com,token-1")});
    QTRY_COMPARE(OverlayDialog::topmost(), nullptr);
    const SharedPrefs& prefs = SharedPrefs::instance();
    QVERIFY(!prefs.isTermsAgreed());
    QCOMPARE(prefs.getSyncPoint(), 0);
    QVERIFY(prefs.getUid().isEmpty());
    QVERIFY(prefs.getPrimaryUid().isEmpty());
    QVERIFY(prefs.getUserName().isEmpty());
    QVERIFY(prefs.getLoginToken().isEmpty());
    QVERIFY(!fixture.screen<WelcomeView>()->agreement()->isChecked());
    // The outcome is logged, but the login token must not appear anywhere in the log.
    QVERIFY(fixture.home.logText().contains(QStringLiteral("_SettingsViewState : _unregisterAccount() => (")));
    QVERIFY(!fixture.home.logText().contains(QStringLiteral("token-1")));
}

void TestSettings::keyboardReachAndNames() {
    AppFixture fixture(true);
    // The helper returns a description of what it found; an empty text means success, and any
    // other text becomes the failure message.
    const QString problems = checkKeyboardAndNames(openSettings(fixture));
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestSettings::screenshots() {
    // True for an unset variable and for an empty one, so the pictures are made only on request.
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(true);
    openSettings(fixture);
    // The progress is set inside the callback on a freshly fetched screen, because a theme or
    // language change replaces the view and a new one starts with the bar hidden.
    screenshotAllVariants(fixture, QStringLiteral("settings"),
                          [&] { fixture.screen<SettingsView>()->setProgress(0.4); });
    screenshotAllVariants(fixture, QStringLiteral("settings_delete_alert"),
                          [&] { fixture.screen<SettingsView>()->deleteAccountButton()->click(); });
    // Set as the default answer, so it serves however many version checks the callback triggers.
    fixture.gateway->setDefault(QStringLiteral("getLatestVersion"), FakeServerGateway::ok(999));
    screenshotAllVariants(fixture, QStringLiteral("settings_version_alert"), [&] {
        fixture.screen<SettingsView>()->checkVersionButton()->click();
        // On failure this macro returns from the lambda only: the test is marked as failed, but
        // screenshots() itself goes on.
        QTRY_VERIFY(qobject_cast<AlertDialog*>(OverlayDialog::topmost()));
    });
}

// Supplies main() and runs the slots. The .moc file has to be included below because the Q_OBJECT
// class is defined in this .cpp file.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
