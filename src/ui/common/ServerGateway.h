#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace orbit {

// One answer of the service: the payload, whether the request succeeded, and the result code.
struct ServerReply {
    nlohmann::ordered_json data;
    bool ok = false;
    int rc = -999;
};

// The screens' one door to the service: every account request, the terms, the version check and the
// synchronisation run. All operations block, so screens call them through BackgroundTask, never on the
// UI thread. Tests install a scripted gateway with setInstance().
class ServerGateway {
public:
    using Progress = std::function<void(double)>;

    virtual ~ServerGateway() = default;

    static std::shared_ptr<ServerGateway> instance();
    // Installs a gateway for the process; nullptr restores the one that talks to the service.
    static void setInstance(std::shared_ptr<ServerGateway> gateway);

    virtual ServerReply login(const QString& email, const QString& password) = 0;
    virtual ServerReply signup(const QString& email, const QString& password, const QString& authCode) = 0;
    virtual ServerReply getAuthCode(const QString& email, const QString& languageId) = 0;
    virtual ServerReply resetPassword(const QString& email, const QString& password, const QString& authCode) = 0;
    virtual ServerReply getUserInfo(const QString& uid, const QString& token) = 0;
    virtual ServerReply changeUserInfo(const QString& uid, const QString& token, const QString& userName,
                                       const QString& password) = 0;
    virtual ServerReply unregister(const QString& uid, const QString& token) = 0;
    virtual ServerReply getLatestVersion() = 0;
    virtual ServerReply getTerms(bool serviceAgreement, const QString& languageId) = 0;
    // One synchronisation run to its end; the result code of the run.
    virtual int syncData(Progress onPullProgress = {}, Progress onPushProgress = {}) = 0;

    // Starts a synchronisation run on the thread pool; nobody waits for it.
    static void startSync();

    // The user text of a result code, in the current language.
    static QString errorString(int rc);
};

} // namespace orbit
