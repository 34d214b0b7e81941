/*
 * Answers the account, version and terms calls with a GET whose URL HttpDefs builds, run by the
 * shared HttpClient and repacked as a ServerReply. Synchronisation takes another path, through
 * SyncHelper, and yields a bare result code. Each call returns with its result in hand and so
 * occupies the calling thread until then; BackgroundTask::run can move it to the thread pool.
 */
#include "ui/common/HttpServerGateway.h"

#include "core/sync/HttpClient.h"
#include "core/sync/HttpDefs.h"
#include "core/sync/SyncHelper.h"

namespace orbit {

namespace {
// A failed request is reported through ok and rc in the reply, so callers check those before using
// the data.
ServerReply get(const QString& path) {
    HttpResult result = HttpClient::instance().get(path);
    return ServerReply{std::move(result.data), result.ok, result.rc};
}
// Must be applied once per value: a second pass would turn %40 into %2540, and the service would
// decode that to %40 instead of @.
QString enc(const QString& value) {
    return HttpDefs::encode(value);
}
} // namespace

// Values typed by the user are percent-encoded here; the stored uid and token of the unregister request
// are decoded first and encoded again, as the service expects.
ServerReply HttpServerGateway::login(const QString& email, const QString& password) {
    return get(HttpDefs::urlLogin(enc(email), enc(password)));
}
ServerReply HttpServerGateway::signup(const QString& email, const QString& password, const QString& authCode) {
    return get(HttpDefs::urlSignup(enc(email), enc(password), enc(authCode)));
}
ServerReply HttpServerGateway::getAuthCode(const QString& email, const QString& languageId) {
    return get(HttpDefs::urlGetAuthCode(enc(email), enc(languageId)));
}
ServerReply HttpServerGateway::resetPassword(const QString& email, const QString& password, const QString& authCode) {
    return get(HttpDefs::urlResetPassword(enc(email), enc(password), enc(authCode)));
}
ServerReply HttpServerGateway::getUserInfo(const QString& uid, const QString& token) {
    return get(HttpDefs::urlGetUserInfo(enc(uid), enc(token)));
}
ServerReply HttpServerGateway::changeUserInfo(const QString& uid, const QString& token, const QString& userName,
                                              const QString& password) {
    return get(HttpDefs::urlChangeUserInfo(enc(uid), enc(token), enc(userName), enc(password)));
}
ServerReply HttpServerGateway::unregister(const QString& uid, const QString& token) {
    return get(HttpDefs::urlUnregister(HttpDefs::encodeStored(uid), HttpDefs::encodeStored(token)));
}
ServerReply HttpServerGateway::getLatestVersion() {
    return get(HttpDefs::urlGetLatestVersion(enc(QStringLiteral("windows"))));
}
ServerReply HttpServerGateway::getTerms(bool serviceAgreement, const QString& languageId) {
    return get(serviceAgreement ? HttpDefs::urlGetServiceTerms(enc(languageId))
                                : HttpDefs::urlGetPrivacyTerms(enc(languageId)));
}
// Nothing here moves the progress calls to the UI thread. A caller that runs this on a worker and
// updates widgets from the callbacks wraps them with BackgroundTask::postToUi first.
int HttpServerGateway::syncData(Progress onPull, Progress onPush) {
    return SyncHelper::instance().syncDataBlocking(std::move(onPull), std::move(onPush));
}

// A member of the base class defined here, so code that calls it needs this file linked in even
// when it uses another gateway.
QString ServerGateway::errorString(int rc) {
    return HttpDefs::errorString(rc);
}

} // namespace orbit
