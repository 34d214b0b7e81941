/*
 * Moves backup, restore, export and import work off the calling thread and returns each result as
 * a future, except for the daily backup, which is started without one. A restore is queued on the
 * sync pool, while the other futures come from WorkerPools::run. Restore and export first pass
 * their progress callback through toMainThread, so the worker calls a wrapper and the caller's
 * function runs from the application's event loop.
 */
#include "core/backup/BackupService.h"

#include "core/backup/BackupStore.h"
#include "core/backup/IcsExport.h"
#include "core/db/AppDatabase.h"
#include "core/sync/WorkerPools.h"

#include <QCoreApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>

namespace orbit {

void BackupService::startDailyBackup() {
    const QString path = AppDatabase::instance().path();
    WorkerPools::requests().start([path] { BackupStore::createDailyIfDue(path); });
}

QFuture<std::vector<BackupInfo>> BackupService::listAsync() {
    return WorkerPools::run([] { return BackupStore::list(); });
}

QFuture<BackupService::BackupOutcome> BackupService::backupNowAsync() {
    return WorkerPools::run([] {
        std::optional<BackupInfo> backup = BackupStore::createLogged(BackupReason::manual);
        // Braced initialisers are evaluated left to right, so has_value() is read before the move.
        return BackupOutcome{backup.has_value(), std::move(backup)};
    });
}

QFuture<BackupRestore::Result> BackupService::restoreAsync(const QString& name, Progress progress, QObject* context) {
    Progress onMain = toMainThread(std::move(progress), context);
    return QtConcurrent::run(&WorkerPools::sync(), [name, onMain] { return BackupRestore::restore(name, onMain); });
}

BackupService::ExportOutcome BackupService::exportTo(ExportFormat format, const QString& path,
                                                     const Progress& progress) {
    if (format == ExportFormat::ics) {
        const IcsExport::Result result = IcsExport::exportIcs(path, progress);
        return {result.ok, result.error, result.items};
    }
    const DataExchange::ExportResult result = DataExchange::exportJson(path, progress);
    return {result.ok, result.error, result.records};
}

QFuture<BackupService::ExportOutcome> BackupService::exportAsync(ExportFormat format, const QString& path,
                                                                 Progress progress, QObject* context) {
    Progress onMain = toMainThread(std::move(progress), context);
    return WorkerPools::run([format, path, onMain] { return exportTo(format, path, onMain); });
}

QFuture<DataExchange::ImportResult> BackupService::importAsync(const QString& path) {
    return WorkerPools::run([path] { return DataExchange::importJson(path); });
}

BackupService::Progress BackupService::toMainThread(Progress callback, QObject* context) {
    if (!callback)
        return {};
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to post to, so the callback runs
    // directly on the reporting thread.
    if (!app)
        return callback;
    struct Slot {
        std::atomic<double> latest{0.0};
        std::atomic<bool> pending{false};
    };
    auto slot = std::make_shared<Slot>();
    QPointer<QObject> guard(context);
    // Posted to the application object, which outlives every screen; the guard is checked on the
    // main thread, where the screen is destroyed.
    return [slot, callback = std::move(callback), app, guard](double value) {
        // Stored before the flag is tested, so a call already queued picks this value up. Reports
        // of 0.1, 0.2 and 0.3 made before the main thread runs give one call with 0.3.
        slot->latest.store(value);
        if (slot->pending.exchange(true))
            return;
        QMetaObject::invokeMethod(
            app,
            [slot, callback, guard] {
                // Cleared before the value is read: a report arriving after the read then queues a
                // new call. In the reverse order a final 1.0 could be stored, find the flag still
                // set and be lost.
                slot->pending.store(false);
                // A null context gives a null guard too, so the callback is then dropped.
                if (!guard)
                    return;
                callback(slot->latest.load());
            },
            Qt::QueuedConnection);
    };
}

} // namespace orbit
