#pragma once

#include "core/backup/BackupInfo.h"
#include "core/backup/BackupRestore.h"
#include "core/backup/DataExchange.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace orbit {

// What screens ask of the backups, off the UI thread: each call runs on the core's worker pools and
// hands back a future for FutureResult::deliver. Progress reaches the UI thread, and only while
// `context` lives. A restore runs on the synchronisation thread, so it never overlaps a run.
class BackupService {
public:
    enum class ExportFormat { json, ics };
    struct ExportOutcome {
        bool ok = false;
        QString error;
        qint64 count = 0; // records (JSON) or items (iCalendar)
    };
    struct BackupOutcome {
        bool ok = false;
        std::optional<BackupInfo> backup;
    };
    using Progress = std::function<void(double)>;

    // The first start of a day: a backup on the request pool; the start never waits for it.
    static void startDailyBackup();

    static QFuture<std::vector<BackupInfo>> listAsync();
    static QFuture<BackupOutcome> backupNowAsync();
    static QFuture<BackupRestore::Result> restoreAsync(const QString& name, Progress progress, QObject* context);
    static QFuture<ExportOutcome> exportAsync(ExportFormat format, const QString& path, Progress progress,
                                              QObject* context);
    static ExportOutcome exportTo(ExportFormat format, const QString& path, const Progress& progress = {});
    static QFuture<DataExchange::ImportResult> importAsync(const QString& path);

    // Wraps a progress callback so its calls reach the main thread while `context` lives; a value
    // reported while the previous one still waits there replaces it.
    static Progress toMainThread(Progress callback, QObject* context);
};

} // namespace orbit
