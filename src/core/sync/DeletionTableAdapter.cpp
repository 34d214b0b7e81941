#include "core/sync/DeletionTableAdapter.h"

#include "core/base/Log.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/DeletionDao.h"
#include "core/db/records/Deletion.h"

namespace orbit {

qint64 DeletionTableAdapter::countChanged(qint64 from) {
    return AppDatabase::instance().deletionDao().countChanged(from);
}

int DeletionTableAdapter::pushChanged(qint64 from, const Sink& sink) {
    const std::vector<Deletion> deletions = AppDatabase::instance().deletionDao().getChanged2(from);
    for (std::size_t i = 0; i < deletions.size(); ++i) {
        const Deletion& d = deletions[i];
        if (const int rc = sink(Json::array({d.type, d.id.toStdString(), d.deletionDate}), i + 1 == deletions.size());
            rc != 0)
            return rc;
    }
    return 0;
}

std::optional<Json> DeletionTableAdapter::applyPulled(const Json& array) {
    std::optional<Deletion> deletion = Deletion::fromData(array);
    if (!deletion) {
        Log::e(QStringLiteral("DataPuller2"), QStringLiteral("Deletion - failed on => ") + plainText(array));
        return std::nullopt;
    }
    Deletion::process(*deletion);
    Json key = Json::object();
    key["DeletionDate"] = deletion->deletionDate;
    return key;
}

} // namespace orbit
