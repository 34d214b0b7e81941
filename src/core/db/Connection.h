#pragma once

#include <QSet>
#include <QString>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace orbit {

// One SQLite connection, used by one thread only. Prepared statements are cached by their text.
// The connection collects the names of the tables its writes touch and hands them to the ChangeHub
// when the surrounding transaction (or the lone statement) commits.
class Connection {
public:
    explicit Connection(const QString& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A cached statement checked out for one use; reset and returned to its slot in the cache on destruction.
    using Slot = std::unique_ptr<SQLite::Statement>;
    class Stmt {
    public:
        Stmt(Slot* slot, std::unique_ptr<SQLite::Statement> statement);
        Stmt(Stmt&& other) noexcept;
        Stmt& operator=(Stmt&&) = delete;
        ~Stmt();
        SQLite::Statement& operator*() { return *statement_; }
        SQLite::Statement* operator->() { return statement_.get(); }

    private:
        Slot* slot_;
        std::unique_ptr<SQLite::Statement> statement_;
    };

    Stmt prepare(const std::string& sql);
    // Runs statements without parameters or results.
    void exec(const std::string& sql);
    qint64 queryInt(const std::string& sql);
    qint64 changes() const;
    qint64 lastInsertRowId() const;

    // Tables whose change SQLite does not report (DELETE without WHERE).
    void markChanged(const QString& table);

    // Sees the table and rowid of every row this connection inserts, updates or deletes until it is
    // cleared (an empty function); one at a time. Rows a REPLACE or a DELETE without WHERE removes are not
    // reported, as SQLite does not report them.
    using RowObserver = std::function<void(const char* table, long long rowid)>;
    void setRowObserver(RowObserver observer) { rowObserver_ = std::move(observer); }
    bool hasRowObserver() const { return bool(rowObserver_); }

    SQLite::Database& database() { return *db_; }
    sqlite3* handle() const;
    const QString& path() const { return path_; }
    bool inTransaction() const { return depth_ > 0; }

private:
    friend class Transaction;
    void begin();
    void commit();
    void rollback();
    static void release(Slot& slot, std::unique_ptr<SQLite::Statement> statement);

    static void onUpdate(void* self, int op, const char* database, const char* table, long long rowid);
    static int onCommit(void* self);
    static void onRollback(void* self);

    QString path_;
    std::unique_ptr<SQLite::Database> db_;
    // Slots are never erased before the connection closes, so a checked-out statement's slot stays put.
    std::unordered_map<std::string, Slot> cache_;
    QSet<QString> pending_;
    std::string lastChanged_; // the table of the last reported row change, already in pending_
    RowObserver rowObserver_;
    int depth_ = 0;
    int savepointCounter_ = 0;
};

} // namespace orbit
