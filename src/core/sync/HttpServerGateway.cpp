#include "core/sync/HttpServerGateway.h"

#include "core/sync/HttpClient.h"
#include "core/sync/HttpDefs.h"
#include "core/sync/SyncHelper.h"

namespace orbit {

namespace {
HttpResult get(const QString& path) {
    return HttpClient::instance().get(path);
}
QString typed(const QString& value) {
    return HttpDefs::encode(value);
}
// The stored uid and token are kept percent-encoded; decoded and encoded again they reach the
// service as the same value, and no "&" or "=" inside them can change the request.
QString stored(const QString& value) {
    return HttpDefs::encodeStored(value);
}
} // namespace

// The login form admits only characters that need no encoding; encoding anyway keeps any other input
// (the command line's) from changing the request.
HttpResult HttpServerGateway::login(const QString& email, const QString& password) {
    return get(HttpDefs::urlLogin(typed(email), typed(password)));
}

HttpResult HttpServerGateway::signup(const QString& email, const QString& password, const QString& authCode) {
    return get(HttpDefs::urlSignup(typed(email), typed(password), typed(authCode)));
}

HttpResult HttpServerGateway::requestAuthCode(const QString& email, const QString& languageId) {
    return get(HttpDefs::urlGetAuthCode(typed(email), typed(languageId)));
}

HttpResult HttpServerGateway::resetPassword(const QString& email, const QString& password, const QString& authCode) {
    return get(HttpDefs::urlResetPassword(typed(email), typed(password), typed(authCode)));
}

HttpResult HttpServerGateway::getAccountInfo(const QString& uid, const QString& token) {
    return get(HttpDefs::urlGetUserInfo(typed(uid), typed(token)));
}

HttpResult HttpServerGateway::changeAccountInfo(const QString& uid, const QString& token, const QString& userName,
                                                const QString& password) {
    return get(HttpDefs::urlChangeUserInfo(typed(uid), typed(token), typed(userName), typed(password)));
}

HttpResult HttpServerGateway::unregister(const QString& uid, const QString& token) {
    return get(HttpDefs::urlUnregister(stored(uid), stored(token)));
}

HttpResult HttpServerGateway::getLatestVersion() {
    return get(HttpDefs::urlGetLatestVersion(typed(QStringLiteral("windows"))));
}

HttpResult HttpServerGateway::getTerms(Terms terms, const QString& languageId) {
    return get(terms == Terms::serviceAgreement ? HttpDefs::urlGetServiceTerms(typed(languageId))
                                                : HttpDefs::urlGetPrivacyTerms(typed(languageId)));
}

int HttpServerGateway::exchange(const SyncProgress& onPullProgress, const SyncProgress& onPushProgress) {
    return SyncHelper::exchange(onPullProgress, onPushProgress);
}

} // namespace orbit
