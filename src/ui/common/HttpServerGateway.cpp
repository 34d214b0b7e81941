#include "ui/common/HttpServerGateway.h"

#include <QCoreApplication>

namespace orbit {

// Until the HTTP client is part of the core, every request ends as a communication failure and a run
// synchronises nothing.
namespace {
ServerReply unreachable() { return ServerReply{nullptr, false, -9}; }
} // namespace

ServerReply HttpServerGateway::login(const QString&, const QString&) { return unreachable(); }
ServerReply HttpServerGateway::signup(const QString&, const QString&, const QString&) { return unreachable(); }
ServerReply HttpServerGateway::getAuthCode(const QString&, const QString&) { return unreachable(); }
ServerReply HttpServerGateway::resetPassword(const QString&, const QString&, const QString&) { return unreachable(); }
ServerReply HttpServerGateway::getUserInfo(const QString&, const QString&) { return unreachable(); }
ServerReply HttpServerGateway::changeUserInfo(const QString&, const QString&, const QString&, const QString&) {
    return unreachable();
}
ServerReply HttpServerGateway::unregister(const QString&, const QString&) { return unreachable(); }
ServerReply HttpServerGateway::getLatestVersion() { return unreachable(); }
ServerReply HttpServerGateway::getTerms(bool, const QString&) { return unreachable(); }
int HttpServerGateway::syncData(Progress onPull, Progress onPush) {
    if (onPull)
        onPull(1.0);
    if (onPush)
        onPush(1.0);
    return 0;
}

QString ServerGateway::errorString(int rc) {
    return QCoreApplication::translate("HttpDefs", " Communication failure. Please try again later.") +
           (rc == -9 ? QString() : QStringLiteral(" (%1)").arg(rc));
}

} // namespace orbit
