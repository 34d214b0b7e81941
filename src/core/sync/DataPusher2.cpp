/*
 * Counts the changed records of each table first, then lets the table adapters feed them one by
 * one into a single JSON document, which goes out whenever the next record would fill it and once
 * more at the end. Each answer replaces the document, so the server decides which tables can still
 * take records: a finished table gives its new sync point and leaves, the others stay with emptied
 * data. The first non-zero code ends the reading, and later tables are only dropped from the
 * document. An object serves one run, because the total is only added to and never reset.
 */
#include "core/sync/DataPusher2.h"

#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/sync/FwHttpClient.h"
#include "core/sync/HttpDefs.h"
#include "core/sync/SyncTableAdapter.h"

#include <algorithm>
#include <vector>

namespace orbit {

namespace {
const QString kTag = QStringLiteral("DataPusher2");
}

DataPusher2::DataPusher2(SyncProgress onPushProgress, const SyncPoints& fromPoints, SyncPoints& syncPoints)
    : onPushProgress_(std::move(onPushProgress)), fromPoints_(fromPoints), syncPoints_(syncPoints) {}

void DataPusher2::reportProgress() {
    if (onPushProgress_)
        onPushProgress_(syncProgressValue(pushed_, total_));
}

DataPusher2::Result DataPusher2::pushChanges() {
    const qint64 installTime = SharedPrefs::instance().getInstallTime();
    const auto& tables = SyncTableAdapter::all();

    document_.setTableSyncPoints(syncPoints_);
    document_.computeBytes();

    std::vector<qint64> lowerBounds;
    std::vector<qint64> counts;
    for (const auto& table : tables) {
        // The later of the two times wins: with a table point of 500 and an install time of 800,
        // the table is read from 800. The same bound is kept for the reading below, so count and
        // records start from the same place.
        const qint64 from = std::max(fromPoints_.get(table->name()), installTime);
        const qint64 count = table->countChanged(from);
        Log::i(kTag,
               QStringLiteral("pushChanges() - ") + table->name() + QStringLiteral(" # = ") + QString::number(count));
        lowerBounds.push_back(from);
        counts.push_back(count);
        total_ += count;
    }
    Log::i(kTag, QStringLiteral("pushChanges() - Total # = ") + QString::number(total_));

    if (total_ == 0) {
        Log::i(kTag, QStringLiteral("pushChanges() - no changed data."));
        document_.setAllDone();
        send(); // nothing to push; the answer still carries the server's points
        if (onPushProgress_)
            onPushProgress_(1.0);
        return {0, 0};
    }

    int result = 0;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const QString name = tables[i]->name();
        if (result != 0 || counts[i] < 1) {
            document_.removeTable(name);
            continue;
        }
        result = tables[i]->pushChanged(lowerBounds[i],
                                        [&](Json array, bool last) { return pushData(name, std::move(array), last); });
    }
    // The last records were only added by pushData(), which sends nothing until a further record
    // needs the room, so the rest has to go out here.
    if (result == 0 && document_.size() > 0)
        result = send();

    pushed_ = total_;
    reportProgress();
    return {result, total_};
}

// Returns 0 to let the adapter continue; any other code stops it and becomes the result of the
// run. -999 means the document has no entry for the table, which can happen after an answer that
// left it out.
int DataPusher2::pushData(const QString& table, Json array, bool last) {
    if (array.empty())
        return 0;
    if (!document_.getTable(table))
        return -999;
    const qint64 size = plainLength(array);
    // With 1,999,000 already counted, a record of 1,000 reaches the limit and the document goes
    // out first. The record is then added without a second check, so one that is larger than the
    // limit by itself still travels.
    if (document_.bytes() + size >= kMaxDocumentSize) {
        if (const int rc = send(); rc != 0)
            return rc;
        // send() has replaced the whole document, so the entry must be looked up again before a
        // record goes into it.
        if (!document_.getTable(table))
            return -999;
    }
    Json* data = document_.getData(table);
    data->push_back(std::move(array));
    document_.addBytes(size);
    if (last)
        document_.setDone(table);
    return 0;
}

int DataPusher2::send() {
    SharedPrefs& prefs = SharedPrefs::instance();
    const QString path = HttpDefs::urlPushDataChange(HttpDefs::encodeStored(prefs.getUid()),
                                                     HttpDefs::encodeStored(prefs.getLoginToken()));
    HttpResult answer = FwHttpClient::instance().post(path, document_.getAny());
    if (!answer.ok)
        return answer.rc;
    if (!answer.data.is_array())
        return -1;
    document_ = PushPostData::fromArray(std::move(answer.data));
    Json& entries = document_.document().raw();
    // Walks backwards because finished entries are erased on the way: erasing entry 1 of 3 moves
    // only entry 2, which has already been handled.
    for (std::size_t n = entries.size(); n-- > 0;) {
        Json& entry = entries[n];
        if (!entry.is_object())
            return -999;
        auto table = entry.find("Table");
        if (table == entry.end() || !table->is_string())
            return -999;
        entry["Data"] = Json::array();
        auto done = entry.find("Done");
        if (done != entry.end() && done->is_number_integer() && done->get<qint64>() == 1) {
            auto point = entry.find("SyncPoint");
            if (point == entry.end() || !point->is_number_integer())
                return -999;
            syncPoints_.setSyncPoint(QString::fromStdString(table->get<std::string>()), point->get<qint64>());
            entries.erase(entries.begin() + std::ptrdiff_t(n));
        }
    }
    document_.computeBytes();
    return 0;
}

} // namespace orbit
