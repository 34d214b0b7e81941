#include "core/sync/AccountService.h"

#include "core/base/Config.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/sync/HttpClient.h"
#include "core/sync/HttpDefs.h"
#include "core/sync/SyncHelper.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace orbit {

namespace {

QThreadPool& accountPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

// Request → store the account → (watermark) → synchronise.
AccountService::Outcome accountRequest(const QString& path, bool resetWatermark) {
    AccountService::Outcome outcome;
    const HttpResult answer = HttpClient::instance().get(path);
    outcome.rc = answer.rc;
    if (!answer.ok)
        return outcome;
    const Config::AccountResult stored = Config::handleAccountData(answer.data);
    outcome.stored = stored.ok;
    outcome.isNewUser = stored.isNewUser;
    if (!stored.ok)
        return outcome;
    if (resetWatermark)
        SharedPrefs::instance().resetWatermark();
    outcome.syncResult = SyncHelper::instance().syncDataBlocking();
    return outcome;
}

template <class F> auto onPool(F f) {
    return QtConcurrent::run(&accountPool(), [f] {
        auto result = f();
        try {
            AppDatabase::instance().releaseConnection();
        } catch (...) {
        }
        return result;
    });
}

} // namespace

// The login form admits only characters that need no encoding; encoding anyway keeps any other
// input from changing the request.
AccountService::Outcome AccountService::login(const QString& email, const QString& password) {
    return accountRequest(HttpDefs::urlLogin(HttpDefs::encode(email), HttpDefs::encode(password)), true);
}

AccountService::Outcome AccountService::signup(const QString& email, const QString& password, const QString& authCode) {
    return accountRequest(
        HttpDefs::urlSignup(HttpDefs::encode(email), HttpDefs::encode(password), HttpDefs::encode(authCode)), false);
}

AccountService::Outcome AccountService::resetPassword(const QString& email, const QString& password,
                                                      const QString& authCode) {
    return accountRequest(
        HttpDefs::urlResetPassword(HttpDefs::encode(email), HttpDefs::encode(password), HttpDefs::encode(authCode)),
        false);
}

AccountService::Outcome AccountService::refreshAccount() {
    SharedPrefs& prefs = SharedPrefs::instance();
    return accountRequest(
        HttpDefs::urlGetUserInfo(HttpDefs::encode(prefs.getUid()), HttpDefs::encode(prefs.getLoginToken())), true);
}

int AccountService::requestAuthCode(const QString& email, const QString& serverLanguageId) {
    return HttpClient::instance()
        .get(HttpDefs::urlGetAuthCode(HttpDefs::encode(email), HttpDefs::encode(serverLanguageId)))
        .rc;
}

QFuture<AccountService::Outcome> AccountService::loginAsync(const QString& email, const QString& password) {
    return onPool([=] { return login(email, password); });
}

QFuture<AccountService::Outcome> AccountService::signupAsync(const QString& email, const QString& password,
                                                             const QString& authCode) {
    return onPool([=] { return signup(email, password, authCode); });
}

QFuture<AccountService::Outcome> AccountService::resetPasswordAsync(const QString& email, const QString& password,
                                                                    const QString& authCode) {
    return onPool([=] { return resetPassword(email, password, authCode); });
}

QFuture<AccountService::Outcome> AccountService::refreshAccountAsync() {
    return onPool([] { return refreshAccount(); });
}

QFuture<int> AccountService::requestAuthCodeAsync(const QString& email, const QString& serverLanguageId) {
    return onPool([=] { return requestAuthCode(email, serverLanguageId); });
}

} // namespace orbit
