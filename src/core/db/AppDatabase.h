#pragma once

#include "core/db/Connection.h"

#include <QString>

#include <memory>
#include <mutex>

namespace orbit {

class DeletionDao;
class PlanCategoryDao;
class PlanDao;
class PlanTaskDao;
class KbKanbanDao;
class KbListDao;
class KbCardDao;
class KbChecklistDao;
class KbChecklistItemDao;
class KbLabelDao;
class KbCommentDao;
class TodoEntryDao;

// The one database object of the process. Every thread gets its own connection to the same file,
// opened lazily by its first statement and closed when the thread ends; the first connection of the
// object creates or re-stamps the schema. Data-access objects are stateless and reach their thread's
// connection through here.
class AppDatabase {
public:
    static constexpr int schemaVersion = 18;

    static AppDatabase& instance();
    // Settings SQLite takes only before its first use in the process: called first thing in main(),
    // while no other thread exists.
    static void configureLibrary();
    // Closes the calling thread's connection and forgets the object; the next instance() starts afresh
    // (a new ORBIT_HOME in tests). Other threads close theirs at their next statement or when they
    // end. Only while no other thread uses the database.
    static void reset();

    // This thread's connection; opens (and, the first time, creates or migrates) the file.
    // Throws when the file cannot be opened or is not a database; the file is then left untouched.
    Connection& connection();
    // Closes the calling thread's connection now rather than when the thread ends.
    void releaseConnection();

    QString path() const { return path_; }

    DeletionDao& deletionDao();
    PlanCategoryDao& planCategoryDao();
    PlanDao& planDao();
    PlanTaskDao& planTaskDao();
    KbKanbanDao& kbKanbanDao();
    KbListDao& kbListDao();
    KbCardDao& kbCardDao();
    KbChecklistDao& kbChecklistDao();
    KbChecklistItemDao& kbChecklistItemDao();
    KbLabelDao& kbLabelDao();
    KbCommentDao& kbCommentDao();
    TodoEntryDao& todoEntryDao();

    // The program's own indices and the search index, beside the schema's; idempotent. A restored file
    // from an older version gets them here, as a file does when it opens.
    static void createOwnIndices(Connection& conn);

    // Tells this object from the ones before and after it in the process (a reset, another home).
    quint64 serial() const { return serial_; }

private:
    explicit AppDatabase(QString path);
    void migrate(Connection& conn);
    void onCreate(Connection& conn);
    void onUpgrade(Connection& conn);

    QString path_;
    // Identifies this object in the threads' connection caches; never reused within a process.
    const quint64 serial_;
    std::mutex mutex_; // guards the one-time schema work
    bool migrated_ = false;
};

} // namespace orbit
