/*
 * Holds the SQLite schema as lists of SQL text and runs the full-text and index part of it. Schema
 * only hands out its statements and leaves running them to the caller. MigrationHelper walks its
 * own list, one entry per table, and passes the statements to MigratorExt, which logs each one,
 * executes it on the given Connection and swallows a failure. The tables have to exist before
 * createFtsAndIndices runs, since an index on a missing table cannot be created. The lists are
 * built on first use and shared by later calls.
 */
#include "core/db/Schema.h"

#include "core/base/Log.h"
#include "core/db/Connection.h"

namespace orbit {

namespace {
// Both MigratorExt methods log under this tag, so an attempt and its failure can be found
// together.
const QString kMigratorTag = QStringLiteral("MigratorExt");

// Builds an external-content FTS5 table: it stores the search index but reads the column text from
// the named table by rowid. content_rowid='Id' fits because Id is an INTEGER PRIMARY KEY in those
// tables, which SQLite treats as the rowid. The columns must carry the same names as in the
// content table. FTS5 does not follow changes to that table by itself, so whoever writes it has to
// keep the index in step.
std::string fts(const char* name, const char* columns, const char* table) {
    // For example, "fts_Plans", "Title" and "Plans" give CREATE VIRTUAL TABLE IF NOT EXISTS
    // fts_Plans USING FTS5(Title, content='Plans', content_rowid='Id');
    return std::string("CREATE VIRTUAL TABLE IF NOT EXISTS ") + name + " USING FTS5(" + columns + ", content='" +
           table + "', content_rowid='Id');";
}

// IF NOT EXISTS compares only the name. Changing the columns under an old name leaves a database
// that already has the index with the old columns, so a changed index needs a new name. The
// arguments go into the SQL as they are, so pass fixed identifiers and not user text.
std::string index(const char* name, const char* table, const char* columns) {
    // The first literal is wrapped in std::string because two character pointers cannot be joined
    // with +.
    return std::string("CREATE INDEX IF NOT EXISTS ") + name + " ON " + table + " (" + columns + ");";
}
} // namespace

const std::vector<std::string>& Schema::createTableStatements() {
    // A function-local static is initialised once, even when several threads make the first call
    // together. The large CustomOrder defaults put a row saved without an order behind those with
    // smaller values: ascending, 5 comes before 2147483647. The key of Deletions includes the
    // date, so the same Type and Id can be recorded again with another date.
    static const std::vector<std::string> statements{
        "CREATE TABLE Deletions (Type INTEGER NOT NULL, Id TEXT NOT NULL, DeletionDate INTEGER NOT NULL, "
        "PRIMARY KEY (Type, Id, DeletionDate))",

        "CREATE TABLE PlanCategories (Id INTEGER NOT NULL PRIMARY KEY, Name TEXT NOT NULL DEFAULT '', "
        "IconName TEXT NOT NULL DEFAULT '', IconTint INTEGER NOT NULL DEFAULT 0, "
        "LastModified INTEGER NOT NULL DEFAULT 0)",

        "CREATE TABLE Plans (Id INTEGER NOT NULL PRIMARY KEY, Category INTEGER NOT NULL DEFAULT 1, "
        "Title TEXT NOT NULL DEFAULT '', EntryTotalNumber INTEGER NOT NULL DEFAULT 0, "
        "EntryDoneNumber INTEGER NOT NULL DEFAULT 0, NotifyEnabled INTEGER NOT NULL DEFAULT 0, "
        "NextEventDateTime INTEGER NOT NULL DEFAULT 0, Description TEXT NOT NULL DEFAULT '', "
        "ImageCount INTEGER NOT NULL DEFAULT 0, TimeConsumed INTEGER NOT NULL DEFAULT 0, "
        "LastModified INTEGER NOT NULL DEFAULT 0, AverageRate INTEGER NOT NULL DEFAULT 0, "
        "Material TEXT NOT NULL DEFAULT '', CustomOrder INTEGER NOT NULL DEFAULT 2147483647)",

        "CREATE TABLE PlanTasks (Id INTEGER NOT NULL PRIMARY KEY, PlanId INTEGER NOT NULL DEFAULT 0, "
        "DateTime INTEGER NOT NULL DEFAULT 0, Comment TEXT NOT NULL DEFAULT '', Material TEXT NOT NULL DEFAULT '', "
        "ScheduleId INTEGER NOT NULL DEFAULT -1, EventId INTEGER NOT NULL DEFAULT -1, "
        "ReminderId INTEGER NOT NULL DEFAULT -1, NotificationUUID TEXT NOT NULL DEFAULT '', "
        "NotifyEarlier INTEGER NOT NULL DEFAULT 0, NotifyLater INTEGER NOT NULL DEFAULT 0, "
        "NotifyLaterCount INTEGER NOT NULL DEFAULT 0, Rate INTEGER NOT NULL DEFAULT 0, "
        "MillisecondsUsed INTEGER NOT NULL DEFAULT 0, LastModified INTEGER NOT NULL DEFAULT 0)",

        "CREATE TABLE KbKanbans (Id INTEGER NOT NULL PRIMARY KEY, TemplateType INTEGER NOT NULL DEFAULT 0, "
        "Name TEXT NOT NULL DEFAULT '', Description TEXT NOT NULL DEFAULT '', Status INTEGER NOT NULL DEFAULT 1, "
        "Archived INTEGER NOT NULL DEFAULT 0, StartDate INTEGER NOT NULL DEFAULT 0, "
        "EndDate INTEGER NOT NULL DEFAULT 0, BoardDrawableName TEXT NOT NULL DEFAULT '', "
        "FrameColor INTEGER NOT NULL DEFAULT 0, BoardColor INTEGER NOT NULL DEFAULT 0, "
        "RemindTime INTEGER NOT NULL DEFAULT 0, Rrule TEXT NOT NULL DEFAULT '', EventId INTEGER NOT NULL DEFAULT 0, "
        "ReminderId INTEGER NOT NULL DEFAULT 0, CustomOrder INTEGER NOT NULL DEFAULT 2147483647, "
        "LastModified INTEGER NOT NULL DEFAULT 0, NotificationUUID TEXT NOT NULL DEFAULT '')",

        "CREATE TABLE KbLists (Id INTEGER NOT NULL PRIMARY KEY, KanbanId INTEGER NOT NULL DEFAULT 0, "
        "Name TEXT NOT NULL DEFAULT '', HeadColor INTEGER NOT NULL DEFAULT 0, BodyColor INTEGER NOT NULL DEFAULT 0, "
        "HeadImageRscName TEXT NOT NULL DEFAULT '', CustomOrder INTEGER NOT NULL DEFAULT 16777215, "
        "LastModified INTEGER NOT NULL DEFAULT 0, Status INTEGER NOT NULL DEFAULT 1)",

        "CREATE TABLE KbCards (Id INTEGER NOT NULL PRIMARY KEY, KanbanId INTEGER NOT NULL DEFAULT 0, "
        "ListId INTEGER NOT NULL DEFAULT 0, Name TEXT NOT NULL DEFAULT '', Description TEXT NOT NULL DEFAULT '', "
        "FrameColor INTEGER NOT NULL DEFAULT 0, BoardColor INTEGER NOT NULL DEFAULT 0, "
        "HeadIconRscName TEXT NOT NULL DEFAULT '', Status INTEGER NOT NULL DEFAULT 0, "
        "ListCount INTEGER NOT NULL DEFAULT 0, ListDoneCount INTEGER NOT NULL DEFAULT 0, "
        "CommentCount INTEGER NOT NULL DEFAULT 0, ImageCount INTEGER NOT NULL DEFAULT 0, "
        "StartDate INTEGER NOT NULL DEFAULT 0, EndDate INTEGER NOT NULL DEFAULT 0, "
        "RemindTime INTEGER NOT NULL DEFAULT 0, Rrule TEXT NOT NULL DEFAULT '', EventId INTEGER NOT NULL DEFAULT 0, "
        "ReminderId INTEGER NOT NULL DEFAULT 0, CustomOrder INTEGER NOT NULL DEFAULT 16777215, "
        "LastModified INTEGER NOT NULL DEFAULT 0, NotificationUUID TEXT NOT NULL DEFAULT '', "
        "CostSeconds INTEGER NOT NULL DEFAULT 0, ChildrenCostSeconds INTEGER NOT NULL DEFAULT 0, "
        "AlarmId INTEGER NOT NULL DEFAULT 0, DoneDate INTEGER NOT NULL DEFAULT 0)",

        "CREATE TABLE KbChecklists (Id INTEGER NOT NULL PRIMARY KEY, KanbanId INTEGER NOT NULL DEFAULT 0, "
        "ListId INTEGER NOT NULL DEFAULT 0, CardId INTEGER NOT NULL DEFAULT 0, Name TEXT NOT NULL DEFAULT '', "
        "ChecklistItemCount INTEGER NOT NULL DEFAULT 0, ChecklistItemDoneCount INTEGER NOT NULL DEFAULT 0, "
        "Priority INTEGER NOT NULL DEFAULT 0, LastModified INTEGER NOT NULL DEFAULT 0, "
        "CustomOrder INTEGER NOT NULL DEFAULT 16777215, isExpanded INTEGER NOT NULL CHECK (isExpanded IN (0, 1)))",

        "CREATE TABLE KbChecklistItems (Id INTEGER NOT NULL PRIMARY KEY, KanbanId INTEGER NOT NULL DEFAULT 0, "
        "ListId INTEGER NOT NULL DEFAULT 0, CardId INTEGER NOT NULL DEFAULT 0, "
        "ChecklistId INTEGER NOT NULL DEFAULT 0, Name TEXT NOT NULL DEFAULT '', Status INTEGER NOT NULL DEFAULT 1, "
        "Priority INTEGER NOT NULL DEFAULT 0, RemindTime INTEGER NOT NULL DEFAULT 0, "
        "Rrule TEXT NOT NULL DEFAULT '', EventId INTEGER NOT NULL DEFAULT 0, ReminderId INTEGER NOT NULL DEFAULT 0, "
        "CustomOrder INTEGER NOT NULL DEFAULT 2147483647, LastModified INTEGER NOT NULL DEFAULT 0, "
        "NotificationUUID TEXT NOT NULL DEFAULT '', CostSeconds INTEGER NOT NULL DEFAULT 0, "
        "AlarmId INTEGER NOT NULL DEFAULT 0, DoneDate INTEGER NOT NULL DEFAULT 0)",

        "CREATE TABLE KbLabels (Id INTEGER NOT NULL PRIMARY KEY, OwnerId INTEGER NOT NULL DEFAULT 0, "
        "Type INTEGER NOT NULL DEFAULT 0, Name TEXT NOT NULL DEFAULT '', Color INTEGER NOT NULL DEFAULT 0, "
        "CustomOrder INTEGER NOT NULL DEFAULT 2147483647, LastModified INTEGER NOT NULL DEFAULT 0)",

        "CREATE TABLE KbComments (Id INTEGER NOT NULL PRIMARY KEY, KanbanId INTEGER NOT NULL DEFAULT 0, "
        "ListId INTEGER NOT NULL DEFAULT 0, CardId INTEGER NOT NULL DEFAULT 0, Content TEXT NOT NULL DEFAULT '', "
        "Color INTEGER NOT NULL DEFAULT 0, Priority INTEGER NOT NULL DEFAULT 0, "
        "LastModified INTEGER NOT NULL DEFAULT 0)",

        "CREATE TABLE TodoEntries (id TEXT NOT NULL PRIMARY KEY, alarm_id INTEGER NOT NULL, "
        "remind_time INTEGER NOT NULL, entry_type INTEGER NOT NULL, entry_id INTEGER NOT NULL)",

        "CREATE TABLE SyncCaches (Uid TEXT NOT NULL PRIMARY KEY, RType INTEGER NOT NULL DEFAULT -1, "
        "RId INTEGER NOT NULL DEFAULT -1, RIdString TEXT NOT NULL DEFAULT '', RAction INTEGER NOT NULL DEFAULT 0)",
    };
    return statements;
}

const std::vector<std::string>& Schema::schemaIndexStatements() {
    static const std::vector<std::string> statements{
        "CREATE INDEX todo_entry_index ON TodoEntries (remind_time, entry_type)",
        "CREATE INDEX sync_cache_index ON SyncCaches (Uid)",
    };
    return statements;
}

// SQLite normally seeks an index by its leading columns, which is why the two KbCards indices hold
// the same three columns in different orders: one finds a range of RemindTime, the other a range
// of LastModified. Taking Status out of either would send a query that needs it back to the table
// rows. In PlanTasks, PlanId comes first so that one plan's tasks lie together, sorted by
// DateTime.
const std::vector<std::string>& Schema::ownIndexStatements() {
    // The month page looks checklist items up by their reminder time; the schema indexes them only by
    // checklist, modification and done date. It counts a page's tasks and cards and picks each day's
    // first from these three alone, without reading a row of the tables: the status (a task's
    // ScheduleId, a card's Status) is in the index beside the times. A record's armed reminders are looked
    // up by the record whenever it is deleted, done or moved; the schema indexes them only by time, so
    // deleting a plan of a thousand armed tasks read the whole table a thousand times.
    static const std::vector<std::string> statements{
        index("orbit_KbChecklistItems_RemindTime", "KbChecklistItems", "RemindTime"),
        index("orbit_PlanTasks_PlanId_DateTime_ScheduleId", "PlanTasks", "PlanId, DateTime, ScheduleId"),
        index("orbit_KbCards_RemindTime_Status_LastModified", "KbCards", "RemindTime, Status, LastModified"),
        index("orbit_KbCards_LastModified_Status_RemindTime", "KbCards", "LastModified, Status, RemindTime"),
        index("orbit_TodoEntries_entry_id_entry_type", "TodoEntries", "entry_id, entry_type"),
    };
    return statements;
}

// The direction of each column matters where two sort keys run opposite ways. Take rows
// (CustomOrder, Id) of (1, 5), (1, 7) and (2, 3): the index on "CustomOrder, Id" yields Ids 5, 7,
// 3 forwards and 3, 7, 5 backwards, while "CustomOrder, Id DESC" yields 7, 5, 3, which the first
// cannot give without a sort. The Title DESC and NextEventDateTime DESC indices likewise keep Id
// ascending among equal values.
const std::vector<MigrationHelper::TableFtsAndIndices>& MigrationHelper::ftsAndIndices() {
    // SyncTables::all() repeats the names of the LastModified_asc_Id_asc indices, so rename them
    // in both places. Id as the last column gives rows with the same stamp a fixed order.
    static const std::vector<TableFtsAndIndices> list{
        {"Deletions",
         "",
         {index("index_Deletions_DeletionDate_asc_Id_asc", "Deletions", "DeletionDate, Id"),
          index("index_Deletions_Type_asc_Id_asc", "Deletions", "Type, Id")}},
        {"PlanCategories",
         fts("fts_PlanCategories", "Name", "PlanCategories"),
         {index("index_PlanCategories_Id_asc", "PlanCategories", "Id"),
          index("index_PlanCategories_LastModified_asc_Id_asc", "PlanCategories", "LastModified, Id")}},
        {"Plans",
         fts("fts_Plans", "Title", "Plans"),
         {index("index_Plans_Id_asc", "Plans", "Id"),
          index("index_Plans_CustomOrder_asc_Id_asc", "Plans", "CustomOrder, Id"),
          index("index_Plans_CustomOrder_asc_Id_desc", "Plans", "CustomOrder, Id DESC"),
          index("index_Plans_Title_asc", "Plans", "Title, Id"),
          index("index_Plans_Title_desc", "Plans", "Title DESC, Id"),
          index("index_Plans_NextEventDateTime_asc", "Plans", "NextEventDateTime, Id"),
          index("index_Plans_NextEventDateTime_desc", "Plans", "NextEventDateTime DESC, Id"),
          index("index_Plans_LastModified_asc_Id_asc", "Plans", "LastModified, Id")}},
        {"PlanTasks",
         fts("fts_PlanTasks", "Comment, Material", "PlanTasks"),
         {index("index_PlanTasks_Id_asc", "PlanTasks", "Id"),
          index("index_PlanTasks_PlanId_asc_Id_asc", "PlanTasks", "PlanId, Id"),
          index("index_PlanTasks_PlanId_asc_DateTime_asc", "PlanTasks", "PlanId, DateTime"),
          index("index_PlanTasks_LastModified_asc_Id_asc", "PlanTasks", "LastModified, Id")}},
        {"KbKanbans",
         fts("fts_KbKanbans", "Name, Description", "KbKanbans"),
         {index("index_KbKanbans_Id_asc", "KbKanbans", "Id"),
          index("index_KbKanbans_CustomOrder_asc_Id_asc", "KbKanbans", "CustomOrder, Id"),
          index("index_KbKanbans_LastModified_asc_Id_asc", "KbKanbans", "LastModified, Id")}},
        {"KbLists",
         fts("fts_KbLists", "Name", "KbLists"),
         {index("index_KbLists_Id_asc", "KbLists", "Id"),
          index("index_KbLists_KanbanId_asc_CustomOrder_asc_Id_asc", "KbLists", "KanbanId, CustomOrder, Id"),
          index("index_KbLists_LastModified_asc_Id_asc", "KbLists", "LastModified, Id")}},
        {"KbCards",
         fts("fts_KbCards", "Name, Description", "KbCards"),
         {index("index_KbCards_Id_asc", "KbCards", "Id"),
          index("index_KbCards_RemindTime_asc_Id_asc", "KbCards", "RemindTime, Id"),
          index("index_KbCards_ListId_asc_CustomOrder_asc_Id_asc", "KbCards", "ListId, CustomOrder, Id"),
          index("index_KbCards_LastModified_asc_Id_asc", "KbCards", "LastModified, Id"),
          index("index_KbCards_DoneDate_asc_Id_asc", "KbCards", "DoneDate, Id")}},
        {"KbChecklists",
         fts("fts_KbChecklists", "Name", "KbChecklists"),
         {index("index_KbChecklists_CardId_asc_CustomOrder_asc_Id_asc", "KbChecklists", "CardId, CustomOrder, Id"),
          index("index_KbChecklists_LastModified_asc_Id_asc", "KbChecklists", "LastModified, Id")}},
        {"KbChecklistItems",
         fts("fts_KbChecklistItems", "Name", "KbChecklistItems"),
         {index("index_KbChecklistItems_Id_asc", "KbChecklistItems", "Id"),
          index("index_KbChecklistItems_ChecklistId_asc_CustomOrder_asc_Id_asc", "KbChecklistItems",
                "ChecklistId, CustomOrder, Id"),
          index("index_KbChecklistItems_LastModified_asc_Id_asc", "KbChecklistItems", "LastModified, Id"),
          index("index_KbChecklistItems_DoneDate_asc_Id_asc", "KbChecklistItems", "DoneDate, Id")}},
        {"KbComments",
         fts("fts_KbComments", "Content", "KbComments"),
         {index("index_KbComments_Id_asc", "KbComments", "Id"),
          index("index_KbComments_CardId_asc_Id_asc", "KbComments", "CardId, Id"),
          index("index_KbComments_KanbanId_asc_Id_asc", "KbComments", "KanbanId, Id"),
          index("index_KbComments_LastModified_asc_Id_asc", "KbComments", "LastModified, Id")}},
        {"KbLabels",
         fts("fts_KbLabels", "Name", "KbLabels"),
         {index("index_KbLabels_Id_asc", "KbLabels", "Id"),
          index("index_KbLabels_OwnerId_asc_Id_asc", "KbLabels", "OwnerId, Id"),
          index("index_KbLabels_LastModified_asc_Id_asc", "KbLabels", "LastModified, Id"),
          index("index_KbLabels_LastModified_desc_Id_asc", "KbLabels", "LastModified DESC, Id")}},
    };
    return list;
}

// Logging before the execution means that a statement which hangs or ends the process is still the
// last one in the log. After a failure the method returns normally, so the caller cannot tell it
// from success.
void MigratorExt::runLoggedStatement(Connection& migrator, const std::string& sql) {
    Log::i(kMigratorTag,
           QStringLiteral("customStatement2() - ") + QString::fromStdString(sql) + QStringLiteral(" <= null"));
    try {
        // Only exceptions derived from std::exception are caught here; another type would pass
        // through to the caller.
        migrator.exec(sql);
    } catch (const std::exception& e) {
        Log::e(kMigratorTag, QStringLiteral("customStatement2() failed with ") + QString::fromUtf8(e.what()));
    }
}

// Takes the same steps as runLoggedStatement. Only the log wording differs, which tells index
// creation from full-text creation in the log.
void MigratorExt::createLoggedIndex(Connection& migrator, const std::string& sql) {
    Log::i(kMigratorTag, QStringLiteral("createIndex2() - ") + QString::fromStdString(sql));
    try {
        migrator.exec(sql);
    } catch (const std::exception& e) {
        Log::e(kMigratorTag, QStringLiteral("createIndex2() failed with ") + QString::fromUtf8(e.what()));
    }
}

// Can run again on the same database: the statements from fts() and index() leave existing objects
// alone, and one that failed earlier gets another try.
void MigrationHelper::createFtsAndIndices(Connection& migrator) {
    // The two helpers already swallow execution errors. This outer try is for what is thrown
    // outside theirs, such as a failed allocation while the list is first built or a log text is
    // put together.
    try {
        for (const TableFtsAndIndices& table : ftsAndIndices()) {
            // Without this test an entry with no full-text table would log and execute an empty
            // statement.
            if (!table.fts.empty())
                MigratorExt::runLoggedStatement(migrator, table.fts);
            // Each index is tried on its own: if the second of the eight for Plans fails, the
            // other six still follow.
            for (const std::string& sql : table.indices)
                MigratorExt::createLoggedIndex(migrator, sql);
        }
    } catch (const std::exception& e) {
        Log::e(QStringLiteral("MigrationHelper"),
               QStringLiteral("createFtsAndIndicesz() - failed with ") + QString::fromUtf8(e.what()));
    }
}

} // namespace orbit
