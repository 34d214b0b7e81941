#include "core/sync/SyncHelper.h"

#include "core/base/Config.h"
#include "core/base/Log.h"
#include "core/db/dao/DeletionDao.h"
#include "core/reminder/AlarmManager.h"
#include "core/sync/DataPuller.h"
#include "core/sync/DataPusher.h"
#include "core/sync/ServerGateway.h"
#include "core/sync/SyncPoints.h"
#include "core/sync/WorkerPools.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <stdexcept>

namespace orbit {

namespace {

const QString kTag = QStringLiteral("SyncHelper");

// Hands progress values to the main thread. A value reported while the previous one still waits
// there replaces it, so a fast pull does not flood the UI with one event per record.
SyncProgress toMainThread(SyncProgress callback, QObject* context) {
    if (!callback)
        return {};
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return callback;
    struct Slot {
        std::atomic<double> latest{0.0};
        std::atomic<bool> pending{false};
    };
    auto slot = std::make_shared<Slot>();
    const bool guarded = context != nullptr;
    QPointer<QObject> guard(context);
    return [slot, callback = std::move(callback), app, guard, guarded](double value) {
        slot->latest.store(value);
        if (slot->pending.exchange(true))
            return;
        QMetaObject::invokeMethod(
            app,
            [slot, callback, guard, guarded] {
                slot->pending.store(false);
                if (guarded && !guard)
                    return;
                callback(slot->latest.load());
            },
            Qt::QueuedConnection);
    };
}

} // namespace

SyncHelper& SyncHelper::instance() {
    static SyncHelper helper;
    return helper;
}

void SyncHelper::setStateListener(std::function<void()> listener) {
    std::lock_guard lock(listenerMutex_);
    listener_ = std::move(listener);
}

void SyncHelper::notify() {
    std::function<void()> listener;
    {
        std::lock_guard lock(listenerMutex_);
        listener = listener_;
    }
    if (listener)
        listener();
}

bool SyncHelper::tryStart() {
    bool expected = false;
    if (!inProgress_.compare_exchange_strong(expected, true)) {
        Log::i(kTag, QStringLiteral("syncData() - ignore request as previous request is still working."));
        return false;
    }
    abandoned_.store(false);
    notify();
    return true;
}

void SyncHelper::finish() {
    inProgress_.store(false);
    notify();
}

void SyncHelper::abandon() {
    abandoned_.store(true);
}

void SyncHelper::checkAbandoned() const {
    if (abandoned_.load())
        throw std::runtime_error("the synchronisation was abandoned");
}

std::optional<QFuture<int>> SyncHelper::start(SyncProgress onPullProgress, SyncProgress onPushProgress,
                                              QObject* context) {
    if (!tryStart())
        return std::nullopt;
    SyncProgress pull = toMainThread(std::move(onPullProgress), context);
    SyncProgress push = toMainThread(std::move(onPushProgress), context);
    return QtConcurrent::run(&WorkerPools::sync(), [this, pull, push] { return run(pull, push); });
}

QFuture<int> SyncHelper::syncData(SyncProgress onPullProgress, SyncProgress onPushProgress, QObject* context) {
    if (std::optional<QFuture<int>> running = start(std::move(onPullProgress), std::move(onPushProgress), context))
        return *running;
    QPromise<int> promise;
    promise.start();
    promise.addResult(0);
    promise.finish();
    return promise.future();
}

int SyncHelper::syncDataBlocking(SyncProgress onPullProgress, SyncProgress onPushProgress) {
    if (!tryStart())
        return 0;
    return run(onPullProgress, onPushProgress);
}

// A run whose in-progress mark is set; the mark is cleared on every way out.
int SyncHelper::run(const SyncProgress& onPullProgress, const SyncProgress& onPushProgress) {
    int result = -999;
    try {
        result = ServerGateway::instance()->exchange(onPullProgress, onPushProgress);
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("Failed with ") + QString::fromUtf8(e.what()));
    } catch (...) {
        Log::e(kTag, QStringLiteral("Failed with unknown error"));
    }
    finish();
    return result;
}

int SyncHelper::exchange(const SyncProgress& onPullProgress, const SyncProgress& onPushProgress) {
    int result = 0;
    try {
        SyncCacheDao::deleteAll();
        if (!Config::isLoggedIn()) {
            if (onPullProgress)
                onPullProgress(1.0);
            if (onPushProgress)
                onPushProgress(1.0);
            return 0;
        }
        std::optional<SyncPoints> syncPoints = SyncPoints::loadSyncPoints();
        const std::optional<SyncPoints> fromPoints = SyncPoints::loadSyncPoints();
        if (!syncPoints || !fromPoints) {
            Log::e(kTag, QStringLiteral("Failed to load sync points."));
            return -999;
        }
        SyncHelper& helper = instance();
        DataPuller puller(onPullProgress, *syncPoints);
        const DataPuller::Result pulled = puller.pullChanges();
        Log::i(kTag, QStringLiteral("Pulled #") + QString::number(pulled.count));
        // Whatever the pull brought (even a part of it) may be due this week on this device.
        AlarmManager::instance().armPulledRecords();
        result = pulled.code;
        if (pulled.code != 0 && !pulled.requestFailed)
            return result;
        // A pull request that failed still lets the local changes go out; an abandoned run must not.
        helper.checkAbandoned();
        // Only the deletions that exist before the push reads them are forgotten afterwards; one
        // recorded while the push runs (the UI deletes as it likes) must survive to the next run.
        const qint64 deletionsRead = DeletionDao::lastRowId();
        DataPusher pusher(onPushProgress, *fromPoints, *syncPoints);
        const DataPusher::Result pushed = pusher.pushChanges();
        Log::i(kTag, QStringLiteral("Pushed #") + QString::number(pushed.count));
        // The pull's failure is the run's: a run that could not hear from the server did not succeed,
        // however well the push went. Like every failed run it stores nothing, so the next run starts
        // from the same points and pushes the same changes again, which the merge makes harmless.
        result = pulled.requestFailed ? pulled.code : pushed.code;
        if (result == 0) {
            helper.checkAbandoned();
            DeletionDao::deleteUpTo(deletionsRead);
            syncPoints->store();
        }
    } catch (const std::exception& e) {
        Log::e(kTag, QStringLiteral("Failed with ") + QString::fromUtf8(e.what()));
        result = -999;
    } catch (...) {
        Log::e(kTag, QStringLiteral("Failed with unknown error"));
        result = -999;
    }
    return result;
}

} // namespace orbit
