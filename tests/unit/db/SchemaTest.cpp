#include "DbTestUtil.h"

#include "core/base/FakeClock.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/db/Schema.h"
#include "core/db/records/KbCard.h"
#include "core/db/records/KbChecklist.h"
#include "core/db/records/KbChecklistItem.h"
#include "core/db/records/KbComment.h"
#include "core/db/records/KbKanban.h"
#include "core/db/records/KbLabel.h"
#include "core/db/records/KbList.h"
#include "core/db/records/Plan.h"
#include "core/db/records/PlanCategory.h"
#include "core/db/records/PlanTask.h"
#include "core/search/SearchIndex.h"
#include "support/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace orbit;
using orbit::test::db;
using orbit::test::strings;

namespace {

// In order of creation, since userTables() sorts by rowid; a table created at another point fails
// the comparison too.
const QStringList kTables{"Deletions",  "PlanCategories", "Plans",        "PlanTasks",        "KbKanbans",
                          "KbLists",    "KbCards",        "KbChecklists", "KbChecklistItems", "KbLabels",
                          "KbComments", "TodoEntries",    "SyncCaches"};

// The program's own search index (orbit_ names) lies beside the schema and is checked on its own.
QStringList userTables() {
    // FTS5 keeps its data in ordinary shadow tables named after the virtual table, such as
    // fts_Plans_data. They too begin with CREATE TABLE, so the name filter has to keep them out.
    return strings("SELECT name FROM sqlite_master WHERE type = 'table' AND sql LIKE 'CREATE TABLE%' "
                   "AND name NOT LIKE 'fts_%' AND name NOT LIKE 'orbit_%' ORDER BY rowid");
}

QStringList ftsTables() {
    // Matching on CREATE VIRTUAL TABLE leaves just the FTS tables themselves, without their shadow
    // tables.
    return strings("SELECT name FROM sqlite_master WHERE type = 'table' AND sql LIKE 'CREATE VIRTUAL TABLE%' "
                   "AND name NOT LIKE 'orbit_%' ORDER BY name");
}

QStringList secondaryIndices() {
    return strings("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'index_%' ORDER BY name");
}

} // namespace

