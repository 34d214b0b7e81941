/*
 * Reads the lists of a kanban, live in display order or once without an order, and purges lists
 * whose kanban is gone.
 */
#include "core/db/dao/KbListDao.h"

namespace orbit {

KbListDao& AppDatabase::kbListDao() {
    static KbListDao dao;
    return dao;
}

LiveQueryPtr<KbListDao::Rows> KbListDao::watchForKanban(qint64 kanbanId) {
    return makeLiveQuery<Rows>({QStringLiteral("KbLists")}, [kanbanId] {
        auto stmt = conn().prepare("SELECT * FROM KbLists WHERE KanbanId = ? ORDER BY CustomOrder ASC, Id ASC");
        stmt->bind(1, static_cast<int64_t>(kanbanId));
        return readAll(*stmt);
    });
}

KbListDao::Rows KbListDao::getAllForKanban(qint64 kanbanId) {
    auto stmt = conn().prepare("SELECT * FROM KbLists WHERE KanbanId = ?");
    stmt->bind(1, static_cast<int64_t>(kanbanId));
    return readAll(*stmt);
}

int KbListDao::purgeOrphans() {
    // Removing a list here leaves its cards without one, so KbCardDao::purgeOrphans has to run
    // afterwards to find them, and the checklist and comment purges after that.
    return purgeIds("SELECT KbLists.Id FROM KbLists LEFT OUTER JOIN KbKanbans ON KbLists.KanbanId = KbKanbans.Id "
                    "WHERE KbKanbans.Id IS NULL");
}

} // namespace orbit
