// The login dialog and form: validation, the three modes, the countdown, each flow's storing,
// synchronisation and messages, and the busy mask.

#include "UiTestSupport.h"

#include "core/db/AppDatabase.h"
#include "core/db/dao/PlanDao.h"
#include "core/sync/WorkerPools.h"
#include "ui/account/EmailLoginDialog.h"
#include "ui/account/EmailLoginForm.h"
#include "ui/common/AlertDialog.h"
#include "ui/common/BusyMask.h"
#include "ui/common/TextField.h"
#include "ui/shell/MainView.h"
#include "ui/welcome/WelcomeView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Opens the dialog the way a user does, through the mail button of the welcome screen. The terms
// are marked as agreed first, so the click does not depend on that setting. Replacing all routes
// gives a known start each time, which lets the screenshot code call this repeatedly in one
// fixture. The result is null if another kind of overlay is on top.
EmailLoginDialog* openDialog(AppFixture& fixture) {
    SharedPrefs::instance().setTermsAgreed(true);
    fixture.app->pushNamedAndRemoveAll(QStringLiteral("/WelcomeView"));
    fixture.screen<WelcomeView>()->mailButton()->click();
    QCoreApplication::processEvents();
    return qobject_cast<EmailLoginDialog*>(OverlayDialog::topmost());
}

// Sends key events instead of setting the text, so the field's own filter and length limit take
// part. Clearing first lets a test type into the same field twice; an empty text just leaves the
// field empty.
void type(TextField* field, const QString& text) {
    field->edit()->clear();
    QTest::keyClicks(field->edit(), text);
}

// Searches at any depth below the given widget, so a toast counts whichever child shows it.
QStringList toasts(QWidget* window) {
    QStringList texts;
    for (QLabel* toast : window->findChildren<QLabel*>(QStringLiteral("toast")))
        texts << toast->text();
    return texts;
}

} // namespace

// Every test builds its own AppFixture with a fake gateway. Answers are scripted before the form
// is submitted; the gateway then records each call as one line of text, the operation followed by
// its arguments, and the tests compare those lines.
class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void validationMessages_data();
    void validationMessages();
    void fieldsDropWhatTheyDoNotAccept();
    void modesAreExclusiveAndShowTheCodeRow();
    void requestCodeChecksOnlyEmailAndPassword_data();
    void requestCodeChecksOnlyEmailAndPassword();
    void countdownRunsFiveMinutes();
    void loginStoresSynchronisesAndOpensMainView();
    void failuresKeepTheDialogOpen_data();
    void failuresKeepTheDialogOpen();
    void signupAndResetSendTheCode_data();
    void signupAndResetSendTheCode();
    void closingRemovesTheMask();
    void enterSubmitsInEveryMode_data();
    void enterSubmitsInEveryMode();
    void invalidFieldTakesTheFocusAndCarriesTheMessage();
    void focusReturnsWhenTheMaskCloses();
    void anotherAccountsDataAreAskedAbout_data();
    void anotherAccountsDataAreAskedAbout();
    void rebuildDuringLoginStillReachesTheMainView_data();
    void rebuildDuringLoginStillReachesTheMainView();
    void keyboardReachAndNames();
    void screenshots();
};

// The three error columns hold the message expected under each field; an empty string means that
// the field must show none.
void TestLogin::validationMessages_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("emailError");
    QTest::addColumn<QString>("passwordError");
    QTest::addColumn<QString>("codeError");
    // The code is empty too but gets no message, because a plain login does not ask for it.
    QTest::newRow("all empty") << "login"
                               << ""
                               << ""
                               << ""
                               << "Required"
                               << "Required"
                               << "";
    QTest::newRow("bad address") << "login"
                                 << "me@host"
                                 << "123456"
                                 << ""
                                 << "Input error"
                                 << ""
                                 << "";
    // Dots and a hyphen before the @ are fine; only the password fails, with five digits instead
    // of six.
    QTest::newRow("short password") << "login"
                                    << "a.b-c@d.org"
                                    << "12345"
                                    << ""
                                    << ""
                                    << "Input error"
                                    << "";
    // The code needs four digits, so three are an input error, while an empty code is reported as
    // "Required" in the next row.
    QTest::newRow("reset, three-digit code") << "reset"
                                             << "me@x.io"
                                             << "123456"
                                             << "123"
                                             << ""
                                             << ""
                                             << "Input error";
    QTest::newRow("signup, empty code") << "signup"
                                        << "me@x.io"
                                        << "123456"
                                        << ""
                                        << ""
                                        << ""
                                        << "Required";
}

