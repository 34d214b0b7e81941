/*
 * Moves records of one type between the database and the sync documents. A push reads changed
 * records page by page and hands them to a sink; a pull first decodes the JSON into a page, and
 * the database is written only when that page is applied. The data-access object is fetched
 * through dao_ at each use, not when the adapter is built.
 */
#pragma once

#include "core/base/JsonObject.h"
#include "core/base/Log.h"
#include "core/db/dao/SyncDao.h"
#include "core/sync/SyncTableAdapter.h"

#include <variant>
#include <vector>

namespace orbit {

// Synchronisation of one record table through its data-access object.
template <class R> class RecordTableAdapter final : public SyncTableAdapter {
public:
    using DaoAccessor = SyncDao<R>& (*)();

    // batchSize must be at least 1: with 0 an empty page would count as full and back() would be
    // called on an empty vector.
    RecordTableAdapter(DaoAccessor dao, int batchSize) : dao_(dao), batchSize_(batchSize) {}

    QString name() const override { return QString::fromLatin1(R::kKindName); }

    qint64 countChanged(qint64 from) override { return dao_().countChanged(from); }

    // Marks the final record for the sink. With a batch size of 100 and 200 changed records, the
    // first page is full and the probe finds record 101; the second is full but the probe finds
    // nothing, so record 200 goes out with last set. With no changed records the sink is never
    // called.
    int pushChanged(qint64 from, const Sink& sink) override {
        SyncDao<R>& dao = dao_();
        std::optional<R> after;
        bool more = true;
        while (more) {
            std::vector<R> batch = dao.getChangedPage(batchSize_, after ? &*after : nullptr, from);
            if (int(batch.size()) == batchSize_) {
                // A copy, because the batch is gone when the next page is requested.
                after = batch.back();
                // One-record look-ahead: is there a page after this one?
                more = !dao.getChangedPage(1, &*after, from).empty();
            } else {
                more = false;
            }
            for (std::size_t i = 0; i < batch.size(); ++i) {
                const bool last = !more && i + 1 == batch.size();
                // A non-zero code from the sink ends the push at once and becomes the result;
                // later records are not read.
                if (const int rc = sink(batch[i].toData(), last); rc != 0)
                    return rc;
            }
        }
        return 0;
    }

    std::unique_ptr<PulledPage> decodePulled(const JsonValue& data, std::optional<JsonValue>& lastKey) override {
        auto page = std::make_unique<Page>(dao_); // the database is only touched when the page is applied
        page->items.reserve(data.size());
        std::optional<std::size_t> last;
        for (const JsonValue& array : data) {
            if (!array.is_array())
                continue;
            if (std::optional<R> record = R::fromData(array)) {
                // Remembers the last array that decoded, not the last item: if the third of three
                // is rejected, the key comes from the second. If none decodes, lastKey stays as
                // the caller passed it.
                last = page->items.size();
                page->items.emplace_back(std::move(*record));
            } else {
                page->items.emplace_back(rejection(array));
            }
        }
        if (last)
            lastKey = keyOf(std::get<R>(page->items[*last]));
        return page;
    }

private:
    class Page final : public PulledPage {
    public:
        explicit Page(DaoAccessor dao) : dao_(dao) {}

        void apply(bool deletionsRecorded, const std::function<void()>& onApplied) override {
            SyncDao<R>& dao = dao_();
            for (const auto& item : items) {
                if (const R* record = std::get_if<R>(&item)) {
                    if (deletionsRecorded)
                        dao.upsertIfNewer(*record);
                    else
                        dao.upsertIfNewerWithoutDeletions(*record);
                    // Runs once for each record handed to the database, whether or not it was
                    // newer; rejected arrays are only logged.
                    if (onApplied)
                        onApplied();
                } else {
                    Log::e(QStringLiteral("DataPuller2"), std::get<QString>(item));
                }
            }
        }

        std::vector<std::variant<R, QString>> items; // a record, or the error line of a rejected array

    private:
        DaoAccessor dao_;
    };

    QString rejection(const JsonValue& array) const {
        return name() + QStringLiteral(" - failed on => ") + plainText(array);
    }

    // Has the same shape as the LastRecKey of the record tables in a pull document.
    static JsonValue keyOf(const R& record) {
        JsonValue key = JsonValue::object();
        key["LastModified"] = record.lastModified;
        key["Id"] = record.id;
        return key;
    }

    DaoAccessor dao_;
    int batchSize_;
};

} // namespace orbit
