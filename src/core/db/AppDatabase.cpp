#include "core/db/AppDatabase.h"

#include "core/base/Clock.h"
#include "core/base/Log.h"
#include "core/base/Paths.h"
#include "core/base/SharedPrefs.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"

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

// Every statement asks for its thread's connection; this saves the lock and the map look-up.
struct ThreadConnection {
    quint64 serial = 0;
    Connection* connection = nullptr;
};
thread_local ThreadConnection threadConnection;
} // namespace

AppDatabase::AppDatabase(QString path) : path_(std::move(path)), serial_(nextSerial++) {}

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
    theInstance.reset();
}

Connection& AppDatabase::connection() {
    if (threadConnection.serial == serial_)
        return *threadConnection.connection;
    const auto self = std::this_thread::get_id();
    std::lock_guard lock(mutex_);
    auto it = connections_.find(self);
    if (it != connections_.end()) {
        threadConnection = {serial_, it->second.get()};
        return *it->second;
    }
    if (path_.isEmpty())
        throw std::runtime_error("the documents folder cannot be resolved");
    setTemporaryDirectoryOnce();
    QDir().mkpath(QFileInfo(path_).absolutePath());
    auto conn = std::make_unique<Connection>(path_);
    if (!migrated_) {
        migrate(*conn);
        migrated_ = true;
    }
    Connection& ref = *conn;
    connections_.emplace(self, std::move(conn));
    threadConnection = {serial_, &ref};
    return ref;
}

void AppDatabase::releaseConnection() {
    std::lock_guard lock(mutex_);
    connections_.erase(std::this_thread::get_id());
    threadConnection = {};
}

void AppDatabase::migrate(Connection& conn) {
    // The version is read again inside the write lock, so two processes opening a new file at once
    // create the schema only once.
    Transaction transaction(conn);
    const qint64 version = conn.queryInt("PRAGMA user_version");
    if (version == schemaVersion)
        return transaction.commit();
    if (version == 0)
        onCreate(conn);
    else
        onUpgrade(conn);
    conn.exec("PRAGMA user_version = " + std::to_string(schemaVersion));
    transaction.commit();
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
