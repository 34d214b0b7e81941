/*
 * Selects cards by list, by collection status and by reminder time, and purges those left without
 * a list. The watch methods give makeLiveQuery the table name KbCards and a query to run, while
 * the get methods read once and return the rows.
 */
#include "core/db/dao/KbCardDao.h"

namespace orbit {

KbCardDao& AppDatabase::kbCardDao() {
    static KbCardDao dao;
    return dao;
}

LiveQueryPtr<KbCardDao::Rows> KbCardDao::watchForList(qint64 listId) {
    return makeLiveQuery<Rows>({QStringLiteral("KbCards")}, [listId] {
        // The connection is fetched and the statement prepared inside the lambda, so each run uses
        // its own statement.
        auto stmt = conn().prepare("SELECT * FROM KbCards WHERE ListId = ? ORDER BY CustomOrder ASC, Id ASC");
        stmt->bind(1, static_cast<int64_t>(listId));
        return readAll(*stmt);
    });
}

KbCardDao::Rows KbCardDao::getAllForList(qint64 listId) {
    auto stmt = conn().prepare("SELECT * FROM KbCards WHERE ListId = ?");
    stmt->bind(1, static_cast<int64_t>(listId));
    return readAll(*stmt);
}

LiveQueryPtr<KbCardDao::Rows> KbCardDao::watchForCollection(MyCardsStatusFilter filter) {
    std::string condition = "KanbanId = 0";
    switch (filter) {
    case MyCardsStatusFilter::all:
        break;
    case MyCardsStatusFilter::working:
        condition += " AND Status = 0";
        break;
    case MyCardsStatusFilter::done:
        condition += " AND Status = 1";
        break;
    }
    const std::string sql = "SELECT * FROM KbCards WHERE " + condition + " ORDER BY CustomOrder ASC, Id ASC";
    // The finished SQL is captured by value because the query outlives this call.
    return makeLiveQuery<Rows>({QStringLiteral("KbCards")}, [this, sql] { return selectRecords(sql); });
}

KbCardDao::Rows KbCardDao::getActiveInRange(qint64 from, qint64 to) {
    // The upper bound is exclusive, so a reminder at 200 belongs to the range starting at 200, not
    // to 100 to 200, and adjoining ranges never both return it.
    auto stmt = conn().prepare("SELECT * FROM KbCards WHERE Status = 0 AND RemindTime >= ? AND RemindTime < ?");
    stmt->bind(1, static_cast<int64_t>(from));
    stmt->bind(2, static_cast<int64_t>(to));
    return readAll(*stmt);
}

int KbCardDao::purgeOrphans() {
    // The outer join leaves KbLists.Id NULL where no list matches. Without the KanbanId test,
    // collection cards that have no list would be deleted too.
    return purgeIds("SELECT KbCards.Id FROM KbCards LEFT OUTER JOIN KbLists ON KbCards.ListId = KbLists.Id "
                    "WHERE KbLists.Id IS NULL AND KbCards.KanbanId != 0");
}

} // namespace orbit
