/*
 * Reads checklist items by checklist, by card or by reminder time, deletes all items of a
 * checklist and purges items without one. Reads by card use the CardId stored on the item itself,
 * so they need no join through KbChecklists. The bulk delete runs in one transaction built on
 * getAllForChecklist and the inherited deleteOne.
 */
#include "core/db/dao/KbChecklistItemDao.h"

#include <algorithm>
#include <iterator>

namespace orbit {

KbChecklistItemDao& AppDatabase::kbChecklistItemDao() {
    static KbChecklistItemDao dao;
    return dao;
}

KbChecklistItemDao::Rows KbChecklistItemDao::getAllForChecklist(qint64 checklistId) {
    auto stmt = conn().prepare("SELECT * FROM KbChecklistItems WHERE ChecklistId = ? ORDER BY CustomOrder ASC, Id ASC");
    stmt->bind(1, static_cast<int64_t>(checklistId));
    return readAll(*stmt);
}

LiveQueryPtr<KbChecklistItemDao::Rows> KbChecklistItemDao::watchForChecklist(qint64 checklistId) {
    return makeLiveQuery<Rows>({QStringLiteral("KbChecklistItems")}, [checklistId] {
        auto stmt =
            conn().prepare("SELECT * FROM KbChecklistItems WHERE ChecklistId = ? ORDER BY CustomOrder ASC, Id ASC");
        stmt->bind(1, static_cast<int64_t>(checklistId));
        return readAll(*stmt);
    });
}

KbChecklistItemDao::Rows KbChecklistItemDao::getAllForCard(qint64 cardId) {
    auto stmt = conn().prepare("SELECT * FROM KbChecklistItems WHERE CardId = ?");
    stmt->bind(1, static_cast<int64_t>(cardId));
    return readAll(*stmt);
}

KbChecklistItemDao::Rows KbChecklistItemDao::getAllForCards(const std::vector<qint64>& cardIds) {
    // Limits the length of each IN list. With 1200 ids, the loop runs three queries, for the
    // indexes 0 to 499, 500 to 999 and 1000 to 1199.
    constexpr std::size_t kChunk = 500;
    Rows items;
    // An empty cardIds skips the loop, so no query with an empty IN list is built. Pass each id
    // once: copies that fall into different chunks would return their items twice.
    for (std::size_t start = 0; start < cardIds.size(); start += kChunk) {
        std::string sql = "SELECT * FROM KbChecklistItems WHERE CardId IN (";
        for (std::size_t i = start; i < std::min(cardIds.size(), start + kChunk); ++i) {
            if (i > start)
                sql += ", ";
            sql += std::to_string(cardIds[i]);
        }
        sql += ")";
        Rows chunk = selectRecords(sql);
        items.insert(items.end(), std::make_move_iterator(chunk.begin()), std::make_move_iterator(chunk.end()));
    }
    return items;
}

KbChecklistItemDao::Rows KbChecklistItemDao::deleteManyForChecklist(qint64 checklistId) {
    // Covers the read and all the deletes, so an exception midway rolls back the items already
    // deleted.
    Transaction transaction;
    // Read before deleting because the rows are gone afterwards and the caller needs their
    // contents.
    Rows items = getAllForChecklist(checklistId);
    for (const KbChecklistItem& item : items)
        deleteOne(item);
    transaction.commit();
    return items;
}

KbChecklistItemDao::Rows KbChecklistItemDao::getActiveInRange(qint64 from, qint64 to) {
    // Includes a reminder exactly at from and leaves out one exactly at to.
    auto stmt = conn().prepare("SELECT * FROM KbChecklistItems WHERE RemindTime >= ? AND RemindTime < ?");
    stmt->bind(1, static_cast<int64_t>(from));
    stmt->bind(2, static_cast<int64_t>(to));
    return readAll(*stmt);
}

int KbChecklistItemDao::purgeOrphans() {
    // Only the checklist is checked, not the card. Purging checklists first lets this catch the
    // items of those just removed.
    return purgeIds("SELECT KbChecklistItems.Id FROM KbChecklistItems LEFT OUTER JOIN KbChecklists "
                    "ON KbChecklistItems.ChecklistId = KbChecklists.Id WHERE KbChecklists.Id IS NULL");
}

} // namespace orbit
