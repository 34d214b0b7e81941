#include "core/sync/AccountService.h"

#include "core/backup/BackupStore.h"
#include "core/base/Config.h"
#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/base/Version.h"
#include "core/sync/HttpClient.h"
#include "core/sync/HttpDefs.h"
#include "core/sync/LocalData.h"
#include "core/sync/SyncHelper.h"
#include "core/sync/SyncPoints.h"
#include "core/sync/WorkerPools.h"
#include "core/undo/UndoStack.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <QThread>
#include <QUrl>

#include <optional>

namespace orbit {

namespace {

// The settings screen's log tag: the deletion's log line keeps the wording it always had.
const QString kSettingsTag = QStringLiteral("_SettingsViewState");

const QString kTag = QStringLiteral("AccountService");

enum class Watermark { keep, reset };

using OtherAccountData = AccountService::OtherAccountData;

// Ids are compared as the server would: stored ones may be percent-encoded, and case does not make
// another address.
bool isSameAccount(const QString& a, const QString& b) {
    return QUrl::fromPercentEncoding(a.toUtf8()).compare(QUrl::fromPercentEncoding(b.toUtf8()), Qt::CaseInsensitive) ==
           0;
}

// The account an answer brings in, when it names one.
QString answerUid(const HttpResult& answer) {
    if (!answer.data.is_object())
        return QString();
    auto uid = answer.data.find("Uid");
    return uid != answer.data.end() && uid->is_string() ? QString::fromStdString(uid->get<std::string>()) : QString();
}

// Done before the answer is stored, so that no moment exists in which the new account is logged in
// with the old account's points or data. Returns false (and logs) when the data could not be erased.
bool startAnotherAccount(OtherAccountData otherData) {
    // Whichever way the person chose, the data as it was stays in a backup.
    BackupStore::createLogged(BackupReason::accountSwitch);
    try {
        if (otherData == OtherAccountData::erase) {
            LocalData::erase();
        } else {
            // Every record here is new to the account logging in, those older than this installation
            // (pulled from the last account) included.
            SharedPrefs::instance().setInstallTime(0);
        }
        SyncPoints().store();
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("Failed to start another account's data with ") + QString::fromUtf8(e.what()));
        return false;
    }
    Log::i(kTag, otherData == OtherAccountData::erase
                     ? QStringLiteral("Another account logged in: local data erased, sync points reset.")
                     : QStringLiteral("Another account logged in: local data kept for it, sync points reset."));
    return true;
}

// Request → (another account's data) → store the account → (watermark). The token has reached the
// secret store when this returns, so a flow never reports a login the next start would not find.
// `otherData` is given by the flows that may bring in another account than the last one.
AccountService::Outcome storeAnswer(const HttpResult& answer, Watermark watermark,
                                    std::optional<OtherAccountData> otherData = std::nullopt) {
    AccountService::Outcome outcome;
    outcome.rc = answer.rc;
    if (!answer.ok)
        return outcome;
    if (otherData) {
        const QString previousUid = SharedPrefs::instance().getUid();
        const QString newUid = answerUid(answer);
        if (!previousUid.isEmpty() && !newUid.isEmpty() && !isSameAccount(previousUid, newUid) &&
            !startAnotherAccount(*otherData))
            return outcome;
    }
    const Config::AccountResult stored = Config::handleAccountData(answer.data);
    SharedPrefs::instance().flushSecrets();
    outcome.stored = stored.ok;
    outcome.isNewUser = stored.isNewUser;
    if (stored.ok && watermark == Watermark::reset)
        SharedPrefs::instance().resetWatermark();
    return outcome;
}

AccountService::Outcome synchronisedAfter(AccountService::Outcome outcome) {
    if (outcome.ok())
        outcome.syncResult = SyncHelper::instance().syncDataBlocking();
    return outcome;
}

// Work on the pools must be ended before the program is, so the service that ends it exists first.
template <typename Work> auto onRequestPool(Work&& work) {
    (void)AccountService::instance();
    return WorkerPools::run(std::forward<Work>(work));
}

template <typename T> QFuture<T> finished(T value) {
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

// The request on the request pool, the run that follows on the sync thread, so a login never waits
// behind a run and a run never shares a thread with a request.
template <typename Request> QFuture<AccountService::Outcome> requestThenSynchronise(Request request) {
    return onRequestPool(std::move(request)).then(&WorkerPools::sync(), &synchronisedAfter);
}

} // namespace

struct AccountService::QueuedRun {
    QPromise<int> promise;
    SyncProgress onPull;
    SyncProgress onPush;
    QPointer<QObject> context;
    bool hasContext = false;
};

AccountService& AccountService::instance() {
    static AccountService* service = new AccountService;
    return *service;
}

AccountService::AccountService() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (thread() != app->thread())
            moveToThread(app->thread());
        connect(app, &QCoreApplication::aboutToQuit, this, &AccountService::shutdown);
    }
    // Runs start and end on worker threads; screens hear of it on the main thread.
    SyncHelper::instance().setStateListener(
        [this] { QMetaObject::invokeMethod(this, &AccountService::onSyncStateChanged, Qt::QueuedConnection); });
}

