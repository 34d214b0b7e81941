#pragma once

#include "core/sync/HttpResult.h"
#include "core/sync/SyncProgress.h"

#include <QString>

#include <memory>

namespace orbit {

// The program's one door to the service: every account request, the terms, the version check and the
// exchange of a synchronisation run. Every operation blocks until the answer is in, so only worker
// threads call it (AccountService and SyncHelper put them there). Typed values go in as typed; the
// gateway encodes them for the request. Tests install a scripted gateway with setInstance().
class ServerGateway {
public:
    enum class Terms { serviceAgreement, privacyPolicy };

    virtual ~ServerGateway() = default;

    static std::shared_ptr<ServerGateway> instance();
    // Installs a gateway for the process; nullptr restores the one that talks to the service.
    static void setInstance(std::shared_ptr<ServerGateway> gateway);

    virtual HttpResult login(const QString& email, const QString& password) = 0;
    virtual HttpResult signup(const QString& email, const QString& password, const QString& authCode) = 0;
    virtual HttpResult requestAuthCode(const QString& email, const QString& languageId) = 0;
    virtual HttpResult resetPassword(const QString& email, const QString& password, const QString& authCode) = 0;
    virtual HttpResult getAccountInfo(const QString& uid, const QString& token) = 0;
    virtual HttpResult changeAccountInfo(const QString& uid, const QString& token, const QString& userName,
                                         const QString& password) = 0;
    virtual HttpResult unregister(const QString& uid, const QString& token) = 0;
    virtual HttpResult getLatestVersion() = 0;
    virtual HttpResult getTerms(Terms terms, const QString& languageId) = 0;
    // The pull and push of one synchronisation run, to its result code. SyncHelper calls it with the
    // run's in-progress mark set; it never throws.
    virtual int exchange(const SyncProgress& onPullProgress, const SyncProgress& onPushProgress) = 0;
};

} // namespace orbit
