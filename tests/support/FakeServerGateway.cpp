/*
 * Plays the server for tests: every request method passes its operation name and arguments to
 * answer(), which logs the call through record(), waits there while the operation is held, and
 * then picks the reply. exchange() shares record() but returns the result and progress set
 * beforehand instead of a scripted reply. One mutex guards all the state, and a held call gives it
 * up while it sleeps, so the test's thread can still script, count and release.
 */
#include "support/FakeServerGateway.h"

#include <QRegularExpression>

namespace orbit::test {

void FakeServerGateway::script(const QString& operation, HttpResult reply) {
    std::lock_guard lock(mutex_);
    replies_[operation].push_back(std::move(reply));
}

void FakeServerGateway::setDefault(const QString& operation, HttpResult reply) {
    std::lock_guard lock(mutex_);
    defaults_[operation] = std::move(reply);
}

QStringList FakeServerGateway::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

int FakeServerGateway::count(const QString& operation) const {
    std::lock_guard lock(mutex_);
    // The anchor and the word boundary match the operation name alone: "login" counts "login a,b"
    // but not an entry whose name merely starts with "login".
    return int(calls_.filter(QRegularExpression(QStringLiteral("^") + operation + QStringLiteral("\\b"))).size());
}

void FakeServerGateway::setSyncResult(int rc) {
    std::lock_guard lock(mutex_);
    syncResult_ = rc;
}

// Unlike scripted replies, the steps are not used up: each later run reports them again until they
// are replaced.
void FakeServerGateway::setSyncProgress(std::vector<double> pull, std::vector<double> push) {
    std::lock_guard lock(mutex_);
    pullSteps_ = std::move(pull);
    pushSteps_ = std::move(push);
}

void FakeServerGateway::hold(const QString& operation) {
    std::lock_guard lock(mutex_);
    // emplace leaves an existing entry alone, so holding an operation twice keeps its count of
    // waiting calls.
    held_.emplace(operation, 0);
}

void FakeServerGateway::release(const QString& operation) {
    std::lock_guard lock(mutex_);
    // The missing entry is what lets the waiters go. notify_all also wakes calls of other
    // operations, which find their own entry still present and sleep on.
    held_.erase(operation);
    released_.notify_all();
}

void FakeServerGateway::releaseAll() {
    std::lock_guard lock(mutex_);
    held_.clear();
    released_.notify_all();
}

int FakeServerGateway::waiting(const QString& operation) const {
    std::lock_guard lock(mutex_);
    auto it = held_.find(operation);
    return it == held_.end() ? 0 : it->second;
}

JsonValue FakeServerGateway::account(const QString& uid, const QString& primaryUid, const QString& token) {
    JsonValue data;
    data["Uid"] = uid.toStdString();
    data["PrimaryUid"] = primaryUid.toStdString();
    data["LoginToken"] = token.toStdString();
    data["UserName"] = "tester";
    return data;
}

HttpResult FakeServerGateway::ok(JsonValue data) {
    return HttpResult{std::move(data), true, 0};
}

HttpResult FakeServerGateway::refused(int rc) {
    return HttpResult{nullptr, false, rc};
}

// The caller must hold `lock`. The entry is logged before the wait, so calls() already shows a
// call that is still held.
void FakeServerGateway::record(std::unique_lock<std::mutex>& lock, const QString& operation,
                               const QStringList& arguments) {
    calls_ << (arguments.isEmpty() ? operation : operation + QLatin1Char(' ') + arguments.join(QLatin1Char(',')));
    auto held = held_.find(operation);
    if (held == held_.end())
        return;
    ++held->second;
    // Waiting unlocks the mutex, without which release() could never get in. The predicate looks
    // the operation up again because release() erases the entry `held` points to.
    released_.wait(lock, [this, &operation] { return held_.find(operation) == held_.end(); });
}

HttpResult FakeServerGateway::answer(const QString& operation, const QStringList& arguments) {
    std::unique_lock lock(mutex_);
    record(lock, operation, arguments);
    // The reply is chosen after the wait, so one scripted while the call was held still counts.
    auto& queue = replies_[operation];
    if (!queue.empty()) {
        HttpResult reply = std::move(queue.front());
        queue.pop_front();
        return reply;
    }
    // A default is copied and stays: with two scripted replies, the third call and those after it
    // get the default.
    if (auto it = defaults_.find(operation); it != defaults_.end())
        return it->second;
    return refused(-9);
}

HttpResult FakeServerGateway::login(const QString& email, const QString& password) {
    return answer(QStringLiteral("login"), {email, password});
}

HttpResult FakeServerGateway::signup(const QString& email, const QString& password, const QString& authCode) {
    return answer(QStringLiteral("signup"), {email, password, authCode});
}

// Logged as "getAuthCode", not under the method's name; script(), hold() and count() need that
// string. The two account info methods likewise use "getUserInfo" and "changeUserInfo".
HttpResult FakeServerGateway::requestAuthCode(const QString& email, const QString& languageId) {
    return answer(QStringLiteral("getAuthCode"), {email, languageId});
}

HttpResult FakeServerGateway::resetPassword(const QString& email, const QString& password, const QString& authCode) {
    return answer(QStringLiteral("resetPassword"), {email, password, authCode});
}

HttpResult FakeServerGateway::getAccountInfo(const QString& uid, const QString& token) {
    return answer(QStringLiteral("getUserInfo"), {uid, token});
}

HttpResult FakeServerGateway::changeAccountInfo(const QString& uid, const QString& token, const QString& userName,
                                                const QString& password) {
    return answer(QStringLiteral("changeUserInfo"), {uid, token, userName, password});
}

HttpResult FakeServerGateway::unregister(const QString& uid, const QString& token) {
    return answer(QStringLiteral("unregister"), {uid, token});
}

HttpResult FakeServerGateway::getLatestVersion() {
    return answer(QStringLiteral("getLatestVersion"), {});
}

HttpResult FakeServerGateway::getTerms(Terms terms, const QString& languageId) {
    return answer(
        QStringLiteral("getTerms"),
        {terms == Terms::serviceAgreement ? QStringLiteral("service") : QStringLiteral("privacy"), languageId});
}

int FakeServerGateway::exchange(const SyncProgress& onPullProgress, const SyncProgress& onPushProgress) {
    std::vector<double> pull, push;
    int result = 0;
    {
        // The settings are copied under the lock and the callbacks run after it is freed, so a
        // callback may call this gateway without deadlocking on the mutex.
        std::unique_lock lock(mutex_);
        record(lock, QStringLiteral("syncData"), {});
        pull = pullSteps_;
        push = pushSteps_;
        result = syncResult_;
    }
    for (double value : pull) {
        if (onPullProgress)
            onPullProgress(value);
    }
    for (double value : push) {
        if (onPushProgress)
            onPushProgress(value);
    }
    // The steps above are reported in full even when this is a failure code.
    return result;
}

} // namespace orbit::test
