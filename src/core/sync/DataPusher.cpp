/*
 * Sends local changes in documents of limited size, reading further rows while a request travels.
 * The table adapters feed records to pushData, which places them in the current document or,
 * during a request, queues them in pending_. A full document is sent by startSend; finishSend
 * makes the answer the next document, and settle then places the queue into it in order. Entries
 * live in document_, their record text in records_, and requestText joins the two. One request
 * travels at a time, and pending_ is filled only while sending_ is set.
 */
#include "core/sync/DataPusher.h"

#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/db/Connection.h"
#include "core/sync/HttpClient.h"
#include "core/sync/HttpDefs.h"
#include "core/sync/SyncHelper.h"
#include "core/sync/SyncTableAdapter.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace orbit {

namespace {

const QString kTag = QStringLiteral("DataPusher2");

// The push reads every changed row once, in order: pages kept in the connection's large cache are not
// read again, and with a million records that cache alone would add its full size to the peak memory.
// SQLite's default size (2 MB) while the push runs; the connection's own size comes back afterwards.
class SmallPageCache {
public:
    SmallPageCache()
        : connection_(AppDatabase::instance().connection()), size_(connection_.queryInt("PRAGMA cache_size")) {
        connection_.exec("PRAGMA cache_size=-2000");
    }
    ~SmallPageCache() {
        // An exception leaving a destructor would end the program, so a failed restore is only
        // logged.
        try {
            connection_.exec("PRAGMA cache_size=" + std::to_string(size_));
        } catch (const std::exception& e) {
            Log::e(kTag, QStringLiteral("restoring the page cache failed: ") + QString::fromUtf8(e.what()));
        }
    }
    SmallPageCache(const SmallPageCache&) = delete;
    SmallPageCache& operator=(const SmallPageCache&) = delete;

private:
    // Must stay declared before size_: members are initialised in this order, and size_ is read
    // through the connection.
    Connection& connection_;
    const qint64 size_;
};

} // namespace

DataPusher::DataPusher(SyncProgress onPushProgress, const SyncPoints& fromPoints, SyncPoints& syncPoints)
    : onPushProgress_(std::move(onPushProgress)), fromPoints_(fromPoints), syncPoints_(syncPoints) {}

DataPusher::~DataPusher() {
    // A run ended by an exception may leave a request travelling: it must not outlive the run.
    if (sending_)
        inFlight_.waitForFinished();
}

void DataPusher::reportProgress() {
    if (onPushProgress_)
        onPushProgress_(syncProgressValue(pushed_, total_));
}

// Counts the changes of every table first, so the total is known before any record is sent, then
// lets each adapter push its rows and sends what is left.
DataPusher::Result DataPusher::pushChanges() {
    const SmallPageCache smallCache;
    const qint64 installTime = SharedPrefs::instance().getInstallTime();
    const auto& tables = SyncTableAdapter::all();

    document_.setTableSyncPoints(syncPoints_);
    document_.computeBytes();

    std::vector<qint64> lowerBounds;
    std::vector<qint64> counts;
    for (const auto& table : tables) {
        // The later of the two wins: with a sync point of 100 and an install time of 250, rows are
        // taken from 250 on.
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
        // Both counters are 0 here, so completion is reported as a plain 1.0.
        if (onPushProgress_)
            onPushProgress_(1.0);
        return {0, 0};
    }

    int result = 0;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const QString name = tables[i]->name();
        // Tables without changes leave the document, and after a failure so do all the remaining
        // ones, without being read.
        if (result != 0 || counts[i] < 1) {
            removeTable(name);
            continue;
        }
        result = tables[i]->pushChanged(
            lowerBounds[i], [&](JsonValue array, bool last) { return pushData(name, std::move(array), last); });
    }
    // Queued records have to be placed before the last send, which also must not start while
    // another request is travelling.
    if (result == 0)
        result = drain();
    if (result == 0 && document_.size() > 0)
        result = send();

    // Success and failure both end with the full count, so the code in the result is what tells
    // them apart.
    pushed_ = total_;
    reportProgress();
    return {result, total_};
}

// Takes one record from an adapter; a non-zero return is the code that ends the push.
int DataPusher::pushData(const QString& table, JsonValue array, bool last) {
    SyncHelper::instance().checkAbandoned();
    if (array.empty())
        return 0;
    Pending record{table, std::string(), last, plainLength(array), false, false};
    // Invalid UTF-8 is replaced in the text; the default handler would throw.
    record.text = array.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
    // With no request travelling the queue is empty, so placing the record directly cannot
    // overtake an earlier one.
    if (!sending_)
        return place(std::move(record));
    pendingBytes_ += record.size;
    pending_.push_back(std::move(record));
    // Read ahead by one document at most; an answer that is already in is taken at once.
    if (pendingBytes_ < kMaxDocumentSize && !inFlight_.isFinished())
        return 0;
    // Waits for the answer if it is still on its way, which bounds the memory held by the queue.
    return settle();
}

// During a request the removal queues behind the records read before it. Done at once it would be
// lost, because the answer replaces the document.
void DataPusher::removeTable(const QString& table) {
    if (sending_)
        pending_.push_back(Pending{table, std::string(), false, 0, false, true});
    else
        document_.removeTable(table);
}

