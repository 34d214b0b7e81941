/*
 * Serves the kanban lists as live queries over KbKanbans, plus a single read of the templates.
 * watchPerType maps a section number to one of the watch methods, and these all go through
 * liveSelect, differing only in their SQL.
 */
#include "core/db/dao/KbKanbanDao.h"

#include "core/base/Log.h"

namespace orbit {

KbKanbanDao& AppDatabase::kbKanbanDao() {
    static KbKanbanDao dao;
    return dao;
}

namespace {

// The SQL is moved into the lambda because it must outlive this call. The DAO is held by plain
// pointer; the instance from AppDatabase::kbKanbanDao is static and lasts until the program exits.
LiveQueryPtr<KbKanbanDao::Rows> liveSelect(KbKanbanDao* dao, std::string sql) {
    return makeLiveQuery<KbKanbanDao::Rows>({QStringLiteral("KbKanbans")},
                                            [dao, sql = std::move(sql)] { return dao->selectRecords(sql); });
}

} // namespace

LiveQueryPtr<KbKanbanDao::Rows> KbKanbanDao::watchPerType(int type) {
    switch (type) {
    case 1:
        return watchActive();
    case 2:
        return watchArchived();
    case 3:
        return watchTemplates();
    default:
        Log::e(QStringLiteral("KbKanbanDao"), QStringLiteral("streamGetAllPerType(default)"));
        return watchAll();
    }
}

LiveQueryPtr<KbKanbanDao::Rows> KbKanbanDao::watchActive() {
    // Completion and archiving are separate columns: a kanban with Archived 0 and Status 2 is left
    // out here and appears in watchArchived instead.
    return liveSelect(this, "SELECT * FROM KbKanbans WHERE TemplateType = 0 AND Archived = 0 AND NOT (Status = 2) "
                            "ORDER BY CustomOrder ASC, Id ASC");
}

LiveQueryPtr<KbKanbanDao::Rows> KbKanbanDao::watchArchived() {
    // Unlike the active list, this one has no ORDER BY, so callers must not rely on the order of
    // the rows.
    return liveSelect(this, "SELECT * FROM KbKanbans WHERE TemplateType = 0 AND (Archived = 1 OR Status = 2)");
}

LiveQueryPtr<KbKanbanDao::Rows> KbKanbanDao::watchTemplates() {
    return liveSelect(this, "SELECT * FROM KbKanbans WHERE TemplateType = 1 OR TemplateType = 2");
}

LiveQueryPtr<KbKanbanDao::Rows> KbKanbanDao::watchAll() {
    return liveSelect(this, "SELECT * FROM KbKanbans WHERE TemplateType = 0");
}

KbKanbanDao::Rows KbKanbanDao::getAllTemplates() {
    return selectRecords("SELECT * FROM KbKanbans WHERE NOT (TemplateType = 0)");
}

} // namespace orbit