void TestLogin::validationMessages() {
    QFETCH(QString, mode);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(QString, code);
    QFETCH(QString, emailError);
    QFETCH(QString, passwordError);
    QFETCH(QString, codeError);
    AppFixture fixture(false);
    EmailLoginDialog* dialog = openDialog(fixture);
    EmailLoginForm* form = dialog->form();
    // For "login" both calls pass false. For "signup" the second call passes false as well and
    // must leave sign-up mode switched on.
    form->setSignupMode(mode == QLatin1String("signup"));
    form->setResetMode(mode == QLatin1String("reset"));
    type(form->emailField(), email);
    type(form->passwordField(), password);
    // The code is typed in login mode too, where its field is hidden and its content must not
    // matter.
    type(form->codeField(), code);
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    // Waiting for the workers gives a request sent by mistake time to reach the gateway's record
    // before it is searched.
    QVERIFY(WorkerPools::waitForIdle(10000));
    QCOMPARE(form->emailField()->error(), emailError);
    QCOMPARE(form->passwordField()->error(), passwordError);
    QCOMPARE(form->codeField()->error(), codeError);
    // Nothing was sent and the dialog stays.
    QCOMPARE(fixture.gateway->calls().filter(QRegularExpression("^(login|signup|resetPassword)")).size(), 0);
    QCOMPARE(OverlayDialog::topmost(), dialog);
}

void TestLogin::fieldsDropWhatTheyDoNotAccept() {
    AppFixture fixture(false);
    EmailLoginForm* form = openDialog(fixture)->form();
    form->setSignupMode(true);
    // The letter and the hyphen are dropped, leaving 1234567, and the limit of six then drops the
    // 7.
    QTest::keyClicks(form->passwordField()->edit(), QStringLiteral("12a3-4567"));
    QCOMPARE(form->passwordField()->text(), QStringLiteral("123456"));
    // Without the x this is 98765, of which the first four digits are kept.
    QTest::keyClicks(form->codeField()->edit(), QStringLiteral("9x8765"));
    QCOMPARE(form->codeField()->text(), QStringLiteral("9876"));
    // The address is cut at 128 characters.
    QTest::keyClicks(form->emailField()->edit(), QString(200, QLatin1Char('a')));
    QCOMPARE(form->emailField()->text().size(), 128);
}

