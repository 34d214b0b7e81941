#pragma once

#include "core/sync/AccountService.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QPushButton;
class QTimer;

namespace orbit {

class TextField;

// The e-mail login form with its three modes: login, sign-up (with a code sent by e-mail) and password
// reset (with such a code). Each operation validates first, then hands the flow to AccountService behind
// the busy mask and reports once the account is stored and synchronised.
class EmailLoginForm : public QWidget {
    Q_OBJECT
public:
    explicit EmailLoginForm(QWidget* parent = nullptr);

    // Sign-up, reset or login by mode; `done(true)` once the account is stored and synchronised. When this
    // computer holds another account's data, the person is asked first what becomes of them (OtherAccountPrompt);
    // cancelling ends with `done(false)` and nothing sent.
    void submit(std::function<void(bool)> done);
    // Sends a verification code to the address after checking the e-mail and password fields.
    void requestCode();
    // Validates the visible fields, showing their messages (the code only while code checking is on);
    // the first field in error takes the focus.
    bool validate();

    bool isSignupMode() const;
    bool isResetMode() const;
    void setSignupMode(bool on);
    void setResetMode(bool on);

    // One second of the send-code countdown.
    void advanceCountdown();
    int remainingSeconds() const { return remaining_; }

    TextField* emailField() const { return email_; }
    TextField* passwordField() const { return password_; }
    TextField* codeField() const { return code_; }
    QPushButton* sendCodeButton() const { return sendCode_; }
    QCheckBox* signupCheck() const { return signup_; }
    QCheckBox* resetCheck() const { return reset_; }

    static constexpr int kCountdownSeconds = 300;

private:
    enum class Operation { login, signup, reset };
    void run(Operation operation, std::function<void(bool)> done);
    void start(Operation operation, AccountService::OtherAccountData otherData, std::function<void(bool)> done);
    void updateMode();
    void startCountdown();
    QString defaultSendCodeText() const;

    TextField* email_ = nullptr;
    TextField* password_ = nullptr;
    QWidget* codeRow_ = nullptr;
    TextField* code_ = nullptr;
    QPushButton* sendCode_ = nullptr;
    QCheckBox* signup_ = nullptr;
    QCheckBox* reset_ = nullptr;
    QTimer* countdown_ = nullptr;
    int remaining_ = 0;
    bool validateCode_ = false;
};

} // namespace orbit
