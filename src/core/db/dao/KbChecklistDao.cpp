/*
 * Reads the checklists of a card, live or once, and purges checklists that have lost their card or
 * hold no items.
 */
#include "core/db/dao/KbChecklistDao.h"

namespace orbit {

KbChecklistDao& AppDatabase::kbChecklistDao() {
    static KbChecklistDao dao;
    return dao;
}

LiveQueryPtr<KbChecklistDao::Rows> KbChecklistDao::watchForCard(qint64 cardId) {
    return makeLiveQuery<Rows>({QStringLiteral("KbChecklists")}, [cardId] {
        auto stmt = conn().prepare("SELECT * FROM KbChecklists WHERE CardId = ? ORDER BY CustomOrder ASC, Id ASC");
        stmt->bind(1, static_cast<int64_t>(cardId));
        return readAll(*stmt);
    });
}

KbChecklistDao::Rows KbChecklistDao::getAllForCard(qint64 cardId) {
    auto stmt = conn().prepare("SELECT * FROM KbChecklists WHERE CardId = ?");
    stmt->bind(1, static_cast<int64_t>(cardId));
    return readAll(*stmt);
}

int KbChecklistDao::purgeOrphans() {
    // Run after KbCardDao::purgeOrphans, this also finds the checklists of the cards just removed
    // there.
    return purgeIds("SELECT KbChecklists.Id FROM KbChecklists LEFT OUTER JOIN KbCards "
                    "ON KbChecklists.CardId = KbCards.Id WHERE KbCards.Id IS NULL");
}

int KbChecklistDao::purgeChildless() {
    // A checklist with three items joins to three rows, none with a NULL item id; one without
    // items joins to a single row whose item id is NULL, and only that one is selected.
    return purgeIds("SELECT KbChecklists.Id FROM KbChecklists LEFT OUTER JOIN KbChecklistItems "
                    "ON KbChecklistItems.ChecklistId = KbChecklists.Id WHERE KbChecklistItems.Id IS NULL");
}

} // namespace orbit
