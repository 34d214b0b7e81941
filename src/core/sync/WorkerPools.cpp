#include "core/sync/WorkerPools.h"

#include "core/base/Log.h"

#include <memory>
#include <mutex>

namespace orbit {

namespace {

struct Pools {
    std::mutex mutex;
    std::unique_ptr<QThreadPool> sync;
    std::unique_ptr<QThreadPool> requests;
};

Pools& pools() {
    // Never destroyed: a pool still busy at exit must not be joined by a static destructor.
    static Pools* all = new Pools;
    return *all;
}

QThreadPool& ensure(std::unique_ptr<QThreadPool>& slot, int threads, int expiryMs) {
    std::lock_guard lock(pools().mutex);
    if (!slot) {
        slot = std::make_unique<QThreadPool>();
        slot->setMaxThreadCount(threads);
        slot->setExpiryTimeout(expiryMs);
    }
    return *slot;
}

void finish(std::unique_ptr<QThreadPool>& slot, const char* name, int timeoutMs) {
    std::unique_ptr<QThreadPool> pool;
    {
        std::lock_guard lock(pools().mutex);
        pool = std::move(slot);
    }
    if (!pool)
        return;
    if (pool->waitForDone(timeoutMs))
        return; // the pool's destructor ends its threads
    // Joining would block for as long as the work takes; the threads are left to the end of the process.
    Log::e(QStringLiteral("WorkerPools"),
           QStringLiteral("shutdown() - the %1 pool is still busy").arg(QString::fromLatin1(name)));
    (void)pool.release();
}

} // namespace

QThreadPool& WorkerPools::sync() {
    return ensure(pools().sync, 1, -1);
}

QThreadPool& WorkerPools::requests() {
    // Requests wait on the network far more than they compute: more threads than cores.
    return ensure(pools().requests, 4, 30000);
}

bool WorkerPools::waitForIdle(int timeoutMs) {
    // A request may start a run (a login synchronises), so the request pool is waited for first.
    return requests().waitForDone(timeoutMs) && sync().waitForDone(timeoutMs) && requests().waitForDone(timeoutMs);
}

void WorkerPools::shutdown(int timeoutMs) {
    finish(pools().requests, "request", timeoutMs);
    finish(pools().sync, "sync", timeoutMs);
}

} // namespace orbit
