#pragma once

#include "core/sync/DataMaintenance.h"
#include "core/sync/ServerGateway.h"
#include "core/sync/SyncProgress.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <memory>

namespace orbit {

// Everything the program does with its account and the service, in one place: each flow's request
// (through ServerGateway), what it stores, and the synchronisation it starts. Screens call the *Async
// forms, which run on the core's worker pools and hand back a future (take it with
// FutureResult::deliver); the command line and tests call the blocking forms on their own thread.
// Screens read the account through here too, never the preferences.
//
// The one instance lives on the main thread and tells screens whether a synchronisation is running or
// waiting, so a button can show it.
class AccountService : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        int rc = 0;             // the request's result code (0: the server accepted)
        bool stored = false;    // the answer was stored (Config::handleAccountData)
        bool isNewUser = false; // the server created the account with this request
        int syncResult = 0;     // the synchronisation run that followed (when one was awaited)
        bool ok() const { return rc == 0 && stored; }
    };
    struct Account {
        QString uid;
        QString primaryUid;
        bool loggedIn = false;
    };
    struct VersionCheck {
        bool ok = false;             // the service answered
        bool newerAvailable = false; // its latest build is above this program's
    };
    // Which terms text a screen asks for; screens name it here and never reach the gateway.
    using Terms = ServerGateway::Terms;

    // What becomes of the data on this computer when a login, sign-up or reset brings in another account
    // than the one they were synchronised with. Either way the sync points start over, so the new
    // account's data are pulled whole (the old points would hide its older records).
    enum class OtherAccountData {
        upload, // they stay and all of them are pushed to the new account
        erase,  // they are removed; the computer then holds the new account's data only
    };

    struct TermsText {
        bool ok = false;
        bool isText = false; // the answer was the terms' text (not some other value)
        QString text;
    };

    static AccountService& instance();

    // --- What screens show -------------------------------------------------------------------------
    static Account account();
    static bool isLoggedIn();
    // Only the primary login may delete the account; a secondary one is unbound first.
    static bool mayDeleteAccount();
    static bool isTermsAgreed();
    static void setTermsAgreed(bool agreed);
    static qint64 syncWatermark();
    // The account whose data this computer holds, when logging in as `email` would bring in another one
    // and there are data to decide about: the last login's id. Empty when there is nothing to ask (the
    // same account, no account before, or no data). Reads the database: call it off busy paths only.
    static QString otherAccountHoldingData(const QString& email);

    // --- Blocking flows (worker threads, orbit-cli) -------------------------------------------------
    // Each account flow reports success only once the answer is stored, the token included, and (for
    // login, sign-up and reset) the first synchronisation has run, so whoever opens the main view next
    // finds the account's data there. Only a login starts the watermark over: it may be another
    // account than the last one on this computer.
    // `otherData` applies only when the answer names another account than the last login's.
    static Outcome login(const QString& email, const QString& password,
                         OtherAccountData otherData = OtherAccountData::upload);
    static Outcome signup(const QString& email, const QString& password, const QString& authCode,
                          OtherAccountData otherData = OtherAccountData::upload);
    static Outcome resetPassword(const QString& email, const QString& password, const QString& authCode,
                                 OtherAccountData otherData = OtherAccountData::upload);
    // The account screen is usable again as soon as the answer is stored; the synchronisation that
    // follows runs behind it.
    static Outcome refreshAccount();
    static Outcome changePassword(const QString& newPassword);
    // Returns the result code; nothing is stored.
    static int requestAuthCode(const QString& email, const QString& serverLanguageId);
    // Returns once the token is gone from the secret store too, so a program closed right after the
    // log-out does not log in again at its next start.
    static void logout();
    // The local account is cleared whatever the server answered: the user asked to be gone, and a
    // server that cannot be reached must not keep them logged in. The local data stay; the sync points,
    // which only the deleted account understood, start over.
    static HttpResult deleteAccount();
    static VersionCheck checkLatestVersion();
    static TermsText terms(ServerGateway::Terms which, const QString& serverLanguageId);
    static DataMaintenance::Report maintainData();

    // --- The same, off the caller's thread ----------------------------------------------------------
    // The login, sign-up and reset futures end after the synchronisation run (on the sync thread).
    static QFuture<Outcome> loginAsync(const QString& email, const QString& password,
                                       OtherAccountData otherData = OtherAccountData::upload);
    static QFuture<Outcome> signupAsync(const QString& email, const QString& password, const QString& authCode,
                                        OtherAccountData otherData = OtherAccountData::upload);
    static QFuture<Outcome> resetPasswordAsync(const QString& email, const QString& password, const QString& authCode,
                                               OtherAccountData otherData = OtherAccountData::upload);
    static QFuture<Outcome> refreshAccountAsync();
    static QFuture<Outcome> changePasswordAsync(const QString& newPassword);
    static QFuture<int> requestAuthCodeAsync(const QString& email, const QString& serverLanguageId);
    static QFuture<void> logoutAsync();
    static QFuture<HttpResult> deleteAccountAsync();
    static QFuture<VersionCheck> checkLatestVersionAsync();
    static QFuture<TermsText> termsAsync(ServerGateway::Terms which, const QString& serverLanguageId);
    static QFuture<DataMaintenance::Report> maintainDataAsync();

    // --- Synchronisation asked for by screens (main thread) ------------------------------------------
    bool isSyncing() const;
    // "All data from scratch" was asked for while a run was going; it starts when that one ends.
    bool isFromScratchQueued() const;
    // Changed data only. While a run is in progress nothing starts and the future gives
    // HttpDefs::kSyncInProgress at once.
    QFuture<int> synchronise();
    // Resets the watermark and runs; while a run is in progress, waits for it and then runs (asked again
    // while waiting, it still runs once). The progress callbacks reach the main thread while `context`
    // lives.
    QFuture<int> synchroniseFromScratch(SyncProgress onPullProgress, SyncProgress onPushProgress, QObject* context);

    // The program is closing: a waiting run is dropped, the running one abandoned (its requests
    // aborted, its transaction rolled back, nothing stored as done) and the worker threads end.
    // Called when the application's event loop ends.
    void shutdown();

    static constexpr int kShutdownWaitMs = 5000;

Q_SIGNALS:
    // A run started or ended, or a run from scratch was queued; on the main thread.
    void syncStateChanged();

private:
    AccountService();
    void onSyncStateChanged();
    void startQueuedRun();

    struct QueuedRun;
    std::shared_ptr<QueuedRun> queued_;
    bool syncing_ = false;
};

} // namespace orbit
