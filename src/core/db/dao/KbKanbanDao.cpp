#include "core/db/dao/KbKanbanDao.h"

#include "core/base/Log.h"

namespace orbit {

KbKanbanDao& AppDatabase::kbKanbanDao() {
    static KbKanbanDao dao;
    return dao;
}

namespace {

LiveQueryPtr<KbKanbanDao::Rows> liveSelect(KbKanbanDao* dao, std::string sql) {
    return makeLiveQuery<KbKanbanDao::Rows>({QStringLiteral("KbKanbans")},
                                            [dao, sql = std::move(sql)] { return dao->selectRecords(sql); });
}

} // namespace

LiveQueryPtr<KbKanbanDao::Rows> KbKanbanDao::streamGetAllPerType(int type) {
    switch (type) {
    case 1:
        return steamGetAllActivieKanbans();
    case 2:
        return steamGetAllArchivedKanbans();
    case 3:
        return steamGetAllTemplates();
    default:
        Log::e(QStringLiteral("KbKanbanDao"), QStringLiteral("streamGetAllPerType(default)"));
        return streamGetAllKanbans();
    }
}

LiveQueryPtr<KbKanbanDao::Rows> KbKanbanDao::steamGetAllActivieKanbans() {
    return liveSelect(this, "SELECT * FROM KbKanbans WHERE TemplateType = 0 AND Archived = 0 AND NOT (Status = 2) "
                            "ORDER BY CustomOrder ASC, Id ASC");
}

LiveQueryPtr<KbKanbanDao::Rows> KbKanbanDao::steamGetAllArchivedKanbans() {
    return liveSelect(this, "SELECT * FROM KbKanbans WHERE TemplateType = 0 AND (Archived = 1 OR Status = 2)");
}

LiveQueryPtr<KbKanbanDao::Rows> KbKanbanDao::steamGetAllTemplates() {
    return liveSelect(this, "SELECT * FROM KbKanbans WHERE TemplateType = 1 OR TemplateType = 2");
}

LiveQueryPtr<KbKanbanDao::Rows> KbKanbanDao::streamGetAllKanbans() {
    return liveSelect(this, "SELECT * FROM KbKanbans WHERE TemplateType = 0");
}

KbKanbanDao::Rows KbKanbanDao::getAllTemplates() {
    return selectRecords("SELECT * FROM KbKanbans WHERE NOT (TemplateType = 0)");
}

} // namespace orbit
