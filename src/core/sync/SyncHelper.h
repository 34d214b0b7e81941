#pragma once

#include "core/sync/SyncProgress.h"

#include <QFuture>

#include <atomic>

class QObject;

namespace orbit {

// The one entry to synchronisation: pull the server's changes, push the local ones, and — only when
// both succeeded — store the new points and forget the pushed deletions. At most one run at a time.
class SyncHelper {
public:
    static SyncHelper& instance();

    // Starts a run on the sync worker thread (with its own database connection) and returns its result
    // code; take it with future.then(context, ...). A call while a run is in progress returns 0 at once.
    // The progress callbacks are called on the application's main thread, in order, the latest value
    // first when several are waiting; they are dropped once `context` (when given) is destroyed.
    QFuture<int> syncData(SyncProgress onPullProgress = {}, SyncProgress onPushProgress = {},
                          QObject* context = nullptr);

    // One run on the calling thread, callbacks called directly (worker threads, the command-line
    // companion). Same rules as syncData(); never throws.
    int syncDataBlocking(SyncProgress onPullProgress = {}, SyncProgress onPushProgress = {});

    bool isSyncing() const { return inProgress_.load(); }

private:
    SyncHelper() = default;
    bool tryStart();
    int run(const SyncProgress& onPullProgress, const SyncProgress& onPushProgress);

    std::atomic<bool> inProgress_{false};
};

} // namespace orbit