void TestLogin::modesAreExclusiveAndShowTheCodeRow() {
    AppFixture fixture(false);
    EmailLoginForm* form = openDialog(fixture)->form();
    QVERIFY(!form->codeField()->isVisible());
    // Clicks near the left corner because a check box reacts only on its box and text; the middle
    // of a widened one may lie beyond them.
    QTest::mouseClick(form->signupCheck(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(form->isSignupMode());
    QVERIFY(form->codeField()->isVisible());
    // Choosing reset while sign-up is ticked must untick sign-up, not merely add a second mode.
    QTest::mouseClick(form->resetCheck(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(form->isResetMode());
    QVERIFY(!form->isSignupMode());
    QCOMPARE(form->passwordField()->label(), QStringLiteral("New password"));
    // Unticking the active mode goes back to the plain login, which hides the code and restores
    // the password's label.
    QTest::mouseClick(form->resetCheck(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!form->codeField()->isVisible());
    QCOMPARE(form->passwordField()->label(), QStringLiteral("Password"));
}

void TestLogin::requestCodeChecksOnlyEmailAndPassword_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("sent");
    QTest::newRow("empty password: nothing sent") << "" << false;
    QTest::newRow("valid: code requested") << "123456" << true;
}

// Runs in Chinese, so the error text is the translated one and the request has to carry the
// matching language tag.
void TestLogin::requestCodeChecksOnlyEmailAndPassword() {
    QFETCH(QString, password);
    QFETCH(bool, sent);
    AppFixture fixture(false, QStringLiteral("zh"));
    EmailLoginForm* form = openDialog(fixture)->form();
    form->setSignupMode(true);
    type(form->emailField(), QStringLiteral("me@x.io"));
    type(form->passwordField(), password);
    // The refusal is scripted for both rows, but only the valid one gets as far as asking.
    fixture.gateway->script(QStringLiteral("getAuthCode"), FakeServerGateway::refused(11));
    form->sendCodeButton()->click();
    QVERIFY(WorkerPools::waitForIdle(10000));
    QCOMPARE(form->codeField()->error(), QString()); // the empty code is not checked here
    if (!sent) {
        QCOMPARE(form->passwordField()->error(), QStringLiteral("必填项"));
        QCOMPARE(fixture.gateway->count(QStringLiteral("getAuthCode")), 0);
        // A failed check must not start the countdown, so the button stays usable.
        QVERIFY(form->sendCodeButton()->isEnabled());
        return;
    }
    // The retry allows for the request being recorded only after the click has returned.
    QTRY_COMPARE(fixture.gateway->calls().filter(QStringLiteral("getAuthCode")),
                 QStringList{QStringLiteral("getAuthCode me@x.io,zh-Hans-CN")});
    // The button is locked from the click on; this check does not wait for the server's answer.
    QVERIFY(!form->sendCodeButton()->isEnabled());
    // The refusal is reported as a toast, which may hang below the main window or below the
    // topmost overlay, so both places are searched.
    QTRY_VERIFY(toasts(fixture.window.get()).isEmpty() == false ||
                !OverlayDialog::topmost()->findChildren<QLabel*>(QStringLiteral("toast")).isEmpty());
}

// Steps the countdown by hand, so five minutes pass at once. Nothing after the click runs the
// event loop, so no timer can slip in extra steps.
void TestLogin::countdownRunsFiveMinutes() {
    AppFixture fixture(false);
    EmailLoginForm* form = openDialog(fixture)->form();
    form->setResetMode(true);
    type(form->emailField(), QStringLiteral("me@x.io"));
    type(form->passwordField(), QStringLiteral("123456"));
    // Kept from before the click, to compare with the caption that must return at the end.
    const QString defaultText = form->sendCodeButton()->text();
    form->sendCodeButton()->click();
    QCOMPARE(form->sendCodeButton()->text(), QStringLiteral("05:00"));
    QVERIFY(!form->sendCodeButton()->isEnabled());
    // Each mark gives the seconds passed since the click and the caption due then: after 299 of
    // the 300 seconds one is left, "00:01".
    const struct {
        int seconds;
        const char* text;
    } marks[] = {{1, "04:59"}, {60, "04:00"}, {299, "00:01"}};
    // The count runs on across the marks, so the three rounds make 1, 59 and 239 steps.
    int elapsed = 0;
    for (const auto& mark : marks) {
        while (elapsed < mark.seconds) {
            form->advanceCountdown();
            ++elapsed;
        }
        QCOMPARE(form->sendCodeButton()->text(), QString::fromLatin1(mark.text));
        QVERIFY(!form->sendCodeButton()->isEnabled());
    }
    // This is the 300th step; it ends the countdown, restores the caption and unlocks the button.
    form->advanceCountdown();
    QCOMPARE(form->sendCodeButton()->text(), defaultText);
    QVERIFY(form->sendCodeButton()->isEnabled());
    QCOMPARE(form->remainingSeconds(), 0);
}

void TestLogin::loginStoresSynchronisesAndOpensMainView() {
    AppFixture fixture(false);
    // A leftover watermark, which the login has to put back to 0.
    SharedPrefs::instance().setInt(QStringLiteral("syncPoint"), 777);
    EmailLoginDialog* dialog = openDialog(fixture);
    // The pointer turns null when the dialog is destroyed, so the test can wait for its end
    // without touching freed memory.
    QPointer<EmailLoginDialog> guard(dialog);
    fixture.gateway->script(QStringLiteral("login"),
                            FakeServerGateway::ok(FakeServerGateway::account("me@x.io", "me@x.io", "tok-9")));
    type(dialog->form()->emailField(), QStringLiteral("me@x.io"));
    type(dialog->form()->passwordField(), QStringLiteral("654321"));
    QTest::mouseClick(dialog->submitButton(), Qt::LeftButton);
    // The mask tells the user what is happening.
    QVERIFY(BusyMask::current());
    QCOMPARE(BusyMask::current()->message(), QStringLiteral("Synchronizing data with server..."));
    QTRY_VERIFY(!guard);
    // The login must be the first call of all; synchronisation may follow only after it.
    QCOMPARE(fixture.gateway->calls().first(), QStringLiteral("login me@x.io,654321"));
    QVERIFY(fixture.gateway->count(QStringLiteral("syncData")) >= 1);
    QCOMPARE(SharedPrefs::instance().getUid(), QStringLiteral("me@x.io"));
    QCOMPARE(SharedPrefs::instance().getLoginToken(), QStringLiteral("tok-9"));
    QCOMPARE(SharedPrefs::instance().getSyncPoint(), 0);
    // The main view is added above the welcome view, which stays in the list of routes.
    QCOMPARE(fixture.app->routes(), (QStringList{"/WelcomeView", "/MainView"}));
    QTRY_COMPARE(BusyMask::current(), nullptr);
}

// An empty toast column means that the text belonging to the result code is expected. The rows
// with code 0 are successful answers whose account cannot be used.
void TestLogin::failuresKeepTheDialogOpen_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("rc");
    QTest::addColumn<bool>("badAccount");
    QTest::addColumn<QString>("toast");
    QTest::newRow("login refused") << "login" << 1 << false << ""; // the text of the result code
    QTest::newRow("login answer unusable") << "login" << 0 << true << "Login is not successful. Please try later.";
    QTest::newRow("reset answer unusable") << "reset" << 0 << true << "Failed to reset password. Please try later.";
    QTest::newRow("signup unusable") << "signup" << 0 << true << "Login is not successful. Please try later.";
}

void TestLogin::failuresKeepTheDialogOpen() {
    QFETCH(QString, mode);
    QFETCH(int, rc);
    QFETCH(bool, badAccount);
    QFETCH(QString, toast);
    AppFixture fixture(false);
    EmailLoginDialog* dialog = openDialog(fixture);
    // The gateway knows the reset by another name than the form's mode, so the mode is translated
    // before scripting.
    const QString operation = mode == QLatin1String("reset")    ? QStringLiteral("resetPassword")
                              : mode == QLatin1String("signup") ? QStringLiteral("signup")
                                                                : QStringLiteral("login");
    nlohmann::ordered_json bad;
    bad["Uid"] = 42; // not a string: the account cannot be stored
    // The unusable account travels inside a successful answer, so the failure comes from storing
    // it and not from the result code.
    fixture.gateway->script(operation, badAccount ? FakeServerGateway::ok(bad) : FakeServerGateway::refused(rc));
    dialog->form()->setSignupMode(mode == QLatin1String("signup"));
    dialog->form()->setResetMode(mode == QLatin1String("reset"));
    type(dialog->form()->emailField(), QStringLiteral("me@x.io"));
    type(dialog->form()->passwordField(), QStringLiteral("123456"));
    // Needed for sign-up and reset, where an empty code would stop the form before anything is
    // sent; the login ignores it.
    type(dialog->form()->codeField(), QStringLiteral("1234"));
    dialog->submitButton()->click();
    // The toast is looked for inside the dialog, since the dialog stays open and the user is still
    // looking at it.
    QTRY_VERIFY(!dialog->findChildren<QLabel*>(QStringLiteral("toast")).isEmpty());
    QCOMPARE(dialog->findChildren<QLabel*>(QStringLiteral("toast")).first()->text(),
             toast.isEmpty() ? HttpDefs::errorString(rc) : toast);
    QCOMPARE(OverlayDialog::topmost(), dialog);
    QCOMPARE(BusyMask::current(), nullptr);
    // After a failure no synchronisation may have started and no token may be stored.
    QCOMPARE(fixture.gateway->count(QStringLiteral("syncData")), 0);
    QVERIFY(SharedPrefs::instance().getLoginToken().isEmpty());
    QCOMPARE(fixture.app->currentRoute(), QStringLiteral("/WelcomeView"));
}

void TestLogin::signupAndResetSendTheCode_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("expectedCall");
    QTest::newRow("sign-up") << "signup"
                             << "signup me@x.io,112233,4321";
    QTest::newRow("reset") << "reset"
                           << "resetPassword me@x.io,112233,4321";
}

void TestLogin::signupAndResetSendTheCode() {
    QFETCH(QString, mode);
    QFETCH(QString, expectedCall);
    AppFixture fixture(false);
    // Set so that the end of the test can tell whether the watermark was touched.
    SharedPrefs::instance().setInt(QStringLiteral("syncPoint"), 555);
    EmailLoginDialog* dialog = openDialog(fixture);
    QPointer<EmailLoginDialog> guard(dialog);
    // Both operations get the same answer; the call expected by the row shows which of them was
    // used.
    const auto account = FakeServerGateway::ok(FakeServerGateway::account("me@x.io", "me@x.io", "tok-s"));
    fixture.gateway->script(QStringLiteral("signup"), account);
    fixture.gateway->script(QStringLiteral("resetPassword"), account);
    dialog->form()->setSignupMode(mode == QLatin1String("signup"));
    dialog->form()->setResetMode(mode == QLatin1String("reset"));
    type(dialog->form()->emailField(), QStringLiteral("me@x.io"));
    type(dialog->form()->passwordField(), QStringLiteral("112233"));
    type(dialog->form()->codeField(), QStringLiteral("4321"));
    dialog->submitButton()->click();
    QVERIFY(BusyMask::current());
    // Unlike the login, these two flows show the mask without a text.
    QCOMPARE(BusyMask::current()->message(), QString());
    QTRY_VERIFY(!guard);
    // Searches all the calls, because others may have been recorded as well.
    QVERIFY(fixture.gateway->calls().contains(expectedCall));
    QCOMPARE(SharedPrefs::instance().getLoginToken(), QStringLiteral("tok-s"));
    // Only a login starts over from watermark 0.
    QCOMPARE(SharedPrefs::instance().getSyncPoint(), 555);
    QCOMPARE(fixture.app->currentRoute(), QStringLiteral("/MainView"));
}

// No request is running here: the mask is put on the panel by hand, and nothing but closing the
// dialog can take it away.
void TestLogin::closingRemovesTheMask() {
    AppFixture fixture(false);
    EmailLoginDialog* dialog = openDialog(fixture);
    BusyMask::show(dialog->panel(), QStringLiteral("busy"));
    dialog->reject();
    QTRY_COMPARE(BusyMask::current(), nullptr);
    QCOMPARE(fixture.app->currentRoute(), QStringLiteral("/WelcomeView"));
}

void TestLogin::enterSubmitsInEveryMode_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("expectedCall");
    QTest::newRow("login, in the password") << "login"
                                            << "password"
                                            << "login me@x.io,112233";
    QTest::newRow("login, in the e-mail") << "login"
                                          << "email"
                                          << "login me@x.io,112233";
    QTest::newRow("sign-up, in the code") << "signup"
                                          << "code"
                                          << "signup me@x.io,112233,4321";
    // With the focus on this button, Return would normally press it; here it must submit the form
    // instead.
    QTest::newRow("sign-up, on the send-code button") << "signup"
                                                      << "sendCode"
                                                      << "signup me@x.io,112233,4321";
    QTest::newRow("reset, in the code") << "reset"
                                        << "code"
                                        << "resetPassword me@x.io,112233,4321";
}

void TestLogin::enterSubmitsInEveryMode() {
    QFETCH(QString, mode);
    QFETCH(QString, focus);
    QFETCH(QString, expectedCall);
    AppFixture fixture(false);
    EmailLoginDialog* dialog = openDialog(fixture);
    EmailLoginForm* form = dialog->form();
    form->setSignupMode(mode == QLatin1String("signup"));
    form->setResetMode(mode == QLatin1String("reset"));
    type(form->emailField(), QStringLiteral("me@x.io"));
    type(form->passwordField(), QStringLiteral("112233"));
    type(form->codeField(), QStringLiteral("4321"));
    // Maps the names in the "focus" column to widgets; at() throws for a name that is missing, so
    // a typing error in a row cannot pass unnoticed.
    const std::map<QString, QWidget*> targets{{"email", form->emailField()->edit()},
                                              {"password", form->passwordField()->edit()},
                                              {"code", form->codeField()->edit()},
                                              {"sendCode", form->sendCodeButton()}};
    QWidget* target = targets.at(focus);
    // The key goes to the widget that has the focus, as it would for a user.
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
    QTRY_VERIFY(fixture.gateway->calls().contains(expectedCall));
    // A request for a code could come later than the expected call, so the workers must finish
    // before the count means anything.
    QVERIFY(WorkerPools::waitForIdle(10000));
    // Enter never asks for another code.
    QCOMPARE(fixture.gateway->count(QStringLiteral("getAuthCode")), 0);
    // A locked button would mean that a countdown had started.
    QVERIFY(form->sendCodeButton()->isEnabled());
}

// Covers two rounds on one form: first only the password is wrong, then only the address.
void TestLogin::invalidFieldTakesTheFocusAndCarriesTheMessage() {
    AppFixture fixture(false);
    EmailLoginDialog* dialog = openDialog(fixture);
    EmailLoginForm* form = dialog->form();
    type(form->emailField(), QStringLiteral("me@x.io"));
    form->passwordField()->edit()->clear();
    // The focus starts in the valid field, so that finding it in the password afterwards proves
    // that the form moved it.
    form->emailField()->edit()->setFocus();
    dialog->submitButton()->click();
    QCOMPARE(QApplication::focusWidget(), form->passwordField()->edit());
    QCOMPARE(form->passwordField()->edit()->accessibleDescription(), QStringLiteral("Required"));
    // The first field in error wins; a mended field reads its hint again.
    type(form->emailField(), QStringLiteral("me@"));
    type(form->passwordField(), QStringLiteral("123456"));
    dialog->submitButton()->click();
    QCOMPARE(QApplication::focusWidget(), form->emailField()->edit());
    QCOMPARE(form->emailField()->edit()->accessibleDescription(), QStringLiteral("Input error"));
    // The password was in error in the first round; once valid, its description must go back from
    // "Required" to the hint.
    QCOMPARE(form->passwordField()->edit()->accessibleDescription(), QStringLiteral("Please enter 6 digits"));
    QCOMPARE(fixture.gateway->count(QStringLiteral("login")), 0);
}

void TestLogin::focusReturnsWhenTheMaskCloses() {
    AppFixture fixture(false);
    EmailLoginDialog* dialog = openDialog(fixture);
    // A refusal keeps the dialog open, so there is still a field to which the focus can return.
    fixture.gateway->script(QStringLiteral("login"), FakeServerGateway::refused(1));
    type(dialog->form()->emailField(), QStringLiteral("me@x.io"));
    type(dialog->form()->passwordField(), QStringLiteral("123456"));
    QLineEdit* password = dialog->form()->passwordField()->edit();
    password->setFocus();
    QTest::keyClick(password, Qt::Key_Return);
    QVERIFY(BusyMask::current());
    // The mask itself takes the focus, so keys pressed while waiting do not go to the password
    // field.
    QCOMPARE(QApplication::focusWidget(), BusyMask::current());
    QTRY_COMPARE(BusyMask::current(), nullptr);
    // The focus must return to the field that had it before, not just to somewhere in the form.
    QCOMPARE(QApplication::focusWidget(), password);
}

void TestLogin::anotherAccountsDataAreAskedAbout_data() {
    QTest::addColumn<QString>("answer"); // the button, or "escape"
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("planStays");
    QTest::newRow("remove them") << "otherAccountErase" << true << false;
    QTest::newRow("add them") << "otherAccountUpload" << true << true;
    QTest::newRow("cancel") << "otherAccountCancel" << false << true;
    QTest::newRow("escape") << "escape" << false << true;
}

// This computer holds a plan of old@x.io; logging in as me@x.io first asks what becomes of it, and
// only an answer sends the login.
void TestLogin::anotherAccountsDataAreAskedAbout() {
    QFETCH(QString, answer);
    QFETCH(bool, loggedIn);
    QFETCH(bool, planStays);
    AppFixture fixture(false);
    // The stored account differs from the one about to log in; together with the plan below this
    // sets up the question.
    SharedPrefs::instance().setUid(QStringLiteral("old@x.io"));
    Plan plan;
    plan.id = 1765300000001;
    plan.title = QStringLiteral("old account's plan");
    AppDatabase::instance().planDao().insertOne(plan);
    EmailLoginDialog* dialog = openDialog(fixture);
    QPointer<EmailLoginDialog> guard(dialog);
    fixture.gateway->script(QStringLiteral("login"),
                            FakeServerGateway::ok(FakeServerGateway::account("me@x.io", "me@x.io", "tok-o")));
    type(dialog->form()->emailField(), QStringLiteral("me@x.io"));
    type(dialog->form()->passwordField(), QStringLiteral("654321"));
    dialog->submitButton()->click();
    // The question is shown above the login dialog, so it becomes the topmost overlay.
    QTRY_VERIFY(qobject_cast<AlertDialog*>(OverlayDialog::topmost()));
    auto* prompt = qobject_cast<AlertDialog*>(OverlayDialog::topmost());
    QCOMPARE(prompt->objectName(), QStringLiteral("otherAccountPrompt"));
    QVERIFY(prompt->messageLabel()->text().contains(QStringLiteral("old@x.io")));
    QVERIFY(prompt->messageLabel()->text().contains(QStringLiteral("me@x.io")));
    // The login must wait for the answer, so at this point the gateway may not have seen it.
    QCOMPARE(fixture.gateway->count(QStringLiteral("login")), 0);

    // Escape has to act like the cancel button; the other answers are the object names of the
    // buttons.
    if (answer == QLatin1String("escape"))
        QTest::keyClick(prompt, Qt::Key_Escape);
    else
        prompt->findChild<QPushButton*>(answer)->click();
    if (loggedIn) {
        QTRY_VERIFY(!guard);
        QCOMPARE(fixture.app->routes(), (QStringList{"/WelcomeView", "/MainView"}));
        QCOMPARE(SharedPrefs::instance().getUid(), QStringLiteral("me@x.io"));
    } else {
        // Only the question closes; the login dialog is on top again, without a mask, and the old
        // account remains stored.
        QTRY_COMPARE(OverlayDialog::topmost(), static_cast<OverlayDialog*>(dialog));
        QVERIFY(guard);
        QCOMPARE(BusyMask::current(), nullptr);
        QCOMPARE(fixture.gateway->count(QStringLiteral("login")), 0);
        QCOMPARE(SharedPrefs::instance().getUid(), QStringLiteral("old@x.io"));
    }
    // The plan disappears only when the user chose to remove the old data; adding it to the new
    // account or cancelling keeps it.
    QCOMPARE(AppDatabase::instance().planDao().getOne(plan.id).has_value(), planStays);
}

// Each row names a change that rebuilds the screens while the login is still waiting for its
// answer.
void TestLogin::rebuildDuringLoginStillReachesTheMainView_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("theme") << "theme";
    QTest::newRow("system colour scheme") << "scheme";
    QTest::newRow("language") << "language";
}

