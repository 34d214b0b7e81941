#include "core/db/dao/KbLabelDao.h"

namespace orbit {

KbLabelDao& AppDatabase::kbLabelDao() {
    static KbLabelDao dao;
    return dao;
}

LiveQueryPtr<KbLabelDao::Rows> KbLabelDao::watchForOwner(qint64 ownerId) {
    return makeLiveQuery<Rows>({QStringLiteral("KbLabels")}, [ownerId] {
        auto stmt = conn().prepare("SELECT * FROM KbLabels WHERE OwnerId = ? ORDER BY Id ASC");
        stmt->bind(1, static_cast<int64_t>(ownerId));
        return readAll(*stmt);
    });
}

KbLabelDao::Rows KbLabelDao::getAllForOwner(qint64 ownerId) {
    auto stmt = conn().prepare("SELECT * FROM KbLabels WHERE OwnerId = ?");
    stmt->bind(1, static_cast<int64_t>(ownerId));
    return readAll(*stmt);
}

LiveQueryPtr<KbLabelDao::Rows> KbLabelDao::watchRecentlyUsed(qint64 ownerId) {
    // Filtering the owner's own rows before grouping keeps the group's representative row from being
    // one of them; the name test alone would drop such a group anyway, so the result is the same.
    const std::string owner = std::to_string(ownerId);
    const std::string sql = "SELECT Id, OwnerId, Type, Name, Color, CustomOrder, LastModified FROM KbLabels "
                            "WHERE OwnerId != " +
                            owner + " AND Name NOT IN (SELECT Name FROM KbLabels WHERE OwnerId = " + owner +
                            ") GROUP BY Name LIMIT 100";
    return makeLiveQuery<Rows>({QStringLiteral("KbLabels")}, [this, sql] { return selectRecords(sql); });
}

int KbLabelDao::purgeOrphans() {
    return purgeIds("SELECT KbLabels.Id FROM KbLabels LEFT OUTER JOIN KbCards ON KbLabels.OwnerId = KbCards.Id "
                    "LEFT OUTER JOIN KbKanbans ON KbLabels.OwnerId = KbKanbans.Id "
                    "WHERE KbLabels.Id > 10000000 AND KbCards.Id IS NULL AND KbKanbans.Id IS NULL");
}

} // namespace orbit