// --- What screens show ---------------------------------------------------------------------------

AccountService::Account AccountService::account() {
    const SharedPrefs& prefs = SharedPrefs::instance();
    return {prefs.getUid(), prefs.getPrimaryUid(), Config::isLoggedIn()};
}

bool AccountService::isLoggedIn() {
    return Config::isLoggedIn();
}

bool AccountService::mayDeleteAccount() {
    const SharedPrefs& prefs = SharedPrefs::instance();
    return prefs.getUid() == prefs.getPrimaryUid();
}

bool AccountService::isTermsAgreed() {
    return SharedPrefs::instance().isTermsAgreed();
}

void AccountService::setTermsAgreed(bool agreed) {
    SharedPrefs::instance().setTermsAgreed(agreed);
}

qint64 AccountService::syncWatermark() {
    return SharedPrefs::instance().getSyncPoint();
}

QString AccountService::otherAccountHoldingData(const QString& email) {
    const QString previousUid = SharedPrefs::instance().getUid();
    if (previousUid.isEmpty() || isSameAccount(previousUid, email) || LocalData::isEmpty())
        return QString();
    return QUrl::fromPercentEncoding(previousUid.toUtf8());
}

// --- Blocking flows --------------------------------------------------------------------------------

AccountService::Outcome AccountService::login(const QString& email, const QString& password,
                                              OtherAccountData otherData) {
    // A fresh login pulls everything again; sign-up and reset keep the watermark.
    return synchronisedAfter(
        storeAnswer(ServerGateway::instance()->login(email, password), Watermark::reset, otherData));
}

AccountService::Outcome AccountService::signup(const QString& email, const QString& password, const QString& authCode,
                                               OtherAccountData otherData) {
    return synchronisedAfter(
        storeAnswer(ServerGateway::instance()->signup(email, password, authCode), Watermark::keep, otherData));
}

AccountService::Outcome AccountService::resetPassword(const QString& email, const QString& password,
                                                      const QString& authCode, OtherAccountData otherData) {
    return synchronisedAfter(
        storeAnswer(ServerGateway::instance()->resetPassword(email, password, authCode), Watermark::keep, otherData));
}

AccountService::Outcome AccountService::refreshAccount() {
    const SharedPrefs& prefs = SharedPrefs::instance();
    const Outcome outcome =
        storeAnswer(ServerGateway::instance()->getAccountInfo(prefs.getUid(), prefs.getLoginToken()), Watermark::reset);
    // The screen is usable again before the run ends; the run only refreshes what it shows.
    if (outcome.ok())
        SyncHelper::instance().syncData();
    return outcome;
}

AccountService::Outcome AccountService::changePassword(const QString& newPassword) {
    const SharedPrefs& prefs = SharedPrefs::instance();
    return storeAnswer(ServerGateway::instance()->changeAccountInfo(prefs.getUid(), prefs.getLoginToken(),
                                                                    prefs.getUserName(), newPassword),
                       Watermark::keep);
}

int AccountService::requestAuthCode(const QString& email, const QString& serverLanguageId) {
    return ServerGateway::instance()->requestAuthCode(email, serverLanguageId).rc;
}

void AccountService::logout() {
    // What this window could take back belongs to the account that did it.
    UndoStack::instance().clear();
    Config::logout();
    SharedPrefs::instance().flushSecrets();
}

HttpResult AccountService::deleteAccount() {
    BackupStore::createLogged(BackupReason::accountDeletion);
    SharedPrefs& prefs = SharedPrefs::instance();
    const HttpResult answer = ServerGateway::instance()->unregister(prefs.getUid(), prefs.getLoginToken());
    Log::i(kSettingsTag, QStringLiteral("_unregisterAccount() => (%1, %2, %3)")
                             .arg(QString::fromStdString(answer.data.dump()),
                                  answer.ok ? QStringLiteral("true") : QStringLiteral("false"))
                             .arg(answer.rc));
    prefs.setTermsAgreed(false);
    prefs.resetWatermark();
    SyncPoints().store();
    prefs.setUserName(QString());
    prefs.setUid(QString());
    prefs.setPrimaryUid(QString());
    logout();
    return answer;
}

AccountService::VersionCheck AccountService::checkLatestVersion() {
    const HttpResult answer = ServerGateway::instance()->getLatestVersion();
    if (!answer.ok)
        return {};
    const qint64 latest = answer.data.is_number_integer() ? answer.data.get<qint64>() : 0;
    bool numeric = false;
    qint64 current = QString::fromLatin1(version::kBuildNumber).toLongLong(&numeric);
    if (!numeric)
        current = 0;
    return {true, current < latest};
}

AccountService::TermsText AccountService::terms(ServerGateway::Terms which, const QString& serverLanguageId) {
    const HttpResult answer = ServerGateway::instance()->getTerms(which, serverLanguageId);
    if (!answer.ok)
        return {};
    if (!answer.data.is_string())
        return {true, false, QString()};
    return {true, true, QString::fromStdString(answer.data.get<std::string>())};
}

