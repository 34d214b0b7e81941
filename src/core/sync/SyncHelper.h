#pragma once

#include "core/sync/SyncProgress.h"

#include <QFuture>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

class QObject;

namespace orbit {

// The one entry to synchronisation, so at most one run exists at a time. The points are stored and the
// pushed deletions forgotten only after a run in which the pull and the push both succeeded: any other
// run is repeated from the same place next time, and the merge makes a record met twice harmless. A run
// whose pull request failed still pushes (the local changes do not wait for the server's), but reports
// the pull's code and so stores nothing. The run itself goes through ServerGateway::exchange(), so tests
// can script it.
class SyncHelper {
public:
    static SyncHelper& instance();

    // Starts a run on the sync thread (with its own database connection) and returns its result code;
    // a call while a run is in progress returns 0 at once. The progress callbacks are called on the
    // application's main thread, in order, the latest value first when several are waiting; they are
    // dropped once `context` (when given) is destroyed.
    QFuture<int> syncData(SyncProgress onPullProgress = {}, SyncProgress onPushProgress = {},
                          QObject* context = nullptr);
    // As syncData(), but says when a run is already in progress instead of pretending to have run:
    // nothing then (after the log line about ignoring the request).
    std::optional<QFuture<int>> start(SyncProgress onPullProgress = {}, SyncProgress onPushProgress = {},
                                      QObject* context = nullptr);

    // One run on the calling thread, callbacks called directly (worker threads, the command-line
    // companion). Same rules as syncData(); never throws.
    int syncDataBlocking(SyncProgress onPullProgress = {}, SyncProgress onPushProgress = {});

    bool isSyncing() const { return inProgress_.load(); }

    // Called on whichever thread a run starts or ends on (AccountService turns it into a signal).
    void setStateListener(std::function<void()> listener);

    // Ends the run in progress as soon as it notices: before its next request, between two merged
    // records (the answer's transaction rolls back), before it stores anything. It then fails as any
    // run that throws does, so its points and deletions stay as they were. The next run starts afresh.
    void abandon();
    // Throws when the run in progress was abandoned; the puller and pusher ask between their steps.
    void checkAbandoned() const;

    // The pull and push of a run whose in-progress mark is set: caches emptied, points loaded, pull,
    // push, and the points stored when both succeeded. The gateway to the service runs this; never throws.
    static int exchange(const SyncProgress& onPullProgress, const SyncProgress& onPushProgress);

private:
    SyncHelper() = default;
    bool tryStart();
    void finish();
    int run(const SyncProgress& onPullProgress, const SyncProgress& onPushProgress);
    void notify();

    std::atomic<bool> inProgress_{false};
    std::atomic<bool> abandoned_{false};
    std::mutex listenerMutex_;
    std::function<void()> listener_;
};

} // namespace orbit
