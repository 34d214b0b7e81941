#pragma once

#include <string>
#include <vector>

namespace orbit {

class Connection;

// The stored schema: tables (with the two schema indices) in creation order, then per synchronised
// table its full-text table and secondary indices.
class Schema {
public:
    static const std::vector<std::string>& createTableStatements();
    static const std::vector<std::string>& schemaIndexStatements();
    // Indices of the program's own beyond the schema's, all IF NOT EXISTS.
    static const std::vector<std::string>& ownIndexStatements();
};

// Runs one statement of the full-text/index phase: logged first; a failure is logged and skipped.
class MigratorExt {
public:
    static void runLoggedStatement(Connection& migrator, const std::string& sql);
    static void createLoggedIndex(Connection& migrator, const std::string& sql);
};

class MigrationHelper {
public:
    struct TableFtsAndIndices {
        const char* table;
        std::string fts; // empty: the table has no full-text table
        std::vector<std::string> indices;
    };
    // In creation order: Deletions, PlanCategories, Plans, PlanTasks, KbKanbans, KbLists, KbCards,
    // KbChecklists, KbChecklistItems, KbComments, KbLabels.
    static const std::vector<TableFtsAndIndices>& ftsAndIndices();
    static void createFtsAndIndices(Connection& migrator);
};

} // namespace orbit