DataMaintenance::Report AccountService::maintainData() {
    return DataMaintenance::run();
}

// --- Off the caller's thread -----------------------------------------------------------------------

QFuture<AccountService::Outcome> AccountService::loginAsync(const QString& email, const QString& password,
                                                            OtherAccountData otherData) {
    return requestThenSynchronise(
        [=] { return storeAnswer(ServerGateway::instance()->login(email, password), Watermark::reset, otherData); });
}

QFuture<AccountService::Outcome> AccountService::signupAsync(const QString& email, const QString& password,
                                                             const QString& authCode, OtherAccountData otherData) {
    return requestThenSynchronise([=] {
        return storeAnswer(ServerGateway::instance()->signup(email, password, authCode), Watermark::keep, otherData);
    });
}

QFuture<AccountService::Outcome> AccountService::resetPasswordAsync(const QString& email, const QString& password,
                                                                    const QString& authCode,
                                                                    OtherAccountData otherData) {
    return requestThenSynchronise([=] {
        return storeAnswer(ServerGateway::instance()->resetPassword(email, password, authCode), Watermark::keep,
                           otherData);
    });
}

QFuture<AccountService::Outcome> AccountService::refreshAccountAsync() {
    return onRequestPool(&AccountService::refreshAccount);
}

QFuture<AccountService::Outcome> AccountService::changePasswordAsync(const QString& newPassword) {
    return onRequestPool([newPassword] { return changePassword(newPassword); });
}

QFuture<int> AccountService::requestAuthCodeAsync(const QString& email, const QString& serverLanguageId) {
    return onRequestPool([=] { return requestAuthCode(email, serverLanguageId); });
}

QFuture<void> AccountService::logoutAsync() {
    return onRequestPool(&AccountService::logout);
}

QFuture<HttpResult> AccountService::deleteAccountAsync() {
    return onRequestPool(&AccountService::deleteAccount);
}

QFuture<AccountService::VersionCheck> AccountService::checkLatestVersionAsync() {
    return onRequestPool(&AccountService::checkLatestVersion);
}

QFuture<AccountService::TermsText> AccountService::termsAsync(ServerGateway::Terms which,
                                                              const QString& serverLanguageId) {
    return onRequestPool([=] { return terms(which, serverLanguageId); });
}

QFuture<DataMaintenance::Report> AccountService::maintainDataAsync() {
    return onRequestPool(&AccountService::maintainData);
}

// --- Synchronisation asked for by screens ----------------------------------------------------------

bool AccountService::isSyncing() const {
    return SyncHelper::instance().isSyncing();
}

bool AccountService::isFromScratchQueued() const {
    return queued_ != nullptr;
}

QFuture<int> AccountService::synchronise() {
    if (std::optional<QFuture<int>> run = SyncHelper::instance().start())
        return *run;
    return finished(HttpDefs::kSyncInProgress);
}

QFuture<int> AccountService::synchroniseFromScratch(SyncProgress onPullProgress, SyncProgress onPushProgress,
                                                    QObject* context) {
    SharedPrefs::instance().resetWatermark();
    // On the one sync thread ahead of the run, so the copy is of the data before the run merges.
    WorkerPools::sync().start([] { BackupStore::createLogged(BackupReason::fromScratch); });
    if (!queued_) {
        if (std::optional<QFuture<int>> run = SyncHelper::instance().start(onPullProgress, onPushProgress, context))
            return *run;
        queued_ = std::make_shared<QueuedRun>();
        queued_->promise.start();
    }
    // Asked again while waiting: still one run, reporting to the latest screen that asked.
    queued_->onPull = std::move(onPullProgress);
    queued_->onPush = std::move(onPushProgress);
    queued_->context = context;
    queued_->hasContext = context != nullptr;
    Q_EMIT syncStateChanged();
    return queued_->promise.future();
}

void AccountService::onSyncStateChanged() {
    if (queued_ && !SyncHelper::instance().isSyncing())
        startQueuedRun();
    Q_EMIT syncStateChanged();
}

void AccountService::startQueuedRun() {
    std::shared_ptr<QueuedRun> queued = queued_;
    // A screen that asked and went away still gets its run, without progress.
    const bool screenGone = queued->hasContext && !queued->context;
    std::optional<QFuture<int>> run =
        screenGone ? SyncHelper::instance().start()
                   : SyncHelper::instance().start(queued->onPull, queued->onPush, queued->context.data());
    if (!run)
        return; // another run came first; this one waits for its end too
    queued_.reset();
    run->then([queued](int result) {
        queued->promise.addResult(result);
        queued->promise.finish();
    });
}

void AccountService::shutdown() {
    if (queued_) {
        queued_->promise.addResult(HttpDefs::kLocalFailure);
        queued_->promise.finish();
        queued_.reset();
    }
    SyncHelper::instance().abandon();
    HttpClient::instance().shutdown();
    WorkerPools::shutdown(kShutdownWaitMs);
}

} // namespace orbit
