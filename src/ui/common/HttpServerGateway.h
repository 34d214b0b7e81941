/*
 * Declares a concrete ServerGateway that adds no state of its own, so results travel only through
 * return values and the progress callbacks.
 */
#pragma once

#include "ui/common/ServerGateway.h"

namespace orbit {

// The gateway that talks to the service through HttpClient, HttpDefs and SyncHelper.
class HttpServerGateway : public ServerGateway {
public:
    ServerReply login(const QString& email, const QString& password) override;
    ServerReply signup(const QString& email, const QString& password, const QString& authCode) override;
    ServerReply getAuthCode(const QString& email, const QString& languageId) override;
    ServerReply resetPassword(const QString& email, const QString& password, const QString& authCode) override;
    ServerReply getUserInfo(const QString& uid, const QString& token) override;
    ServerReply changeUserInfo(const QString& uid, const QString& token, const QString& userName,
                               const QString& password) override;
    ServerReply unregister(const QString& uid, const QString& token) override;
    ServerReply getLatestVersion() override;
    // True for serviceAgreement fetches the service terms, false the privacy terms.
    ServerReply getTerms(bool serviceAgreement, const QString& languageId) override;
    // Returns the result code of the whole run; both callbacks are taken by value and moved on to
    // SyncHelper.
    int syncData(Progress onPullProgress, Progress onPushProgress) override;
};

} // namespace orbit
