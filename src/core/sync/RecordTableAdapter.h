#pragma once

#include "core/base/JSON.h"
#include "core/base/Log.h"
#include "core/db/dao/SyncDao.h"
#include "core/sync/SyncTableAdapter.h"

namespace orbit {

// Synchronisation of one record table through its data-access object.
template <class R> class RecordTableAdapter final : public SyncTableAdapter {
public:
    using DaoAccessor = SyncDao<R>& (*)();

    RecordTableAdapter(DaoAccessor dao, int batchSize) : dao_(dao), batchSize_(batchSize) {}

    QString name() const override { return QString::fromLatin1(R::kKindName); }

    qint64 countChanged(qint64 from) override { return dao_().countChanged(from); }

    int pushChanged(qint64 from, const Sink& sink) override {
        SyncDao<R>& dao = dao_();
        std::optional<R> after;
        bool more = true;
        while (more) {
            std::vector<R> batch = dao.getChanged2(batchSize_, after ? &*after : nullptr, from);
            if (int(batch.size()) == batchSize_) {
                after = batch.back();
                // One-record look-ahead: is there a page after this one?
                more = !dao.getChanged2(1, &*after, from).empty();
            } else {
                more = false;
            }
            for (std::size_t i = 0; i < batch.size(); ++i) {
                const bool last = !more && i + 1 == batch.size();
                if (const int rc = sink(batch[i].toData(), last); rc != 0)
                    return rc;
            }
        }
        return 0;
    }

    std::optional<Json> applyPulled(const Json& array) override {
        std::optional<R> record = R::fromData(array);
        if (!record) {
            Log::e(QStringLiteral("DataPuller2"), name() + QStringLiteral(" - failed on => ") + plainText(array));
            return std::nullopt;
        }
        dao_().upsertNT(*record);
        Json key = Json::object();
        key["LastModified"] = record->lastModified;
        key["Id"] = record->id;
        return key;
    }

private:
    DaoAccessor dao_;
    int batchSize_;
};

} // namespace orbit
