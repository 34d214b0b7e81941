#pragma once

#include <QFuture>
#include <QString>

namespace orbit {

// The account operations of the login dialog and the account screen without their widgets: the
// request, storing the answer, and the first synchronisation. The blocking forms belong on worker
// threads; the *Async forms run them on the HTTP client's pool.
class AccountService {
public:
    struct Outcome {
        int rc = 0;             // the request's result code (0: the server accepted)
        bool stored = false;    // the answer was stored (Config::handleAccountData)
        bool isNewUser = false; // the server created the account with this request
        int syncResult = 0;     // the synchronisation run that followed (when stored)
        bool ok() const { return rc == 0 && stored; }
    };

    // Login: request, store the account, reset the watermark, then one synchronisation run.
    static Outcome login(const QString& email, const QString& password);
    // Sign-up with the e-mailed code (store "app"): request, store, then one synchronisation run.
    static Outcome signup(const QString& email, const QString& password, const QString& authCode);
    // Password reset with the e-mailed code: request, store, then one synchronisation run.
    static Outcome resetPassword(const QString& email, const QString& password, const QString& authCode);
    // Refreshes the stored account from the server, resets the watermark and synchronises.
    static Outcome refreshAccount();
    // Asks the server to e-mail a verification code; returns the result code.
    static int requestAuthCode(const QString& email, const QString& serverLanguageId);

    static QFuture<Outcome> loginAsync(const QString& email, const QString& password);
    static QFuture<Outcome> signupAsync(const QString& email, const QString& password, const QString& authCode);
    static QFuture<Outcome> resetPasswordAsync(const QString& email, const QString& password, const QString& authCode);
    static QFuture<Outcome> refreshAccountAsync();
    static QFuture<int> requestAuthCodeAsync(const QString& email, const QString& serverLanguageId);
};

} // namespace orbit
