// The "Mine" destination: ids with copy buttons, the password row, refreshing the account, logging out.

#include "UiTestSupport.h"
#include "core/sync/AccountService.h"

#include "ui/account/TabMineView.h"
#include "ui/common/BusyMask.h"
#include "ui/common/SnackBar.h"
#include "ui/common/TextField.h"
#include "ui/shell/MainView.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {
// Drives the account tab through its real widgets and compares the screen with what SharedPrefs
// and the fake gateway recorded. Each test builds an AppFixture, opens the tab through MainView's
// selection, and only then types or clicks. Login state has to be set before the tab is opened,
// and a server answer has to be scripted before the click that asks for it. Answers, snack bars
// and delayed validation arrive through the event loop, so those checks retry with the QTRY_
// macros, while a plain QCOMPARE after a click states that the effect is immediate.
TabMineView* openMine(AppFixture& fixture) {
    fixture.screen<MainView>()->select(MainView::mine);
    return qobject_cast<TabMineView*>(fixture.screen<MainView>()->currentTab());
}

// The whole text is selected after the focus is set, so the first accepted key replaces the
// placeholder. Without the selection the digits would be added to the text already there.
void typeOverPlaceholder(TabMineView* mine, const QString& digits) {
    QLineEdit* edit = mine->passwordField()->edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, digits);
}
} // namespace

// Qt Test calls the private slots in turn, and a slot with the suffix _data fills the table its
// namesake reads with QFETCH. A new test must be a private slot here, or it will not run.
class TestMine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsIdsAndCopiesThem();
    void logoutShownOnlyWhenLoggedIn_data();
    void logoutShownOnlyWhenLoggedIn();
    void passwordButtonsAppearWithTheSixthDigit();
    void passwordValidation_data();
    void passwordValidation();
    void newPasswordIsMasked();
    void abandonReturnsToPlaceholder();
    void changePassword_data();
    void changePassword();
    void refreshAccount_data();
    void refreshAccount();
    void logOutReturnsToWelcome();
    void keyboardReachAndNames();
};

