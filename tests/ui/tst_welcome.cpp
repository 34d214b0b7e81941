// The welcome screen: the agreement gate in front of the login dialog, its bounce, the stored agreement,
// the terms, the languages and the help link.

#include "UiTestSupport.h"

#include "ui/account/EmailLoginDialog.h"
#include "ui/common/TermsDialog.h"
#include "ui/welcome/WelcomeView.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace orbit;
using namespace orbit::test;

// The view is fetched through screen<WelcomeView>() again after a language change or a navigation,
// because a new object has then taken the place of the old one.
class TestWelcome : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mailButtonNeedsTheAgreement_data();
    void mailButtonNeedsTheAgreement();
    void agreementIsStoredAndSurvivesARestart();
    void languageButtonsSwitchTheInterface_data();
    void languageButtonsSwitchTheInterface();
    void termsButtonsAndHelpLink();
    void keyboardReachAndNames();
    void screenshots();
};

void TestWelcome::mailButtonNeedsTheAgreement_data() {
    QTest::addColumn<bool>("agreed");
    QTest::newRow("unticked: bounce, no dialog") << false;
    QTest::newRow("ticked: login dialog") << true;
}

void TestWelcome::mailButtonNeedsTheAgreement() {
    QFETCH(bool, agreed);
    AppFixture fixture(false);
    auto* welcome = fixture.screen<WelcomeView>();
    QVERIFY(welcome);
    welcome->agreement()->setChecked(agreed);
    // Setting the box must not start a bounce by itself; otherwise the check after the click would
    // prove nothing.
    QVERIFY(!welcome->isBouncing());
    QTest::mouseClick(welcome->mailButton(), Qt::LeftButton);
    // The dialog opens (or the row bounces) within the click.
    auto* dialog = qobject_cast<EmailLoginDialog*>(OverlayDialog::topmost());
    // One flag decides both outcomes: with false the dialog is null and the row bounces, with true
    // the dialog is there and the row stays still.
    QCOMPARE(dialog != nullptr, agreed);
    QCOMPARE(welcome->isBouncing(), !agreed);
    if (!agreed) {
        // The row bounces from 0.8 up to full size.
        QVERIFY(welcome->agreementScale() < 1.0);
        // The animation's own length plus a second of slack for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!welcome->isBouncing(), WelcomeView::kBounceMs + 1000);
        // QCOMPARE compares doubles with a small tolerance, so a rounding error at the end of the
        // animation does no harm.
        QCOMPARE(welcome->agreementScale(), 1.0);
    } else {
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Login with email"));
        QCOMPARE(dialog->panel()->size(), QSize(512, 432));
        // Closing the dialog reports a cancellation: the welcome screen stays.
        QPointer<EmailLoginDialog> guard(dialog);
        dialog->closeButton()->click();
        // QPointer turns null when the dialog is destroyed, so merely hiding it would not end this
        // wait.
        QTRY_VERIFY(!guard);
        QCOMPARE(fixture.app->currentRoute(), QStringLiteral("/WelcomeView"));
    }
}

void TestWelcome::agreementIsStoredAndSurvivesARestart() {
    AppFixture fixture(false);
    // A real click instead of setChecked(), so the path a person takes to the stored value is the
    // one tested.
    QTest::mouseClick(fixture.screen<WelcomeView>()->agreement(), Qt::LeftButton);
    QVERIFY(SharedPrefs::instance().isTermsAgreed());
    fixture.home.restart();
    SettingsController::initialize();
    QVERIFY(SharedPrefs::instance().isTermsAgreed());
    // The old view still holds its tick in memory; a newly built one can only start ticked from
    // the stored value.
    fixture.app->pushNamedAndRemoveAll(QStringLiteral("/WelcomeView"));
    QVERIFY(fixture.screen<WelcomeView>()->agreement()->isChecked());
}

void TestWelcome::languageButtonsSwitchTheInterface_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("localeId");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("agreement");
    // Buttons are found by the language's own name, which reads the same whatever language the
    // interface is in.
    QTest::newRow("English") << "English" << 1 << "Orbit On Desktop"
                             << "I have read and accept the following agreement.";
    QTest::newRow("simplified") << "简体中文" << 2 << "Orbit桌面版"
                                << "我已阅读并接受如下协议。";
    QTest::newRow("traditional") << "繁體中文" << 3 << "Orbit桌面版"
                                 << "我已閱讀並接受如下協定。";
}

