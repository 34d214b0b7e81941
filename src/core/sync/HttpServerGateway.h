/*
 * Carries out the ServerGateway operations over the network and keeps no state of its own. Except
 * for exchange(), a method encodes its arguments, builds an address and blocks in
 * HttpClient::get() until the answer is in.
 */
#pragma once

#include "core/sync/ServerGateway.h"

namespace orbit {

// The gateway that talks to the service: HttpDefs' addresses through HttpClient, and SyncHelper's
// pull and push for a synchronisation.
class HttpServerGateway : public ServerGateway {
public:
    HttpResult login(const QString& email, const QString& password) override;
    HttpResult signup(const QString& email, const QString& password, const QString& authCode) override;
    HttpResult requestAuthCode(const QString& email, const QString& languageId) override;
    HttpResult resetPassword(const QString& email, const QString& password, const QString& authCode) override;
    // Takes uid and token as plain values, like changeAccountInfo(); already encoded ones would be
    // encoded twice.
    HttpResult getAccountInfo(const QString& uid, const QString& token) override;
    HttpResult changeAccountInfo(const QString& uid, const QString& token, const QString& userName,
                                 const QString& password) override;
    // Takes uid and token in their stored, percent-encoded form.
    HttpResult unregister(const QString& uid, const QString& token) override;
    HttpResult getLatestVersion() override;
    HttpResult getTerms(Terms terms, const QString& languageId) override;
    int exchange(const SyncProgress& onPullProgress, const SyncProgress& onPushProgress) override;
};

} // namespace orbit