void TestMine::showsIdsAndCopiesThem() {
    AppFixture fixture(true);
    // The two ids must differ: with equal ones, swapped fields or swapped copy buttons would go
    // unnoticed.
    logIn(QStringLiteral("second@x.io"), QStringLiteral("first@x.io"));
    TabMineView* mine = openMine(fixture);
    QCOMPARE(mine->uidField()->text(), QStringLiteral("second@x.io"));
    QCOMPARE(mine->primaryUidField()->text(), QStringLiteral("first@x.io"));
    QVERIFY(mine->uidField()->edit()->isReadOnly());
    mine->findChild<QPushButton*>(QStringLiteral("copyPrimaryUidButton"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("first@x.io"));
    QCOMPARE(SnackBar::current()->text(), QStringLiteral("Copied to clipboard"));
    mine->findChild<QPushButton*>(QStringLiteral("copyUidButton"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("second@x.io"));
}

void TestMine::logoutShownOnlyWhenLoggedIn_data() {
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("logged in") << true;
    QTest::newRow("logged out") << false;
}

void TestMine::logoutShownOnlyWhenLoggedIn() {
    QFETCH(bool, loggedIn);
    AppFixture fixture(true);
    // The token is emptied before the tab is opened, so the tab is built in the logged-out state.
    // Emptying the token alone is enough to count as logged out; the ids are left as they are.
    if (!loggedIn)
        SharedPrefs::instance().setLoginToken(QString());
    TabMineView* mine = openMine(fixture);
    // When logged out the accessor returns null, not a hidden button, so callers have to check the
    // pointer.
    QCOMPARE(mine->logoutButton() != nullptr, loggedIn);
    QVERIFY(mine->refreshButton()->isVisible());
    QCOMPARE(mine->refreshButton()->accessibleName(), QStringLiteral("Refresh account"));
}

void TestMine::passwordButtonsAppearWithTheSixthDigit() {
    AppFixture fixture(true);
    TabMineView* mine = openMine(fixture);
    QCOMPARE(mine->passwordField()->text(), TabMineView::placeholder());
    QVERIFY(!mine->confirmButton()->isVisible());
    // The x is dropped, which leaves 12345: five digits, one short, so the buttons stay hidden.
    typeOverPlaceholder(mine, QStringLiteral("12x345"));
    QCOMPARE(mine->passwordField()->text(), QStringLiteral("12345"));
    QVERIFY(!mine->confirmButton()->isVisible());
    // The 6 completes the password and the 7 is refused, so the field stops at 123456 and both
    // buttons appear.
    QTest::keyClicks(mine->passwordField()->edit(), QStringLiteral("67"));
    QCOMPARE(mine->passwordField()->text(), QStringLiteral("123456"));
    QVERIFY(mine->confirmButton()->isVisible());
    QVERIFY(mine->abandonButton()->isVisible());
}

void TestMine::passwordValidation_data() {
    QTest::addColumn<QString>("text");
    // An empty text in this column means the input is valid. The placeholder counts as valid
    // although it is not six digits.
    QTest::addColumn<QString>("error");
    QTest::newRow("empty") << ""
                           << "Required";
    QTest::newRow("placeholder") << "* * * * * *"
                                 << "";
    QTest::newRow("six digits") << "123456"
                                << "";
    QTest::newRow("five digits") << "12345"
                                 << "Input error";
}

void TestMine::passwordValidation() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    AppFixture fixture(true);
    TabMineView* mine = openMine(fixture);
    // The focus is parked on another widget first; otherwise the check below could not tell
    // whether validation moved it.
    mine->refreshButton()->setFocus();
    mine->passwordField()->setText(text);
    QCOMPARE(mine->validatePassword(), error.isEmpty());
    QCOMPARE(mine->passwordField()->error(), error);
    // A message is read out with the field, which takes the focus; a valid field leaves it alone.
    QCOMPARE(QApplication::focusWidget(),
             error.isEmpty() ? static_cast<QWidget*>(mine->refreshButton()) : mine->passwordField()->edit());
    // The description carries the message while there is one and falls back to the hint for a
    // valid field.
    QCOMPARE(mine->passwordField()->edit()->accessibleDescription(),
             error.isEmpty() ? QStringLiteral("Please enter 6 digits") : error);
}

void TestMine::newPasswordIsMasked() {
    AppFixture fixture(true);
    TabMineView* mine = openMine(fixture);
    typeOverPlaceholder(mine, QStringLiteral("654321"));
    QCOMPARE(mine->passwordField()->text(), QStringLiteral("654321"));
    QCOMPARE(mine->passwordField()->edit()->echoMode(), QLineEdit::Password);
    // text() returns the real digits while displayText() returns what is painted, so both are
    // checked: the value must survive and must not be readable.
    QVERIFY(!mine->passwordField()->edit()->displayText().contains(QStringLiteral("654321")));
}

void TestMine::abandonReturnsToPlaceholder() {
    AppFixture fixture(true);
    TabMineView* mine = openMine(fixture);
    typeOverPlaceholder(mine, QStringLiteral("123456"));
    // Six typed digits are valid and give no message, so one is set by hand for the later
    // validation to clear.
    mine->passwordField()->setError(QStringLiteral("Input error"));
    mine->abandonButton()->click();
    QCOMPARE(mine->passwordField()->text(), TabMineView::placeholder());
    QVERIFY(!mine->confirmButton()->isVisible());
    // One second later the form is validated again, which clears the message.
    QTRY_COMPARE_WITH_TIMEOUT(mine->passwordField()->error(), QString(), 2000);
}

void TestMine::changePassword_data() {
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("snack");
    QTest::newRow("set") << "ok"
                         << "New password is set successfully";
    QTest::newRow("answer unusable") << "bad"
                                     << "New password is not set successfully. Please try later.";
    // An empty snack text stands for the server's own error: the test then expects
    // HttpDefs::errorString(4).
    QTest::newRow("refused") << "refused"
                             << "";
}

void TestMine::changePassword() {
    QFETCH(QString, outcome);
    QFETCH(QString, snack);
    AppFixture fixture(true);
    TabMineView* mine = openMine(fixture);
    nlohmann::ordered_json bad;
    // The answer itself reports success, but the token is a number where a text belongs, so it
    // cannot be used.
    bad["LoginToken"] = 5;
    fixture.gateway->script(QStringLiteral("changeUserInfo"),
                            outcome == QLatin1String("ok")    ? FakeServerGateway::ok(FakeServerGateway::account(
                                                                    "u1@example.com", "u1@example.com", "token-2"))
                            : outcome == QLatin1String("bad") ? FakeServerGateway::ok(bad)
                                                              : FakeServerGateway::refused(4));
    // The leading space is dropped and takes up none of the six places; the recorded call below
    // ends in 654321.
    typeOverPlaceholder(mine, QStringLiteral(" 654321"));
    mine->confirmButton()->click();
    // This is not retried, so the mask has to go up within the click, before the event loop runs
    // again.
    QVERIFY(BusyMask::current());
    QTRY_VERIFY(SnackBar::current());
    QCOMPARE(SnackBar::current()->text(), snack.isEmpty() ? HttpDefs::errorString(4) : snack);
    // The request carries the token from before the change, token-1. Comparing with a list of one
    // entry also proves that one click sends one request.
    QCOMPARE(fixture.gateway->calls().filter(QStringLiteral("changeUserInfo")),
             QStringList{QStringLiteral("changeUserInfo u1@example.com,token-1,tester,654321")});
    QCOMPARE(BusyMask::current(), nullptr);
    if (outcome == QLatin1String("ok")) {
        QCOMPARE(SharedPrefs::instance().getLoginToken(), QStringLiteral("token-2"));
        QTRY_COMPARE(mine->passwordField()->text(), TabMineView::placeholder());
    } else {
        // After a failure the typed digits stay in the field, so the user can confirm again
        // without retyping them.
        QCOMPARE(mine->passwordField()->text(), QStringLiteral("654321"));
    }
}

void TestMine::refreshAccount_data() {
    QTest::addColumn<QString>("outcome");
    QTest::newRow("stored and synchronised") << "ok";
    QTest::newRow("answer unusable") << "bad";
    QTest::newRow("refused") << "refused";
}

void TestMine::refreshAccount() {
    QFETCH(QString, outcome);
    AppFixture fixture(true);
    // A sync point other than 0 is needed to tell the outcomes apart: success resets it to 0, a
    // failure leaves 42.
    SharedPrefs::instance().setInt(QStringLiteral("syncPoint"), 42);
    TabMineView* mine = openMine(fixture);
    // The window's own runs end first: one, or two when its first paint came before the selection.
    QTRY_VERIFY(fixture.gateway->count(QStringLiteral("syncData")) >= 1 && !AccountService::instance().isSyncing());
    // The number of earlier runs varies, so only the difference from this count can be compared
    // later.
    const int syncs = fixture.gateway->count(QStringLiteral("syncData"));
    nlohmann::ordered_json bad;
    bad["Uid"] = true;
    fixture.gateway->script(QStringLiteral("getUserInfo"),
                            outcome == QLatin1String("ok")    ? FakeServerGateway::ok(FakeServerGateway::account(
                                                                    "u1@example.com", "p@x.io", "token-3"))
                            : outcome == QLatin1String("bad") ? FakeServerGateway::ok(bad)
                                                              : FakeServerGateway::refused(7));
    // Three digits are an unfinished entry. Refreshing throws them away within the click, before
    // the answer arrives.
    typeOverPlaceholder(mine, QStringLiteral("111"));
    // click() called from code does not move the focus, so the button is focused by hand, as it
    // would be for a keyboard user.
    mine->refreshButton()->setFocus();
    mine->refreshButton()->click();
    QCOMPARE(mine->passwordField()->text(), TabMineView::placeholder());
    QVERIFY(BusyMask::current());
    QTRY_COMPARE(BusyMask::current(), nullptr);
    // The keyboard user goes on from the button they pressed.
    QCOMPARE(QApplication::focusWidget(), mine->refreshButton());
    if (outcome == QLatin1String("ok")) {
        QCOMPARE(mine->primaryUidField()->text(), QStringLiteral("p@x.io"));
        QCOMPARE(SharedPrefs::instance().getSyncPoint(), 0);
        // A stored account is followed by exactly one more synchronisation, which starts over from
        // sync point 0.
        QTRY_COMPARE(fixture.gateway->count(QStringLiteral("syncData")), syncs + 1);
    } else {
        QTRY_VERIFY(SnackBar::current());
        QCOMPARE(SnackBar::current()->text(),
                 outcome == QLatin1String("bad") ? QStringLiteral("Please try later.") : HttpDefs::errorString(7));
        QCOMPARE(SharedPrefs::instance().getSyncPoint(), 42);
    }
}

void TestMine::logOutReturnsToWelcome() {
    AppFixture fixture(true);
    TabMineView* mine = openMine(fixture);
    // A page is pushed and popped first, so logging out is tried on a route stack that has been in
    // use. The list must still end as the welcome page alone.
    fixture.app->pushNamed(QStringLiteral("/SettingsView"));
    fixture.app->pop();
    mine->logoutButton()->click();
    // The token leaves the secret store behind a mask.
    QVERIFY(BusyMask::current());
    QTRY_COMPARE(fixture.app->routes(), QStringList{"/WelcomeView"});
    QCOMPARE(BusyMask::current(), nullptr);
    QVERIFY(SharedPrefs::instance().getLoginToken().isEmpty());
    QVERIFY(SharedPrefs::instance().getPrimaryUid().isEmpty());
}

void TestMine::keyboardReachAndNames() {
    AppFixture fixture(true);
    TabMineView* mine = openMine(fixture);
    // Six digits bring up the confirm and abandon buttons, so the check covers them as well.
    typeOverPlaceholder(mine, QStringLiteral("123456"));
    const QString problems = checkKeyboardAndNames(mine);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QTEST_MAIN(TestMine)
#include "tst_mine.moc"