void TestLogin::rebuildDuringLoginStillReachesTheMainView() {
    QFETCH(QString, change);
    AppFixture fixture(false);
    // The app must follow the system for the later scheme change to matter. This is set before the
    // dialog opens, so it cannot be the rebuild under test.
    if (change == QLatin1String("scheme"))
        SettingsController::getInstance().setThemeMode(SettingsController::ThemeMode::System);
    EmailLoginDialog* dialog = openDialog(fixture);
    QPointer<EmailLoginDialog> guard(dialog);
    // Watches the welcome screen that opened the dialog; it turns null once that screen has been
    // freed.
    QPointer<WelcomeView> opener(fixture.screen<WelcomeView>());
    fixture.gateway->script(QStringLiteral("login"),
                            FakeServerGateway::ok(FakeServerGateway::account("me@x.io", "me@x.io", "tok-r")));
    // Holds back the answer, so the change certainly falls between sending the login and receiving
    // the reply.
    fixture.gateway->hold(QStringLiteral("login"));
    type(dialog->form()->emailField(), QStringLiteral("me@x.io"));
    type(dialog->form()->passwordField(), QStringLiteral("123456"));
    dialog->submitButton()->click();
    // The call must have arrived at the gateway and be waiting there before anything is rebuilt.
    QTRY_COMPARE(fixture.gateway->waiting(QStringLiteral("login")), 1);

    // While the answer travels, the screen that opened the dialog is rebuilt and freed.
    if (change == QLatin1String("theme"))
        SettingsController::getInstance().setThemeMode(SettingsController::ThemeMode::Dark);
    else if (change == QLatin1String("scheme")) {
        // As the desktop portal reports it.
        SystemColorScheme::instance().overrideForTest(true);
        // The signal is sent by hand after the override, since no real desktop change takes place.
        Q_EMIT SystemColorScheme::instance().changed();
    } else
        SettingsController::getInstance().setLocale(
            SettingsController::qLocale(SettingsController::AppLocale::TraditionalChinese));
    QTRY_VERIFY(!opener);
    // The dialog must outlive the screen that opened it, or the answer would have nobody to
    // receive it.
    QVERIFY(guard);

    // From here the login goes on as usual and must open the main view although its opener is
    // gone.
    fixture.gateway->release(QStringLiteral("login"));
    QTRY_VERIFY(!guard);
    QCOMPARE(fixture.app->routes(), (QStringList{"/WelcomeView", "/MainView"}));
    QVERIFY(fixture.screen<MainView>());
    QCOMPARE(SharedPrefs::instance().getLoginToken(), QStringLiteral("tok-r"));
    // The colour scheme object is shared by the whole process, so the override is set back to
    // false before the next test.
    SystemColorScheme::instance().overrideForTest(false);
}

