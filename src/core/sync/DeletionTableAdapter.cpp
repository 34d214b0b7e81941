/*
 * Lets deletion records take part in the synchronisation in both directions. Outgoing ones are
 * read with one query and handed to the sink as small arrays. Incoming ones are first decoded into
 * a page, which touches no stored record, and take effect only when apply() runs on that page.
 */
#include "core/sync/DeletionTableAdapter.h"

#include "core/base/Log.h"
#include "core/db/AppDatabase.h"
#include "core/db/dao/DeletionDao.h"
#include "core/db/records/Deletion.h"

#include <variant>
#include <vector>

namespace orbit {

qint64 DeletionTableAdapter::countChanged(qint64 from) {
    return AppDatabase::instance().deletionDao().countChanged(from);
}

// Stops at the first non-zero code of the sink and returns it. The flag for the last record is set
// only with the final element, so an empty result never calls the sink and never marks the table
// as finished.
int DeletionTableAdapter::pushChanged(qint64 from, const Sink& sink) {
    const std::vector<Deletion> deletions = AppDatabase::instance().deletionDao().getChangedPage(from);
    for (std::size_t i = 0; i < deletions.size(); ++i) {
        const Deletion& d = deletions[i];
        if (const int rc =
                sink(JsonValue::array({d.type, d.id.toStdString(), d.deletionDate}), i + 1 == deletions.size());
            rc != 0)
            return rc;
    }
    return 0;
}

namespace {

const QString kPullTag = QStringLiteral("DataPuller2");

QString rejection(const JsonValue& array) {
    return QStringLiteral("Deletion - failed on => ") + plainText(array);
}

JsonValue keyOf(const Deletion& deletion) {
    JsonValue key = JsonValue::object();
    key["DeletionDate"] = deletion.deletionDate;
    return key;
}

class DeletionPage final : public SyncTableAdapter::PulledPage {
public:
    // Keeps the order in which the items arrived. Only real deletions are reported through
    // onApplied; a rejected array just writes its prepared error line.
    void apply(bool, const std::function<void()>& onApplied) override {
        for (const auto& item : items) {
            if (const Deletion* deletion = std::get_if<Deletion>(&item)) {
                Deletion::process(*deletion);
                if (onApplied)
                    onApplied();
            } else {
                Log::e(kPullTag, std::get<QString>(item));
            }
        }
    }

    std::vector<std::variant<Deletion, QString>> items; // a deletion, or the error line of a rejected array
};

} // namespace

// Sets lastKey from the last array that decodes. For valid, rejected, valid, rejected, `last` ends
// at index 2, and the key holds that item's deletion date. When nothing decodes, lastKey keeps
// what the caller put there. Elements that are not arrays are skipped without an error line.
std::unique_ptr<SyncTableAdapter::PulledPage> DeletionTableAdapter::decodePulled(const JsonValue& data,
                                                                                 std::optional<JsonValue>& lastKey) {
    auto page = std::make_unique<DeletionPage>();
    page->items.reserve(data.size());
    std::optional<std::size_t> last;
    for (const JsonValue& array : data) {
        if (!array.is_array())
            continue;
        if (std::optional<Deletion> deletion = Deletion::fromData(array)) {
            last = page->items.size();
            page->items.emplace_back(std::move(*deletion));
        } else {
            page->items.emplace_back(rejection(array));
        }
    }
    if (last)
        lastKey = keyOf(std::get<Deletion>(page->items[*last]));
    return page;
}

} // namespace orbit