void TestWelcome::languageButtonsSwitchTheInterface() {
    QFETCH(QString, button);
    QFETCH(int, localeId);
    QFETCH(QString, title);
    QFETCH(QString, agreement);
    // Starts in a language other than the target, so the click has something to change: id 1
    // starts from "zh", ids 2 and 3 from "en".
    AppFixture fixture(false, localeId == 1 ? QStringLiteral("zh") : QStringLiteral("en"));
    QPushButton* target = nullptr;
    for (QPushButton* candidate : fixture.screen<WelcomeView>()->findChildren<QPushButton*>()) {
        if (candidate->text() == button)
            target = candidate;
    }
    QVERIFY(target);
    QWidget* before = fixture.screen<WelcomeView>();
    QTest::mouseClick(target, Qt::LeftButton);
    // The switch rebuilds the view, so the wait is for a different pointer. The old one is only
    // compared, never followed, as its view may be gone by now.
    QTRY_VERIFY(fixture.screen<WelcomeView>() != before);
    auto* welcome = fixture.screen<WelcomeView>();
    // A missing preference reads as 0, which is none of the three ids, so an unsaved choice fails
    // here.
    QCOMPARE(SharedPrefs::instance().getInt(QStringLiteral("localeId")).value_or(0), localeId);
    QCOMPARE(welcome->findChild<QLabel*>(QStringLiteral("welcomeTitle"))->text(), title);
    QCOMPARE(welcome->agreement()->text(), agreement);
    // Other tests compare English texts such as "Login with email", so the language is put back.
    SettingsController::getInstance().setLocale(SettingsController::qLocale(SettingsController::AppLocale::English));
}

void TestWelcome::termsButtonsAndHelpLink() {
    AppFixture fixture(false);
    auto* welcome = fixture.screen<WelcomeView>();
    welcome->findChild<QPushButton*>(QStringLiteral("serviceTermsButton"))->click();
    auto* terms = qobject_cast<TermsDialog*>(OverlayDialog::topmost());
    QVERIFY(terms);
    QCOMPARE(terms->titleLabel()->text(), QStringLiteral("Service Agreement"));
    // The dialog is there right after the click, but its request may come later, hence the wait.
    QTRY_VERIFY(fixture.gateway->calls().contains(QStringLiteral("getTerms service,")));
    terms->closeButton()->click();
    welcome->findChild<QPushButton*>(QStringLiteral("loginMethodsLink"))->click();
    QCOMPARE(fixture.openedUrls.size(), 1);
    // Only the scheme is compared, so the help page can move without breaking the test.
    QCOMPARE(fixture.openedUrls.first().scheme(), QStringLiteral("https"));
}

void TestWelcome::keyboardReachAndNames() {
    AppFixture fixture(false);
    const QString problems = checkKeyboardAndNames(fixture.screen<WelcomeView>());
    // The helper returns its findings as text, empty when there are none, and QVERIFY2 prints them
    // on failure.
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QCOMPARE(fixture.screen<WelcomeView>()->mailButton()->accessibleName(), QStringLiteral("Login with email"));
}

void TestWelcome::screenshots() {
    // An unset and an empty variable both skip, before a fixture is built for nothing.
    if (qEnvironmentVariableIsEmpty("ORBIT_SCREENSHOTS"))
        QSKIP("ORBIT_SCREENSHOTS is not set");
    AppFixture fixture(false);
    screenshotAllVariants(fixture, QStringLiteral("welcome"), {});
    // Without the stored agreement the mail button would only make the row bounce, and no dialog
    // would be pictured. The lambda looks up the view on each call, so it never clicks a button of
    // a view that has been replaced.
    SharedPrefs::instance().setTermsAgreed(true);
    screenshotAllVariants(fixture, QStringLiteral("login_dialog"),
                          [&] { fixture.screen<WelcomeView>()->mailButton()->click(); });
}

QTEST_MAIN(TestWelcome)
#include "tst_welcome.moc"
