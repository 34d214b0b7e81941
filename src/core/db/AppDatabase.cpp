#include "core/db/AppDatabase.h"

#include "core/backup/BackupStore.h"
#include "core/base/Clock.h"
#include "core/base/Log.h"
#include "core/base/Paths.h"
#include "core/base/SharedPrefs.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"
#include "core/search/SearchIndex.h"

#include <QDir>

#include <sqlite3.h>

#include <atomic>
#include <stdexcept>

namespace orbit {

namespace {
const QString kTag = QStringLiteral("AppDatabase");
std::mutex instanceMutex;
std::unique_ptr<AppDatabase> theInstance;
std::atomic<AppDatabase*> fastInstance{nullptr};

void setTemporaryDirectoryOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // SQLite reads this global before any connection exists; it must not change afterwards.
        const QByteArray temp = QFile::encodeName(QDir::tempPath());
        sqlite3_temp_directory = sqlite3_mprintf("%s", temp.constData());
    });
}

std::atomic<quint64> nextSerial{1};

// This thread's connection, opened by its first statement and closed when the thread ends, so a pool
// thread that expires takes its connection along. The serial says which database object opened it:
// after a reset (a test's new home) the old connection is closed at the thread's next statement.
struct ThreadConnection {
    quint64 serial = 0;
    std::unique_ptr<Connection> connection;
};
thread_local ThreadConnection threadConnection;
} // namespace

AppDatabase::AppDatabase(QString path) : path_(std::move(path)), serial_(nextSerial++) {}

void AppDatabase::configureLibrary() {
    // SQLite's allocation statistics take a process-wide lock on every allocation, which every thread's
    // connection would share; nothing reads them.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

AppDatabase& AppDatabase::instance() {
    if (AppDatabase* db = fastInstance.load(std::memory_order_acquire))
        return *db;
    std::lock_guard lock(instanceMutex);
    if (!theInstance) {
        theInstance.reset(new AppDatabase(Paths::databaseFile()));
        fastInstance.store(theInstance.get(), std::memory_order_release);
    }
    return *theInstance;
}

void AppDatabase::reset() {
    std::lock_guard lock(instanceMutex);
    fastInstance.store(nullptr, std::memory_order_release);
    if (theInstance)
        theInstance->releaseConnection();
    theInstance.reset();
}

Connection& AppDatabase::connection() {
    ThreadConnection& local = threadConnection;
    if (local.serial == serial_ && local.connection)
        return *local.connection;
    local.connection.reset();
    local.serial = 0;
    if (path_.isEmpty())
        throw std::runtime_error("the documents folder cannot be resolved");
    setTemporaryDirectoryOnce();
    QDir().mkpath(QFileInfo(path_).absolutePath());
    auto conn = std::make_unique<Connection>(path_);
    {
        std::lock_guard lock(mutex_);
        if (!migrated_) {
            migrate(*conn);
            migrated_ = true;
        }
    }
    local.connection = std::move(conn);
    local.serial = serial_;
    return *local.connection;
}

void AppDatabase::releaseConnection() {
    if (threadConnection.serial != serial_)
        return;
    threadConnection.connection.reset();
    threadConnection.serial = 0;
}

void AppDatabase::migrate(Connection& conn) {
    // An older file is copied before it is upgraded (outside the write lock: the copy reads the file).
    if (const qint64 found = conn.queryInt("PRAGMA user_version"); found != 0 && found != schemaVersion)
        BackupStore::createLogged(BackupReason::schemaUpgrade, path_);
    // The version is read again inside the write lock, so two processes opening a new file at once
    // create the schema only once.
    Transaction transaction(conn);
    const qint64 version = conn.queryInt("PRAGMA user_version");
    if (version == schemaVersion) {
        transaction.commit();
        return createOwnIndices(conn);
    }
    if (version == 0)
        onCreate(conn);
    else
        onUpgrade(conn);
    conn.exec("PRAGMA user_version = " + std::to_string(schemaVersion));
    transaction.commit();
    createOwnIndices(conn);
}

void AppDatabase::createOwnIndices(Connection& conn) {
    // Beside the schema's indices, which stay exactly as every device has them, the program keeps a few
    // of its own for its own queries: named apart, made on every open so files from before get them too.
    // A file that cannot take one (read-only, full disk) still opens: the index only makes queries faster.
    for (const std::string& sql : Schema::ownIndexStatements()) {
        try {
            conn.exec(sql);
        } catch (const std::exception& e) {
            Log::e(kTag, QStringLiteral("createOwnIndices() failed with ") + QString::fromUtf8(e.what()));
        }
    }
    SearchIndex::install(conn);
}

void AppDatabase::onCreate(Connection& conn) {
    Log::i(kTag, QStringLiteral("onCreate() starts."));
    Log::i(kTag, QStringLiteral("createAll()."));
    for (const std::string& sql : Schema::createTableStatements())
        conn.exec(sql);
    for (const std::string& sql : Schema::schemaIndexStatements())
        conn.exec(sql);
    Log::i(kTag, QStringLiteral("createFtsAndIndices()."));
    MigrationHelper::createFtsAndIndices(conn);
    SharedPrefs::instance().setInstallTime(Clock::now());
    Log::i(kTag, QStringLiteral("onCreate() ends."));
}

void AppDatabase::onUpgrade(Connection&) {
    // Older files are only re-stamped; their tables stay as they are.
    Log::i(kTag, QStringLiteral("onUpgrade() starts."));
    Log::i(kTag, QStringLiteral("onUpgrade() ends."));
}

} // namespace orbit
