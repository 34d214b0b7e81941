#pragma once

#include "core/backup/BackupInfo.h"
#include "core/backup/BackupReason.h"

#include <QString>

#include <optional>
#include <vector>

namespace orbit {

// The backups folder beside the data file. Every copy is made with SQLite's online backup API from a
// connection of its own, so it is one consistent snapshot even while other threads write; a file copy
// of a live WAL database could miss committed pages. A copy is written under a hidden name and
// renamed when complete, so the folder only ever lists whole backups.
class BackupStore {
public:
    static constexpr int kDailyKept = 7;
    static constexpr int kOtherKept = 10;

    // <documents>/backups; empty when the documents folder cannot be resolved.
    static QString folder();
    // The backups folder beside a data file.
    static QString folderFor(const QString& databasePath);

    // Backs up the data file now; older copies beyond the retention are removed. Throws on failure
    // (the partial file is removed). `databasePath` empty: the program's data file, opened (and so
    // created) first; the schema upgrade names the file it is upgrading.
    static BackupInfo create(BackupReason reason, const QString& databasePath = QString());
    // create() for the steps that back up before they act: a failure is logged, never thrown.
    static std::optional<BackupInfo> createLogged(BackupReason reason, const QString& databasePath = QString());
    // True while no daily backup was taken on the local calendar day of `now` (`dir` empty: folder()).
    static bool isDailyDue(qint64 now, const QString& dir = QString());
    // The first start of a day backs up; logged and swallowed on failure. The start-up names the file
    // it opened, so the work on another thread depends on nothing that may change meanwhile.
    static std::optional<BackupInfo> createDailyIfDue(const QString& databasePath = QString());

    // Newest first, with their record counts.
    static std::vector<BackupInfo> list();
    // The backup of that file name (a bare name, nothing else), or none.
    static std::optional<BackupInfo> find(const QString& name);
    // Keeps the last kDailyKept daily copies and the last kOtherKept others (`dir` empty: folder()).
    static void prune(const QString& dir = QString());

    // Parses a backup file name; none when it is not one of ours.
    static std::optional<BackupInfo> parseName(const QString& name);
    static QString fileName(qint64 time, BackupReason reason);
    // Rows per synchronised table of a database file opened read-only; throws when it cannot be read.
    static std::map<QString, qint64> countRecords(const QString& path);

    static const QString kLogTag;
};

} // namespace orbit
