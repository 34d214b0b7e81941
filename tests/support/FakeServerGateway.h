#pragma once

#include "core/sync/ServerGateway.h"

#include <QStringList>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace orbit::test {

// Answers each operation from a script (first in, first out; the default when the script is empty) and
// records every call. An operation can be held: its calls wait until released, so a test can act while
// a request or a synchronisation is under way. Thread-safe: the core calls it from its worker threads.
class FakeServerGateway : public ServerGateway {
public:
    void script(const QString& operation, HttpResult reply);
    void setDefault(const QString& operation, HttpResult reply);
    QStringList calls() const;
    int count(const QString& operation) const;

    // A synchronisation run is recorded as "syncData": its result and the progress it reports, pull then push.
    void setSyncResult(int rc);
    void setSyncProgress(std::vector<double> pull, std::vector<double> push);

    // Calls of `operation` ("login", "syncData", ...) wait from now on, after recording themselves,
    // until release(); waiting() counts those that wait.
    void hold(const QString& operation);
    void release(const QString& operation);
    // Lets every held call go (a fixture does so before it tears the home down).
    void releaseAll();
    int waiting(const QString& operation) const;

    static JsonValue account(const QString& uid, const QString& primaryUid, const QString& token);
    static HttpResult ok(JsonValue data);
    static HttpResult refused(int rc);

    HttpResult login(const QString& email, const QString& password) override;
    HttpResult signup(const QString& email, const QString& password, const QString& authCode) override;
    HttpResult requestAuthCode(const QString& email, const QString& languageId) override;
    HttpResult resetPassword(const QString& email, const QString& password, const QString& authCode) override;
    HttpResult getAccountInfo(const QString& uid, const QString& token) override;
    HttpResult changeAccountInfo(const QString& uid, const QString& token, const QString& userName,
                                 const QString& password) override;
    HttpResult unregister(const QString& uid, const QString& token) override;
    HttpResult getLatestVersion() override;
    HttpResult getTerms(Terms terms, const QString& languageId) override;
    int exchange(const SyncProgress& onPullProgress, const SyncProgress& onPushProgress) override;

private:
    HttpResult answer(const QString& operation, const QStringList& arguments);
    void record(std::unique_lock<std::mutex>& lock, const QString& operation, const QStringList& arguments);

    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::map<QString, std::deque<HttpResult>> replies_;
    std::map<QString, HttpResult> defaults_;
    std::map<QString, int> held_; // operation → waiting calls; present while held
    QStringList calls_;
    std::vector<double> pullSteps_;
    std::vector<double> pushSteps_;
    int syncResult_ = 0;
};

} // namespace orbit::test
