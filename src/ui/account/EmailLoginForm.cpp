/*
 * Runs login, registration and password reset from one set of fields, with two check boxes
 * choosing the mode. submit() picks the operation, run() validates and settles what becomes of
 * another account's data, and start() launches the flow and passes its outcome to the caller's
 * callback. Asking for a verification code is a separate path, which validates without the code
 * and starts a countdown that holds the button back. Both paths share validate() and set
 * validateCode_ before calling it, to say whether the code field counts.
 */
#include "ui/account/EmailLoginForm.h"

#include "core/i18n/SettingsController.h"
#include "core/sync/AccountService.h"
#include "core/sync/FutureResult.h"
#include "core/sync/HttpDefs.h"
#include "ui/account/OtherAccountPrompt.h"
#include "ui/common/BusyMask.h"
#include "ui/common/TextField.h"
#include "ui/common/Theme.h"
#include "ui/common/Toast.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace orbit {

namespace {
constexpr int kEmailMaxLength = 128;
// This length and the next serve both as the argument to the field's digit filter and as the
// minimum in validate(). The hints shown to the person spell out 6 and 4 in words of their own, so
// a change here needs new texts and translations too.
constexpr int kPasswordLength = 6;
constexpr int kCodeLength = 4;

// Each dot or hyphen must stand between word characters, and the part after the @ needs at least
// one dot. So "a.b" passes before the @, while "a..b" and ".a" fail. The anchors make the pattern
// cover the whole text.
bool isEmail(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(R"(^\w+([-.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*$)"));
    return pattern.match(text).hasMatch();
}
} // namespace

EmailLoginForm::EmailLoginForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("emailLoginForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, Theme::kSpace2, 0);
    layout->setSpacing(Theme::kSpace3);

    email_ = new TextField(tr("Email"), tr("Please enter your email address"), this);
    email_->setObjectName(QStringLiteral("emailField"));
    email_->edit()->setMaxLength(kEmailMaxLength);
    email_->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    layout->addWidget(email_);

    password_ = new TextField(tr("Password"), tr("Please enter 6 digits"), this);
    password_->setObjectName(QStringLiteral("passwordField"));
    password_->setDigitsOnly(kPasswordLength);
    password_->edit()->setEchoMode(QLineEdit::Password);
    layout->addWidget(password_);

    codeRow_ = new QWidget(this);
    // The button sits under the field: the dialog is narrow and the hint is long in every language.
    auto* codeLayout = new QVBoxLayout(codeRow_);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    codeLayout->setSpacing(Theme::kSpace1);
    code_ = new TextField(tr("Email Verification Code"),
                          tr("Please fill in the 4 digit verification codes received in your e-mail"), codeRow_);
    code_->setObjectName(QStringLiteral("codeField"));
    code_->setDigitsOnly(kCodeLength);
    codeLayout->addWidget(code_);
    sendCode_ = new QPushButton(defaultSendCodeText(), codeRow_);
    sendCode_->setObjectName(QStringLiteral("sendCodeButton"));
    // Enter submits the form in every mode; asking for another code takes a deliberate click.
    sendCode_->setAutoDefault(false);
    Theme::setButtonStyle(sendCode_, ButtonStyle::text);
    codeLayout->addWidget(sendCode_, 0, Qt::AlignRight);
    layout->addWidget(codeRow_);

    signup_ = new QCheckBox(tr("I want to register an account"), this);
    signup_->setObjectName(QStringLiteral("signupCheck"));
    reset_ = new QCheckBox(tr("I want to reset my password"), this);
    reset_->setObjectName(QStringLiteral("resetCheck"));
    layout->addWidget(signup_);
    layout->addWidget(reset_);
    layout->addStretch(1);

    countdown_ = new QTimer(this);
    countdown_->setInterval(1000);
    connect(countdown_, &QTimer::timeout, this, &EmailLoginForm::advanceCountdown);
    connect(sendCode_, &QPushButton::clicked, this, &EmailLoginForm::requestCode);
    // The two boxes exclude each other, yet both may be off, which means login. Ticking this one
    // while the other is on unticks the other, whose own handler then runs with false and goes no
    // further than updateMode(), so the two handlers do not call each other in circles.
    connect(signup_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            reset_->setChecked(false);
        updateMode();
    });
    connect(reset_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            signup_->setChecked(false);
        updateMode();
    });
    // No box has been toggled yet, so the code row has to be hidden for login mode here.
    updateMode();
}

QString EmailLoginForm::defaultSendCodeText() const {
    return tr("Send a verification code to my email");
}

bool EmailLoginForm::isSignupMode() const {
    return signup_->isChecked();
}
bool EmailLoginForm::isResetMode() const {
    return reset_->isChecked();
}
// Goes through the check box, so its toggled handler clears the other mode and updates the fields,
// just as a click does.
void EmailLoginForm::setSignupMode(bool on) {
    signup_->setChecked(on);
}
void EmailLoginForm::setResetMode(bool on) {
    reset_->setChecked(on);
}

void EmailLoginForm::updateMode() {
    codeRow_->setVisible(isSignupMode() || isResetMode());
    password_->setLabel(isResetMode() ? tr("New password") : tr("Password"));
}

