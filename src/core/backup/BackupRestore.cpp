#include "core/backup/BackupRestore.h"

#include "core/backup/BackupStore.h"
#include "core/base/Clock.h"
#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/db/SyncTables.h"
#include "core/reminder/WeekArming.h"
#include "core/sync/SyncPoints.h"

#include <QCoreApplication>
#include <QUrl>

#include <sqlite3.h>

#include <stdexcept>

namespace orbit {

namespace {

struct Source {
    sqlite3* db = nullptr;
    ~Source() { sqlite3_close_v2(db); }
};

qint64 scalar(sqlite3* db, const char* sql, QString* text = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    qint64 value = -1;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        value = sqlite3_column_int64(stmt, 0);
        if (text)
            *text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    return value;
}

// Opens the backup read-only and checks that it is whole and of a schema this program reads.
void openChecked(Source& source, const QString& path) {
    const QByteArray uri =
        (QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1")).toUtf8();
    if (sqlite3_open_v2(uri.constData(), &source.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the backup");
    QString check;
    scalar(source.db, "PRAGMA quick_check", &check);
    if (check != QLatin1String("ok"))
        throw std::runtime_error("the backup is damaged: " + check.toStdString());
    const qint64 version = scalar(source.db, "PRAGMA user_version");
    if (version < 1 || version > AppDatabase::schemaVersion)
        throw std::runtime_error("the backup has database version " + std::to_string(version));
    for (const SyncTable& table : SyncTables::all()) {
        const std::string sql =
            std::string("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '") + table.table + "'";
        if (scalar(source.db, sql.c_str()) != 1)
            throw std::runtime_error(std::string("the backup has no table ") + table.table);
    }
}

void copyInto(sqlite3* destination, sqlite3* source, const BackupRestore::Progress& progress) {
    sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup)
        throw std::runtime_error(std::string("restore failed: ") + sqlite3_errmsg(destination));
    int rc = SQLITE_OK;
    int busyRounds = 0;
    do {
        rc = sqlite3_backup_step(backup, BackupRestore::kPagesPerStep);
        if (rc == SQLITE_OK && progress) {
            const int total = sqlite3_backup_pagecount(backup);
            if (total > 0)
                progress(double(total - sqlite3_backup_remaining(backup)) / total);
        }
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // Another thread holds the write lock for a moment (a screen's edit); 10 s at most.
            if (++busyRounds > 200)
                break;
            sqlite3_sleep(50);
        }
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // finish() commits after SQLITE_DONE and rolls back otherwise: nothing of a failed copy remains.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string("restore failed: ") + sqlite3_errstr(rc));
}

} // namespace

BackupRestore::Result BackupRestore::restore(const QString& name, const Progress& progress) {
    Result result;
    const std::optional<BackupInfo> chosen = BackupStore::find(name);
    if (!chosen) {
        result.error = QCoreApplication::translate("BackupRestore", "There is no backup named %1.").arg(name);
        return result;
    }
    Source source;
    try {
        openChecked(source, chosen->path);
    } catch (const std::exception& e) {
        Log::e(BackupStore::kLogTag,
               QStringLiteral("restore(%1) - refused: %2").arg(name, QString::fromUtf8(e.what())));
        result.error = QCoreApplication::translate("BackupRestore", "The backup %1 cannot be read.").arg(name);
        return result;
    }
    // The data about to be replaced is kept first; without that copy nothing is replaced.
    result.safety = BackupStore::createLogged(BackupReason::restore);
    if (!result.safety) {
        result.error = QCoreApplication::translate("BackupRestore",
                                                   "The current data could not be backed up, so nothing was restored.");
        return result;
    }

    Connection& conn = AppDatabase::instance().connection();
    try {
        copyInto(conn.handle(), source.db, progress);
        // A backup taken before a schema upgrade carries the older version number; the upgrade only
        // re-stamps it.
        if (conn.queryInt("PRAGMA user_version") != AppDatabase::schemaVersion)
            conn.exec("PRAGMA user_version = " + std::to_string(AppDatabase::schemaVersion));
    } catch (const std::exception& e) {
        Log::e(BackupStore::kLogTag,
               QStringLiteral("restore(%1) - failed with %2").arg(name, QString::fromUtf8(e.what())));
        result.error = QCoreApplication::translate("BackupRestore", "The restore failed; the data is unchanged.");
        return result;
    }
    Log::i(BackupStore::kLogTag, QStringLiteral("restore() - ") + name);
    // A backup from an older version lacks the program's own indices and the search index; they are made
    // now, as on opening, so its records are found and the month page stays fast before the next start.
    AppDatabase::createOwnIndices(conn);

    // The restored reminder entries are those of the backup's day: some were shown since, others
    // belong to records changed since. The coming week is armed afresh from the restored records.
    try {
        conn.exec("DELETE FROM TodoEntries");
        conn.markChanged(QStringLiteral("TodoEntries"));
        WeekArming::rearmAll(Clock::now());
        result.armed = int(conn.queryInt("SELECT COUNT(*) FROM TodoEntries"));
    } catch (const std::exception& e) {
        Log::e(BackupStore::kLogTag,
               QStringLiteral("restore() - re-arming failed with ") + QString::fromUtf8(e.what()));
    }

    // From the beginning at the next run: the server's newer records and its deletions come back.
    SyncPoints().store();
    SharedPrefs::instance().resetWatermark();

    // The copy bypasses the write hooks; every screen's live query must read again.
    for (const SyncTable& table : SyncTables::all()) {
        conn.markChanged(QString::fromLatin1(table.table));
        result.records += conn.queryInt(std::string("SELECT COUNT(*) FROM ") + table.table);
    }
    conn.markChanged(QStringLiteral("Deletions"));
    if (progress)
        progress(1.0);
    result.ok = true;
    return result;
}

} // namespace orbit