TEST(Schema, newDatabaseHoldsExactlyTheSchema) {
    test::TestHome home;
    // A fixed time, so that the install time stored on creation can be compared exactly further
    // down.
    ScopedFakeClock clock(1718000000123);
    EXPECT_EQ(db().queryInt("PRAGMA user_version"), 18);
    EXPECT_EQ(userTables(), kTables);
    // SQLite makes indices of its own for some constraints and stores no SQL for them; the NULL
    // test leaves those out.
    EXPECT_EQ(strings("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND name NOT LIKE "
                      "'index_%' ORDER BY name"),
              (QStringList{"orbit_KbCards_LastModified_Status_RemindTime",
                           "orbit_KbCards_RemindTime_Status_LastModified", "orbit_KbChecklistItems_RemindTime",
                           "orbit_PlanTasks_PlanId_DateTime_ScheduleId", "orbit_TodoEntries_entry_id_entry_type",
                           "orbit_search_entries_recency", "sync_cache_index", "todo_entry_index"}));
    EXPECT_EQ(ftsTables(),
              (QStringList{"fts_KbCards", "fts_KbChecklistItems", "fts_KbChecklists", "fts_KbComments", "fts_KbKanbans",
                           "fts_KbLabels", "fts_KbLists", "fts_PlanCategories", "fts_PlanTasks", "fts_Plans"}));
    const QStringList indices = secondaryIndices();
    EXPECT_EQ(indices.size(), 41);
    // The total of 41 guards the number, and these names sample the forms: one or several columns,
    // ascending and descending.
    for (const char* name :
         {"index_Deletions_DeletionDate_asc_Id_asc", "index_Plans_Title_desc",
          "index_KbLabels_LastModified_desc_Id_asc", "index_KbChecklistItems_ChecklistId_asc_CustomOrder_asc_Id_asc"})
        EXPECT_TRUE(indices.contains(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(indices.contains("index_KbChecklists_Id_asc"));
    EXPECT_EQ(SharedPrefs::instance().getInstallTime(), 1718000000123);

    const QString log = home.logText();
    // Each search starts where the last line was found, so the lines must appear in this order,
    // though others may lie between them.
    int at = 0;
    for (const char* line : {"(I) AppDatabase : onCreate() starts.", "(I) AppDatabase : createAll().",
                             "(I) AppDatabase : createFtsAndIndices().",
                             "(I) MigratorExt : customStatement2() - CREATE VIRTUAL TABLE IF NOT EXISTS "
                             "fts_PlanCategories USING FTS5(Name, content='PlanCategories', content_rowid='Id'); "
                             "<= null",
                             "(I) MigratorExt : createIndex2() - CREATE INDEX IF NOT EXISTS index_Plans_Title_desc ON "
                             "Plans (Title DESC, Id);",
                             "(I) AppDatabase : onCreate() ends."}) {
        const int found = log.indexOf(QString::fromUtf8(line), at);
        ASSERT_GE(found, 0) << line;
        at = found;
    }
}

TEST(Schema, anOlderFileIsOnlyRestamped) {
    test::TestHome home;
    {
        // Written by hand under the name the program opens, before the first db() call. The block
        // closes this connection again, so the program meets a finished file.
        SQLite::Database raw(home.file("orbit_database_2.sqlite").toStdString(),
                             SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        raw.exec("CREATE TABLE Plans (Id INTEGER NOT NULL PRIMARY KEY, Title TEXT NOT NULL DEFAULT '')");
        raw.exec("INSERT INTO Plans VALUES (7, 'kept')");
        raw.exec("PRAGMA user_version = 17");
    }
    EXPECT_EQ(db().queryInt("PRAGMA user_version"), 18);
    // The version goes from 17 to 18, yet no missing table, FTS table or index of the schema is
    // added and the row is kept.
    EXPECT_EQ(userTables(), QStringList{"Plans"});
    EXPECT_TRUE(ftsTables().isEmpty());
    EXPECT_TRUE(secondaryIndices().isEmpty());
    EXPECT_EQ(strings("SELECT Title FROM Plans"), QStringList{"kept"});
    // The upgrade path does not record an install time, unlike the creation of a new file.
    EXPECT_EQ(SharedPrefs::instance().getInstallTime(), 0);
    EXPECT_TRUE(home.logText().contains("(I) AppDatabase : onUpgrade() starts."));
    EXPECT_TRUE(home.logText().contains("(I) AppDatabase : onUpgrade() ends."));
    EXPECT_FALSE(home.logText().contains("onCreate()"));
}

// A file made before the program's own indices existed gets them when it opens; the schema stays as it was.
TEST(Schema, ownIndicesAreAddedToAFileFromBefore) {
    test::TestHome home;
    const auto ownIndices = [] {
        // The search index's own objects are installed by it, not by the schema.
        return strings("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'orbit_%' "
                       "AND tbl_name != 'orbit_search_entries' ORDER BY name");
    };
    const QStringList own{"orbit_KbCards_LastModified_Status_RemindTime",
                          "orbit_KbCards_RemindTime_Status_LastModified", "orbit_KbChecklistItems_RemindTime",
                          "orbit_PlanTasks_PlanId_DateTime_ScheduleId", "orbit_TodoEntries_entry_id_entry_type"};
    // This first call creates the database with all five in place; they are then dropped to
    // imitate a file that lacks them.
    ASSERT_EQ(ownIndices(), own);
    for (const QString& name : own)
        db().exec("DROP INDEX " + name.toStdString());
    ASSERT_TRUE(ownIndices().isEmpty());
    // Ends the open database, so that the next db() call opens the same file again and goes
    // through the steps of opening.
    AppDatabase::reset();

    EXPECT_EQ(ownIndices(), own);
    EXPECT_EQ(secondaryIndices().size(), 41);
    // The month page's look-up of items by reminder time, and the look-up of a record's reminders, use them.
    const std::pair<const char*, const char*> uses[] = {
        {"SELECT Id FROM KbChecklistItems WHERE RemindTime >= 1 AND RemindTime <= 2 AND Status = 1",
         "orbit_KbChecklistItems_RemindTime"},
        {"DELETE FROM TodoEntries WHERE entry_type = 1 AND entry_id = 2", "orbit_TodoEntries_entry_id_entry_type"},
    };
    for (const auto& [query, index] : uses) {
        // Asks SQLite how it would run the statement without running it, so the DELETE removes
        // nothing.
        SQLite::Statement plan(db().database(), std::string("EXPLAIN QUERY PLAN ") + query);
        std::string details;
        // Column 3 holds the readable description of a step. A plan may have several steps, so
        // they are joined before the index name is looked for.
        while (plan.executeStep())
            details += plan.getColumn(3).getString() + "; ";
        EXPECT_NE(details.find(index), std::string::npos) << query << ": " << details;
    }
}

// The program's own search index: an entry table, its trigram index and the triggers on the ten tables.
TEST(Schema, theSearchIndexLiesBesideTheSchema) {
    test::TestHome home;
    // The names are given in full because a prefix would also match the shadow tables of the
    // search index.
    EXPECT_EQ(strings("SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('orbit_search', "
                      "'orbit_search_entries') ORDER BY name"),
              (QStringList{"orbit_search", "orbit_search_entries"}));
    EXPECT_EQ(db().queryInt("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'orbit_search_%'"),
              33);
}

TEST(Schema, aFailingIndexIsLoggedAndTheRestStillRun) {
    test::TestHome home;
    Connection& conn = db();
    // Takes away what createFtsAndIndices() makes, so that the call below has to build all of it
    // again. The index names are read into a list first, so no SELECT on sqlite_master is open
    // while indices are dropped.
    for (const auto& table : MigrationHelper::ftsAndIndices()) {
        conn.exec(std::string("DROP TABLE IF EXISTS fts_") + table.table);
        for (const QString& name : strings(std::string("SELECT name FROM sqlite_master WHERE type = 'index' "
                                                       "AND name LIKE 'index_%' AND tbl_name = '") +
                                           table.table + "'"))
            conn.exec("DROP INDEX " + name.toStdString());
    }
    // Plans without its Title column: the two title indices must fail, the others must not care. The search
    // index's triggers read the title, so they go first.
    for (const std::string& sql : SearchIndex::dropTriggerStatements())
        conn.exec(sql);
    // SQLite refuses to drop a column that an index or a trigger still uses, so this works only
    // after both have been removed above.
    conn.exec("ALTER TABLE Plans DROP COLUMN Title");
    MigrationHelper::createFtsAndIndices(conn);

    const QStringList indices = secondaryIndices();
    // 41 less the two on Title. Index names that sort after the failed ones are present, so an
    // error does not end the run.
    EXPECT_EQ(indices.size(), 39);
    EXPECT_FALSE(indices.contains("index_Plans_Title_asc"));
    EXPECT_TRUE(indices.contains("index_Plans_NextEventDateTime_asc"));
    EXPECT_TRUE(indices.contains("index_KbLabels_LastModified_desc_Id_asc"));
    EXPECT_EQ(home.logText().count("(E) MigratorExt : createIndex2() failed with "), 2);
}

TEST(Schema, aFileThatIsNotADatabaseIsNeverOverwritten) {
    test::TestHome home;
    const QString path = home.file("orbit_database_2.sqlite");
    // Has no SQLite header, so SQLite rejects the file as soon as it has to read it.
    const QByteArray garbage(8192, 'x');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    EXPECT_ANY_THROW(db());
    EXPECT_ANY_THROW(db()); // every later statement fails the same way; nothing is created meanwhile
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte: the failed attempts must neither replace the content nor leave a
    // write-ahead log beside it.
    EXPECT_EQ(file.readAll(), garbage);
    EXPECT_FALSE(QFile::exists(path + "-wal"));
}

namespace {
// Each record's column list must match its table: names, order, and integer/text affinity.
template <class R> void expectColumnsMatchTable() {
    // Gives one row for each column in table order, so walking it alongside R::columns() checks
    // the order as well as the names.
    SQLite::Statement info(db().database(), std::string("PRAGMA table_info(") + R::kTable + ")");
    std::size_t i = 0;
    for (const auto& column : R::columns()) {
        // A failed ASSERT leaves this function only; the test goes on with the next record class.
        ASSERT_TRUE(info.executeStep()) << R::kTable << " has fewer columns than the record";
        EXPECT_STREQ(info.getColumn("name").getText(), column.name) << R::kTable << " column " << i;
        const std::string type = info.getColumn("type").getText();
        // The field is a variant of member pointers, and the alternative it holds tells the type:
        // a QString member needs a TEXT column, any other an INTEGER one.
        const bool text = std::holds_alternative<QString R::*>(column.field);
        EXPECT_EQ(type, text ? "TEXT" : "INTEGER") << R::kTable << "." << column.name;
        // Holds for the key as well: SQLite reports an INTEGER PRIMARY KEY as nullable unless NOT
        // NULL is written out.
        EXPECT_EQ(info.getColumn("notnull").getInt(), 1) << R::kTable << "." << column.name;
        ++i;
    }
    // The record's columns are used up here, so one more row means that the table has a column the
    // record does not know.
    EXPECT_FALSE(info.executeStep()) << R::kTable << " has more columns than the record";
}
} // namespace

TEST(Schema, recordColumnsMatchTheirTables) {
    test::TestHome home;
    expectColumnsMatchTable<PlanCategory>();
    expectColumnsMatchTable<Plan>();
    expectColumnsMatchTable<PlanTask>();
    expectColumnsMatchTable<KbKanban>();
    expectColumnsMatchTable<KbList>();
    expectColumnsMatchTable<KbCard>();
    expectColumnsMatchTable<KbChecklist>();
    expectColumnsMatchTable<KbChecklistItem>();
    expectColumnsMatchTable<KbLabel>();
    expectColumnsMatchTable<KbComment>();
}

TEST(Schema, checklistExpandedStateIsConstrainedToZeroOrOne) {
    test::TestHome home;
    // The three ids differ, so a rejected insert cannot be put down to a duplicate key. The last
    // insert shows that Id and isExpanded are enough, as the other columns can be left out.
    EXPECT_ANY_THROW(db().exec("INSERT INTO KbChecklists (Id, isExpanded) VALUES (11000000001, 2)"));
    EXPECT_ANY_THROW(db().exec("INSERT INTO KbChecklists (Id) VALUES (11000000002)")); // no default
    EXPECT_NO_THROW(db().exec("INSERT INTO KbChecklists (Id, isExpanded) VALUES (11000000003, 1)"));
}