// Checks every field, without stopping at the first bad one, so all the messages appear together.
// An empty message stands for a valid field. For the password, nothing gives "Required", 5 digits
// give "Input error" and 6 pass.
bool EmailLoginForm::validate() {
    TextField* firstInvalid = nullptr;
    const auto check = [&firstInvalid](TextField* field, const QString& message) {
        field->setError(message);
        if (!message.isEmpty() && !firstInvalid)
            firstInvalid = field;
    };
    const QString email = email_->text();
    check(email_, email.isEmpty() ? tr("Required") : !isEmail(email) ? tr("Input error") : QString());
    const QString password = password_->text();
    check(password_, password.isEmpty()                  ? tr("Required")
                     : password.size() < kPasswordLength ? tr("Input error")
                                                         : QString());
    // isHidden() tells whether the row itself was hidden by updateMode(); isVisible() would also
    // depend on the dialog being on screen. When the code does not count, the other branch clears
    // any message left from an earlier attempt.
    if (validateCode_ && !codeRow_->isHidden()) {
        const QString code = code_->text();
        check(code_, code.isEmpty() ? tr("Required") : code.size() < kCodeLength ? tr("Input error") : QString());
    } else {
        code_->setError(QString());
    }
    // The field to mend next takes the focus, so its message is read out with it.
    if (firstInvalid)
        firstInvalid->setFocus(Qt::OtherFocusReason);
    return firstInvalid == nullptr;
}

void EmailLoginForm::submit(std::function<void(bool)> done) {
    if (isSignupMode())
        run(Operation::signup, std::move(done));
    else if (isResetMode())
        run(Operation::reset, std::move(done));
    else
        run(Operation::login, std::move(done));
}

// Calls done(false) when the fields are invalid or the person backs out of the prompt; in both
// cases nothing has been sent and no mask is up.
void EmailLoginForm::run(Operation operation, std::function<void(bool)> done) {
    validateCode_ = true;
    if (!validate()) {
        done(false);
        return;
    }
    const QString email = email_->text().trimmed();
    // Another account's data here: the person says what becomes of them before anything is sent.
    const QString otherAccount = AccountService::otherAccountHoldingData(email);
    if (otherAccount.isEmpty()) {
        // No other account's data is held here, so there was no choice to ask for and upload is
        // passed as the default.
        start(operation, AccountService::OtherAccountData::upload, std::move(done));
        return;
    }
    OtherAccountPrompt::ask(this, otherAccount, email,
                            [this, operation, done = std::move(done)](OtherAccountPrompt::Choice choice) {
                                // An empty choice means the person backed out. The callback is
                                // copied into start() because captures are const inside this
                                // lambda.
                                if (choice)
                                    start(operation, *choice, done);
                                else
                                    done(false);
                            });
}

// Reads the fields once, before the flow begins. The code is read in every mode but passed on only
// for registration and reset.
void EmailLoginForm::start(Operation operation, AccountService::OtherAccountData otherData,
                           std::function<void(bool)> done) {
    const QString email = email_->text().trimmed();
    const QString password = password_->text();
    const QString code = code_->text();
    // Only login names the synchronisation in the mask; the other two operations show it without a
    // text.
    BusyMask::show(this, operation == Operation::login ? tr("Synchronizing data with server...") : QString());
    QFuture<AccountService::Outcome> flow;
    switch (operation) {
    case Operation::signup:
        flow = AccountService::signupAsync(email, password, code, otherData);
        break;
    case Operation::reset:
        flow = AccountService::resetPasswordAsync(email, password, code, otherData);
        break;
    case Operation::login:
        flow = AccountService::loginAsync(email, password, otherData);
        break;
    }
    FutureResult::deliver(flow, this, [this, operation, done](const AccountService::Outcome& outcome) {
        if (outcome.ok()) {
            // The mask stays until the dialog has closed.
            done(true);
            return;
        }
        BusyMask::dispose();
        // A non-zero rc has a message of its own. A flow can also fail with rc 0, and then a
        // general text for the operation is shown.
        if (outcome.rc != 0)
            Toast::show(this, HttpDefs::errorString(outcome.rc));
        else
            Toast::show(this, operation == Operation::reset ? tr("Failed to reset password. Please try later.")
                                                            : tr("Login is not successful. Please try later."));
        done(false);
    });
}

// The code cannot be known yet, so its field is left out of the check, but the email address and
// the password must already be valid.
void EmailLoginForm::requestCode() {
    validateCode_ = false;
    if (!validate())
        return;
    // Begins before the request goes out, so the button is already disabled while the answer is
    // pending and a second click cannot send another request.
    startCountdown();
    const QString email = email_->text().trimmed();
    const QString languageId = SettingsController::getInstance().getServerLanguageId();
    FutureResult::deliver(AccountService::requestAuthCodeAsync(email, languageId), this, [this](int rc) {
        if (rc != 0)
            Toast::show(this, HttpDefs::errorString(rc));
    });
}

void EmailLoginForm::startCountdown() {
    remaining_ = kCountdownSeconds;
    sendCode_->setEnabled(false);
    // Shown until the first tick, one second later. The text is fixed, so it has to be changed
    // along with kCountdownSeconds.
    sendCode_->setText(QStringLiteral("05:00"));
    countdown_->start();
}

void EmailLoginForm::advanceCountdown() {
    if (remaining_ <= 0 || !isVisible()) {
        countdown_->stop();
        return;
    }
    --remaining_;
    // The tick that reaches zero restores the button at once, so "00:00" is never shown.
    if (remaining_ <= 0) {
        remaining_ = 0;
        sendCode_->setText(defaultSendCodeText());
        sendCode_->setEnabled(true);
        countdown_->stop();
        return;
    }
    // Minutes and seconds are each padded to two digits: 299 seconds left gives 299 / 60 = 4 and
    // 299 % 60 = 59, shown as "04:59".
    sendCode_->setText(QStringLiteral("%1:%2")
                           .arg(remaining_ / 60, 2, 10, QLatin1Char('0'))
                           .arg(remaining_ % 60, 2, 10, QLatin1Char('0')));
}

} // namespace orbit
