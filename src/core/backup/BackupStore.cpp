/*
 * Makes, names, lists and prunes the backup files in the folder beside the database. The file name
 * carries the time and the reason, so a directory scan is enough to order backups, apply retention
 * and see whether today's daily copy exists. Opening the files is left to the record counts.
 * create() copies the database under a hidden name, renames the finished copy and then prunes;
 * createLogged() and createDailyIfDue() wrap it for callers that must not be interrupted by an
 * exception.
 */
#include "core/backup/BackupStore.h"

#include "core/base/Clock.h"
#include "core/base/Log.h"
#include "core/base/Paths.h"
#include "core/db/AppDatabase.h"
#include "core/db/SyncTables.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace orbit {

const QString BackupStore::kLogTag = QStringLiteral("Backups");

namespace {

// Hyphens stand where a time would have colons, which Windows does not allow in file names. The
// fields have a fixed width from year down to millisecond, so names also sort by time.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd'T'HH-mm-ss-zzz");

// A raw connection, closed on every way out.
struct Handle {
    sqlite3* db = nullptr;
    // SQLite accepts a null handle here, and a failed open can still leave a connection that has
    // to be closed, so the destructor needs no check.
    ~Handle() { sqlite3_close_v2(db); }
    // The handle stays null when SQLite could not allocate the connection, and then there is no
    // connection to ask for a message.
    std::string error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

void openOrThrow(Handle& handle, const QString& target, int flags, const char* what) {
    const QByteArray name = target.toUtf8();
    if (sqlite3_open_v2(name.constData(), &handle.db, flags, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("cannot open ") + what + ": " + handle.error());
    // Statements on this connection wait up to five seconds for another connection's lock before
    // they report busy.
    sqlite3_busy_timeout(handle.db, 5000);
}

void execOrThrow(Handle& handle, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(handle.db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied first because sqlite3_free releases the buffer that message points
        // to.
        const std::string text = message ? message : handle.error();
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

// Every backup of the folder, newest first, without opening the files.
std::vector<BackupInfo> scan(const QString& dir = BackupStore::folder()) {
    std::vector<BackupInfo> found;
    if (dir.isEmpty())
        return found;
    // A copy still in progress starts with a dot and ends in .partial, so this pattern does not
    // match it.
    const QFileInfoList files = QDir(dir).entryInfoList({QStringLiteral("orbit-*.sqlite")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        if (std::optional<BackupInfo> info = BackupStore::parseName(file.fileName())) {
            info->path = file.absoluteFilePath();
            info->bytes = file.size();
            found.push_back(std::move(*info));
        }
    }
    // The name breaks a tie between two backups of the same millisecond, which keeps the order the
    // same from one scan to the next.
    std::sort(found.begin(), found.end(), [](const BackupInfo& a, const BackupInfo& b) {
        return a.time != b.time ? a.time > b.time : a.name > b.name;
    });
    return found;
}

} // namespace

QString BackupStore::folder() {
    const QString documents = Paths::documentsDir();
    return documents.isEmpty() ? QString() : documents + QStringLiteral("/backups");
}

QString BackupStore::folderFor(const QString& databasePath) {
    return QFileInfo(databasePath).absolutePath() + QStringLiteral("/backups");
}

// Time 0 gives orbit-1970-01-01T00-00-00-000Z- followed by the reason's name and .sqlite. A change
// of this layout has to be made in the pattern of parseName() too, or scan() no longer lists the
// files.
QString BackupStore::fileName(qint64 time, BackupReason reason) {
    return QStringLiteral("orbit-") + QDateTime::fromMSecsSinceEpoch(time, Qt::UTC).toString(kTimeFormat) +
           QStringLiteral("Z-") + BackupReasons::name(reason) + QStringLiteral(".sqlite");
}

std::optional<BackupInfo> BackupStore::parseName(const QString& name) {
    static const QRegularExpression pattern(
        QStringLiteral("^orbit-(\\d{4}-\\d{2}-\\d{2}T\\d{2}-\\d{2}-\\d{2}-\\d{3})Z-([a-z-]+)\\.sqlite$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    QDateTime time = QDateTime::fromString(match.captured(1), kTimeFormat);
    const std::optional<BackupReason> reason = BackupReasons::fromName(match.captured(2));
    // The pattern checks digits, not the calendar: month 13 gets through it and is refused here,
    // as is a reason that BackupReasons does not know.
    if (!time.isValid() || !reason)
        return std::nullopt;
    time.setTimeSpec(Qt::UTC);
    BackupInfo info;
    info.name = name;
    info.time = time.toMSecsSinceEpoch();
    info.reason = *reason;
    return info;
}

BackupInfo BackupStore::create(BackupReason reason, const QString& databasePath) {
    QString source = databasePath;
    if (source.isEmpty()) {
        // The program's own file is opened (created on a first start) through the database object, so
        // the copy is of the file every thread uses.
        AppDatabase::instance().connection();
        source = AppDatabase::instance().path();
    }
    const QString dir = source.isEmpty() ? QString() : folderFor(source);
    if (source.isEmpty() || dir.isEmpty())
        throw std::runtime_error("the documents folder cannot be resolved");
    if (!QFileInfo::exists(source))
        throw std::runtime_error("there is no data file to back up");
    if (!QDir().mkpath(dir))
        throw std::runtime_error("cannot create the backups folder");

    qint64 time = Clock::now();
    while (QFileInfo::exists(dir + QLatin1Char('/') + fileName(time, reason)))
        ++time; // two backups in one millisecond still get a name each
    const QString name = fileName(time, reason);
    const QString finalPath = dir + QLatin1Char('/') + name;
    const QString partialPath = dir + QStringLiteral("/.") + name + QStringLiteral(".partial");
    // A leftover of the same name would be opened as an existing database. The result is ignored
    // because normally there is nothing to remove.
    QFile::remove(partialPath);

    try {
        {
            Handle from;
            // Read-write without create: a WAL database needs its shared-memory file, and a missing
            // data file must not be created here.
            openOrThrow(from, source, SQLITE_OPEN_READWRITE, "the data file");
            Handle to;
            openOrThrow(to, partialPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "the backup file");
            sqlite3_backup* backup = sqlite3_backup_init(to.db, "main", from.db, "main");
            if (!backup)
                throw std::runtime_error("backup failed: " + to.error());
            // One step: the whole copy reads one snapshot, while writers carry on in the WAL.
            int rc = SQLITE_OK;
            do {
                // A step of -1 asks for all remaining pages, so a successful first call already
                // returns SQLITE_DONE. Busy and locked are passing states and are tried again
                // after 50 ms; an error code ends the loop.
                rc = sqlite3_backup_step(backup, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(50);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            // Called before rc is examined, so the backup object is released on failure as well,
            // and the target connection is free for the journal change below.
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE)
                throw std::runtime_error(std::string("backup failed: ") + sqlite3_errstr(rc));
            // A single file that opens read-only anywhere, without WAL side files.
            execOrThrow(to, "PRAGMA journal_mode=DELETE");
        }
        // Both connections were closed at the end of the block above, so no handle of this
        // function is open on the file while it gets its final name. QFile::rename does not
        // overwrite: it fails if the target exists.
        if (!QFile::rename(partialPath, finalPath))
            throw std::runtime_error("cannot name the backup file");
    } catch (...) {
        // Unwinding has already closed the connections when this handler runs, so they do not hold
        // the file open against its removal.
        QFile::remove(partialPath);
        throw;
    }
    Log::i(kLogTag, QStringLiteral("create() - ") + name);
    // Pruning comes after the rename, so the new copy counts towards the limits, and a failed copy
    // costs no older backup.
    prune(dir);
    BackupInfo info = *parseName(name);
    info.path = finalPath;
    info.bytes = QFileInfo(finalPath).size();
    return info;
}

// The empty result leaves the decision to the caller: BackupRestore::restore() stops without this
// copy, while DataExchange::importJson() goes on.
std::optional<BackupInfo> BackupStore::createLogged(BackupReason reason, const QString& databasePath) {
    try {
        return create(reason, databasePath);
    } catch (const std::exception& e) {
        Log::e(kLogTag, QStringLiteral("create(%1) - failed with %2")
                            .arg(BackupReasons::name(reason), QString::fromUtf8(e.what())));
    }
    return std::nullopt;
}

bool BackupStore::isDailyDue(qint64 now, const QString& dir) {
    // Days are compared in local time although names carry UTC. At two hours ahead of UTC, a daily
    // copy taken at 23:30 UTC on the 1st belongs to the 2nd, so no other is due on the 2nd.
    const QDate today = QDateTime::fromMSecsSinceEpoch(now).date();
    for (const BackupInfo& info : scan(dir.isEmpty() ? folder() : dir))
        if (info.isDaily() && QDateTime::fromMSecsSinceEpoch(info.time).date() == today)
            return false;
    return true;
}

std::optional<BackupInfo> BackupStore::createDailyIfDue(const QString& databasePath) {
    try {
        // The folder examined is the one beside the given file, which is also where create() will
        // write.
        if (!isDailyDue(Clock::now(), databasePath.isEmpty() ? QString() : folderFor(databasePath)))
            return std::nullopt;
    } catch (const std::exception& e) {
        Log::e(kLogTag, QStringLiteral("createDailyIfDue() - failed with ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
    return createLogged(BackupReason::daily, databasePath);
}

std::vector<BackupInfo> BackupStore::list() {
    std::vector<BackupInfo> backups = scan();
    for (BackupInfo& info : backups) {
        try {
            // A file that cannot be counted stays in the list with empty counts, so one bad backup
            // does not hide the rest.
            info.counts = countRecords(info.path);
        } catch (const std::exception& e) {
            Log::e(kLogTag, QStringLiteral("list() - %1: %2").arg(info.name, QString::fromUtf8(e.what())));
        }
    }
    return backups;
}

std::optional<BackupInfo> BackupStore::find(const QString& name) {
    // Only a bare name that this folder could have written: never a path the caller makes up.
    if (!parseName(name))
        return std::nullopt;
    // The name is compared with what the scan found and is not joined to a path, so the returned
    // path comes from the directory itself.
    for (BackupInfo& info : scan())
        if (info.name == name) {
            try {
                info.counts = countRecords(info.path);
            } catch (const std::exception&) {
                // left empty: the restore checks the file itself
            }
            return info;
        }
    return std::nullopt;
}

void BackupStore::prune(const QString& dir) {
    int daily = 0;
    int other = 0;
    for (const BackupInfo& info : scan(dir.isEmpty() ? folder() : dir)) {
        // This relies on scan() returning the newest first. The two kinds are counted apart, so
        // many manual copies do not push out daily ones: the eighth daily copy met makes the
        // counter 8, which exceeds 7, and is removed.
        const bool keep = info.isDaily() ? ++daily <= kDailyKept : ++other <= kOtherKept;
        if (keep)
            continue;
        // A file that cannot be removed does not stop the loop; the next prune meets it again.
        if (QFile::remove(info.path))
            Log::i(kLogTag, QStringLiteral("prune() - removed ") + info.name);
        else
            Log::e(kLogTag, QStringLiteral("prune() - cannot remove ") + info.name);
    }
}

std::map<QString, qint64> BackupStore::countRecords(const QString& path) {
    Handle handle;
    // immutable: a backup is never written, and reading it must not leave side files beside it.
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1");
    // The full encoding turns a ?, # or % in the path into an escape, so SQLite sees the appended
    // question mark as the start of the parameters.
    openOrThrow(handle, uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, "the backup");
    std::map<QString, qint64> counts;
    for (const SyncTable& table : SyncTables::all()) {
        const std::string sql = std::string("SELECT COUNT(*) FROM ") + table.table; // constant table names
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle.db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(handle.error());
        const int rc = sqlite3_step(stmt);
        // COUNT(*) cannot be negative, so -1 can mark a failed step. The statement is finalised
        // before the throw, and the caller gets an exception instead of a partial map.
        const qint64 n = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        if (n < 0)
            throw std::runtime_error(handle.error());
        counts[QString::fromLatin1(table.table)] = n;
    }
    return counts;
}

} // namespace orbit