void TestLogin::keyboardReachAndNames() {
    AppFixture fixture(false);
    EmailLoginDialog* dialog = openDialog(fixture);
    // Sign-up mode adds the code row, so its field and button are part of the check; the wait
    // makes sure that they are visible.
    dialog->form()->setSignupMode(true);
    QTRY_VERIFY(dialog->form()->sendCodeButton()->isVisible());
    const QString problems = checkKeyboardAndNames(dialog->panel());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestLogin::screenshots() {
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(false);
    screenshotAllVariants(fixture, QStringLiteral("login_signup_errors"), [&] {
        EmailLoginDialog* dialog = openDialog(fixture);
        dialog->form()->setSignupMode(true);
        // The unfinished address together with the empty password and code makes the form show its
        // messages.
        dialog->form()->emailField()->setText(QStringLiteral("me@"));
        dialog->submitButton()->click();
    });
    screenshotAllVariants(fixture, QStringLiteral("login_countdown"), [&] {
        EmailLoginDialog* dialog = openDialog(fixture);
        dialog->form()->setResetMode(true);
        dialog->form()->emailField()->setText(QStringLiteral("me@x.io"));
        // Address and password must both be valid, otherwise the button would report an error
        // instead of starting the countdown.
        dialog->form()->passwordField()->setText(QStringLiteral("123456"));
        dialog->form()->sendCodeButton()->click();
    });
    screenshotAllVariants(fixture, QStringLiteral("login_busy"), [&] {
        EmailLoginDialog* dialog = openDialog(fixture);
        // The mask is shown by hand because a real login would soon take it away again. The text
        // is looked up in the form's own translation context, so it appears in the language of the
        // picture.
        BusyMask::show(dialog->panel(),
                       QCoreApplication::translate("orbit::EmailLoginForm", "Synchronizing data with server..."));
    });
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
