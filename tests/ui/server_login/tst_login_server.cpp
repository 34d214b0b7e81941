// The login dialog against the reference server: sign-up with the e-mailed code, login, password reset,
// and a refused login, all through the real HTTP client.

#include "UiTestSupport.h"
#include "core/base/Config.h"

#include "ServerProcess.h"
#include "core/sync/HttpClient.h"
#include "ui/account/EmailLoginDialog.h"
#include "ui/account/EmailLoginForm.h"
#include "ui/common/TextField.h"
#include "ui/welcome/WelcomeView.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

namespace {

// Joins the application window to a server process of its own. The constructor body runs after
// AppFixture has installed the fake gateway, so clearing the instance there takes effect; doing it
// earlier would be undone by the fixture.
class ServerApp {
public:
    ServerApp() : fixture(false) {
        // The real gateway, not the scripted one.
        ServerGateway::setInstance(nullptr);
        HttpClient::instance().setBaseUrl(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(server.port())));
        // The certificate comes from the server's own file and is pinned for the HTTPS connection
        // to 127.0.0.1. Carriage returns are dropped, so a file with Windows line endings gives
        // the same bytes as one without.
        QFile cert(QString::fromStdString(server.certFile().string()));
        if (cert.open(QIODevice::ReadOnly))
            HttpClient::instance().setPinnedCertificate(cert.readAll().replace('\r', ""));
        SharedPrefs::instance().setTermsAgreed(true);
        // Pushed last, so the welcome screen is built with the address, certificate and agreed
        // terms already set.
        fixture.app->pushNamedAndRemoveAll(QStringLiteral("/WelcomeView"));
    }
    // Opens the dialog by clicking the mail button, so the welcome screen must be current. The
    // result is null if the topmost overlay is something other than the login dialog.
    EmailLoginDialog* openDialog() {
        fixture.screen<WelcomeView>()->mailButton()->click();
        QCoreApplication::processEvents();
        return qobject_cast<EmailLoginDialog*>(OverlayDialog::topmost());
    }
    // Must stay ahead of `fixture`: members are destroyed in reverse order, so the window goes
    // away while the server object still exists.
    orbit::server::test::ServerProcess server;
    AppFixture fixture;
};

// Leaving out `code` empties the code field. Sign-up and reset use this, because the code is known
// only after the address has been filled in and the send button clicked.
void fill(EmailLoginForm* form, const QString& email, const QString& password, const QString& code = QString()) {
    form->emailField()->setText(email);
    form->passwordField()->setText(password);
    form->codeField()->setText(code);
}

// Takes the last of the labels named "toast", or an empty string while there is none, so callers
// can poll it until a message appears.
QString toastText(QWidget* dialog) {
    const auto toasts = dialog->findChildren<QLabel*>(QStringLiteral("toast"));
    return toasts.isEmpty() ? QString() : toasts.last()->text();
}

} // namespace

class TestLoginServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signupLoginAndReset();
    void wrongPasswordIsRefused();
};

// The three parts build on each other and share one server: the account made by the sign-up is the
// one that logs in and then has its password reset.
void TestLoginServer::signupLoginAndReset() {
    ServerApp app;
    QVERIFY(app.server.running());
    const QString email = QStringLiteral("new.user@example.com");

    // Sign-up: request the code, read it from the server's outbox, submit.
    EmailLoginDialog* dialog = app.openDialog();
    // Becomes null when the dialog is deleted, which is how the test sees that a login went
    // through. `dialog` itself must not be used after that until it is assigned again.
    QPointer<EmailLoginDialog> guard(dialog);
    dialog->form()->setSignupMode(true);
    fill(dialog->form(), email, QStringLiteral("123456"));
    dialog->form()->sendCodeButton()->click();
    // Compared straight after the click, before the wait below lets timers run and the countdown
    // move on.
    QCOMPARE(dialog->form()->sendCodeButton()->text(), QStringLiteral("05:00"));
    // The code arrives through the server process, so the test polls for up to 10 seconds until
    // there is one for this address.
    QTRY_VERIFY_WITH_TIMEOUT(!app.server.lastCode(email.toStdString()).empty(), 10000);
    dialog->form()->codeField()->setText(QString::fromStdString(app.server.lastCode(email.toStdString())));
    dialog->submitButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 20000);
    QCOMPARE(app.fixture.app->currentRoute(), QStringLiteral("/MainView"));
    QCOMPARE(SharedPrefs::instance().getUid(), email);
    QVERIFY(!SharedPrefs::instance().getLoginToken().isEmpty());

    // Log out, then log in with the password.
    Config::logout();
    app.fixture.app->pushNamedAndRemoveAll(QStringLiteral("/WelcomeView"));
    dialog = app.openDialog();
    guard = dialog;
    fill(dialog->form(), email, QStringLiteral("123456"));
    dialog->submitButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 20000);
    QCOMPARE(app.fixture.app->currentRoute(), QStringLiteral("/MainView"));
    QCOMPARE(SharedPrefs::instance().getSyncPoint(), 0);

    // Reset the password with a fresh code; the new password logs in.
    Config::logout();
    app.fixture.app->pushNamedAndRemoveAll(QStringLiteral("/WelcomeView"));
    dialog = app.openDialog();
    guard = dialog;
    dialog->form()->setResetMode(true);
    fill(dialog->form(), email, QStringLiteral("654321"));
    // The server may still report the code from the sign-up, so waiting for a non-empty one could
    // pick up the old code. The test waits for a different code instead.
    const std::string previous = app.server.lastCode(email.toStdString());
    dialog->form()->sendCodeButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(app.server.lastCode(email.toStdString()) != previous, 10000);
    dialog->form()->codeField()->setText(QString::fromStdString(app.server.lastCode(email.toStdString())));
    dialog->submitButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!guard, 20000);
    QVERIFY(!SharedPrefs::instance().getLoginToken().isEmpty());
}

void TestLoginServer::wrongPasswordIsRefused() {
    ServerApp app;
    QVERIFY(app.server.running());
    EmailLoginDialog* dialog = app.openDialog();
    fill(dialog->form(), QStringLiteral("nobody@example.com"), QStringLiteral("000000"));
    dialog->submitButton()->click();
    // Unlike a successful login, a refusal leaves the dialog open, so the plain pointer can still
    // be used here and below.
    QTRY_VERIFY_WITH_TIMEOUT(!toastText(dialog).isEmpty(), 20000);
    // A toast alone would not prove a refusal, so the message for error -9 is ruled out. The
    // dialog must also still be on top and no login token stored.
    QVERIFY(toastText(dialog) != HttpDefs::errorString(-9));
    QCOMPARE(OverlayDialog::topmost(), dialog);
    QVERIFY(SharedPrefs::instance().getLoginToken().isEmpty());
}

// The Q_OBJECT class is declared in this source file, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(TestLoginServer)
#include "tst_login_server.moc"