// Expects no request in flight, as it may start one itself. A table the current document no longer
// lists gives -999.
int DataPusher::place(Pending record) {
    if (record.removal) {
        document_.removeTable(record.table);
        return 0;
    }
    if (!document_.getTable(record.table))
        return -999;
    // Reaching the limit counts as full: if it were 1000, a record of 100 would not fit beside 900
    // bytes, but one of 99 would. A record marked afterSend skips the test; otherwise one larger
    // than the limit would trigger sends without end.
    if (!record.afterSend && document_.bytes() + record.size >= kMaxDocumentSize) {
        startSend();
        // It goes into the document the answer brings, first and whatever its size.
        record.afterSend = true;
        pendingBytes_ += record.size;
        // At the front, because the records still queued were read after this one.
        pending_.push_front(std::move(record));
        return 0;
    }
    // Records are kept as bare text joined by commas, such as [1,"a"],[2,"b"]; requestText adds
    // the outer brackets.
    std::string& records = records_[record.table.toStdString()];
    if (!records.empty())
        records.push_back(',');
    records += record.text;
    document_.addBytes(record.size);
    if (record.last)
        document_.setDone(record.table);
    return 0;
}

// The text must be built before records_ is cleared. document_ keeps its old entries until
// finishSend replaces them.
void DataPusher::startSend() {
    SharedPrefs& prefs = SharedPrefs::instance();
    const QString path = HttpDefs::urlPushDataChange(HttpDefs::encodeStored(prefs.getUid()),
                                                     HttpDefs::encodeStored(prefs.getLoginToken()));
    // The records leave with the request; the answer replaces the entries.
    inFlight_ = HttpClient::instance().postTextAsync(path, requestText());
    records_.clear();
    sending_ = true;
}

// Writes the document by hand so that record text is spliced in without being parsed again. An
// entry {"Data":[],"Table":"T"} with the records [1],[2] becomes {"Data":[[1],[2]],"Table":"T"}.
QByteArray DataPusher::requestText() const {
    const auto dump = [](const JsonValue& value) {
        return value.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
    };
    std::size_t recordsSize = 0;
    for (const auto& [table, records] : records_)
        recordsSize += records.size();
    std::string text;
    text.reserve(recordsSize + 4096);
    text.push_back('[');
    std::set<std::string> written; // a table's records go to its first entry, as getData() finds it
    for (const JsonValue& entry : document_.getAny()) {
        if (text.size() > 1)
            text.push_back(',');
        const auto table = entry.is_object() ? entry.find("Table") : entry.end();
        const auto records =
            table != entry.end() && table->is_string() ? records_.find(table->get<std::string>()) : records_.end();
        // An entry without records, or a repeated one for the same table, goes out unchanged, so
        // no record is sent twice.
        if (records == records_.end() || written.count(records->first)) {
            text += dump(entry);
            continue;
        }
        written.insert(records->first);
        text.push_back('{');
        for (auto member = entry.begin(); member != entry.end(); ++member) {
            // The text ends in an opening brace only before the first member, as no dumped value
            // ends in one.
            if (text.back() != '{')
                text.push_back(',');
            text += dump(JsonValue(member.key()));
            text.push_back(':');
            // Records go out only through an existing Data member; finishSend gives one to every
            // entry it keeps.
            if (member.key() == "Data") {
                text.push_back('[');
                text += records->second;
                text.push_back(']');
            } else {
                text += dump(member.value());
            }
        }
        text.push_back('}');
    }
    text.push_back(']');
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Blocks until the answer is in. A failed request returns its own code, an answer that is not an
// array -1, and a malformed entry -999.
int DataPusher::finishSend() {
    sending_ = false;
    HttpResult answer = inFlight_.takeResult();
    if (!answer.ok)
        return answer.rc;
    if (!answer.data.is_array())
        return -1;
    document_ = PushPostData::fromArray(std::move(answer.data));
    JsonValue& entries = document_.document().raw();
    // Runs backwards so that erasing an entry moves only those already handled: with three
    // entries, erasing index 1 shifts the last one, which was visited first.
    for (std::size_t n = entries.size(); n-- > 0;) {
        JsonValue& entry = entries[n];
        if (!entry.is_object())
            return -999;
        auto table = entry.find("Table");
        if (table == entry.end() || !table->is_string())
            return -999;
        entry["Data"] = JsonValue::array();
        auto done = entry.find("Done");
        if (done != entry.end() && done->is_number_integer() && done->get<qint64>() == 1) {
            auto point = entry.find("SyncPoint");
            if (point == entry.end() || !point->is_number_integer())
                return -999;
            syncPoints_.setSyncPoint(QString::fromStdString(table->get<std::string>()), point->get<qint64>());
            entries.erase(entries.begin() + std::ptrdiff_t(n));
        }
    }
    // The size test in place() relies on this figure, and the entries have just changed.
    document_.computeBytes();
    return 0;
}

int DataPusher::send() {
    startSend();
    return finishSend();
}

// Takes the answer, then places queued records until the queue is empty or a full document starts
// the next request. If the third of three no longer fits, it returns to the front and waits for
// that answer.
int DataPusher::settle() {
    int rc = finishSend();
    while (rc == 0 && !sending_ && !pending_.empty()) {
        Pending record = std::move(pending_.front());
        pending_.pop_front();
        // Keeps the sum equal to the sizes still queued; place() adds the size again if it puts
        // the record back.
        pendingBytes_ -= record.size;
        rc = place(std::move(record));
    }
    if (rc != 0) {
        // The push stops here; what was read ahead is not sent.
        pending_.clear();
        pendingBytes_ = 0;
    }
    return rc;
}

// One settle may start another request, hence the loop. When it ends with 0, nothing is travelling
// and the queue is empty.
int DataPusher::drain() {
    while (sending_)
        if (const int rc = settle(); rc != 0)
            return rc;
    return 0;
}

} // namespace orbit
