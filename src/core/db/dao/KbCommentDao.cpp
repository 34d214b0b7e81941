/*
 * Reads the comments of a card, live in Id order or once without an order, and purges comments
 * whose card is gone.
 */
#include "core/db/dao/KbCommentDao.h"

namespace orbit {

KbCommentDao& AppDatabase::kbCommentDao() {
    static KbCommentDao dao;
    return dao;
}

LiveQueryPtr<KbCommentDao::Rows> KbCommentDao::watchForCard(qint64 cardId) {
    return makeLiveQuery<Rows>({QStringLiteral("KbComments")}, [cardId] {
        auto stmt = conn().prepare("SELECT * FROM KbComments WHERE CardId = ? ORDER BY Id ASC");
        stmt->bind(1, static_cast<int64_t>(cardId));
        return readAll(*stmt);
    });
}

KbCommentDao::Rows KbCommentDao::getAllForCard(qint64 cardId) {
    auto stmt = conn().prepare("SELECT * FROM KbComments WHERE CardId = ?");
    stmt->bind(1, static_cast<int64_t>(cardId));
    return readAll(*stmt);
}

int KbCommentDao::purgeOrphans() {
    // The outer join keeps comments without a matching card and gives them a NULL KbCards.Id,
    // which the WHERE clause selects. Purge cards first so that their comments are caught too.
    return purgeIds("SELECT KbComments.Id FROM KbComments LEFT OUTER JOIN KbCards ON KbComments.CardId = KbCards.Id "
                    "WHERE KbCards.Id IS NULL");
}

} // namespace orbit
