#include "core/sync/DataPuller.h"

#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/db/dao/DeletionDao.h"
#include "core/search/SearchIndexBulkLoad.h"
#include "core/sync/HttpClient.h"
#include "core/sync/HttpDefs.h"
#include "core/sync/SyncHelper.h"
#include "core/sync/SyncTableAdapter.h"

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <stdexcept>

namespace orbit {

namespace {

const QString kTag = QStringLiteral("DataPuller2");

// From this many announced records on, a pull into an empty search index builds the index after the pull.
constexpr qint64 kBulkLoadRecords = 1000;

qint64 requireInteger(const JsonValue& value, const char* what) {
    if (!value.is_number_integer())
        throw std::invalid_argument(std::string(what) + " is " + value.type_name() + ", not an integer");
    return value.get<qint64>();
}

bool isOne(const JsonValue& value) {
    return value.is_number_integer() && value.get<qint64>() == 1;
}

// Where a request stands in the conversation: the tables still pulled and the key of each. Counts and
// points are the server's to echo and say nothing about progress.
JsonValue positionOf(const PullPostData& document) {
    const JsonValue& doc = document.getAny();
    auto tables = doc.find("Tables");
    if (tables == doc.end() || !tables->is_array())
        return JsonValue();
    JsonValue position = JsonValue::array();
    for (const JsonValue& entry : *tables) {
        if (!entry.is_object()) {
            position.push_back(entry);
            continue;
        }
        auto table = entry.find("Table");
        auto key = entry.find("LastRecKey");
        position.push_back(
            JsonValue::array({table == entry.end() ? JsonValue() : *table, key == entry.end() ? JsonValue() : *key}));
    }
    return position;
}

// The fetching thread: one, so that its connection to the service is reused from request to request.
QThreadPool& fetchPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

} // namespace

// The request on its way. One still travelling when the pull ends early (a failed merge) is waited for,
// so no request outlives its run.
class DataPuller::InFlight {
public:
    InFlight() = default;
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    ~InFlight() { wait(); }

    void start(const PullPostData& document) {
        wait();
        SharedPrefs& prefs = SharedPrefs::instance();
        const QString path = HttpDefs::urlPullDataChange(HttpDefs::encodeStored(prefs.getUid()),
                                                         HttpDefs::encodeStored(prefs.getLoginToken()));
        future_ = QtConcurrent::run(&fetchPool(), &DataPuller::fetch, path, document.getAny());
        pending_ = true;
    }

    Fetched take() {
        pending_ = false;
        return future_.takeResult();
    }

private:
    void wait() {
        if (pending_)
            future_.waitForFinished();
        pending_ = false;
    }

    QFuture<Fetched> future_;
    bool pending_ = false;
};

DataPuller::DataPuller(SyncProgress onPullProgress, SyncPoints& syncPoints)
    : onPullProgress_(std::move(onPullProgress)), syncPoints_(syncPoints) {}

void DataPuller::reportProgress() {
    if (onPullProgress_)
        onPullProgress_(syncProgressValue(pulled_, total_));
}

DataPuller::Result DataPuller::pullChanges() {
    // A first pull brings every record at once: into an empty search index they go without an entry each,
    // and the index is built from them when the pull ends, however it ends. A pull that announces only a
    // few records keeps the index's triggers, which is quicker for them.
    std::optional<SearchIndexBulkLoad> searchIndex;
    PullPostData document = PullPostData::fromJsonString();
    document.setTableSyncPoints(syncPoints_);
    InFlight request;
    request.start(document);
    // The position the request in flight carries; an answer that leaves it as it was has brought nothing.
    JsonValue sentPosition = positionOf(document);
    for (;;) {
        Fetched fetched = request.take();
        const HttpResult& answer = fetched.answer;
        if (!answer.ok) {
            Log::e(kTag, QStringLiteral("pullChanges() - communication error with rc = ") + QString::number(answer.rc));
            pulled_ = 0;
            reportProgress();
            return {answer.rc, 0, true};
        }
        if (fetched.nullData) {
            Log::e(kTag, QStringLiteral("response data is null"));
            return {-999, 0};
        }
        if (fetched.error)
            std::rethrow_exception(fetched.error);
        total_ = fetched.total;
        if (!fetched.hasTables) {
            pulled_ = 0;
            reportProgress();
            return {0, 0};
        }
        document = std::move(fetched.document);
        auto done = document.getAny().find("Done");
        const bool finished = done != document.getAny().end() && isOne(*done);
        SyncHelper::instance().checkAbandoned();
        if (!finished) {
            JsonValue nextPosition = positionOf(document);
            if (nextPosition == sentPosition) {
                Log::e(kTag, QStringLiteral("pullChanges() - the answer made no progress; pull stopped."));
                return {HttpDefs::kServerFailure, pulled_};
            }
            sentPosition = std::move(nextPosition);
            request.start(document);
        }
        if (!searchIndex && total_ >= kBulkLoadRecords)
            searchIndex.emplace(AppDatabase::instance().connection());
        {
            Transaction transaction(AppDatabase::instance().connection());
            applyTables(fetched.tables);
            // After the entries before it, where reading stopped.
            if (fetched.unreadEntry)
                Log::e(kTag, QStringLiteral("Failed to getJsonAt() #") + QString::number(*fetched.unreadEntry));
            transaction.commit();
        }
        if (finished)
            break;
    }
    Log::i(kTag, QStringLiteral("pullChanges() - pulled total #") + QString::number(total_));
    pulled_ = total_;
    reportProgress();
    return {0, total_};
}

DataPuller::Fetched DataPuller::fetch(const QString& path, const JsonValue& request) {
    Fetched fetched;
    fetched.answer = HttpClient::instance().post(path, request);
    JsonValue& data = fetched.answer.data;
    if (!fetched.answer.ok)
        return fetched;
    if (data.is_null()) {
        fetched.nullData = true;
        return fetched;
    }
    try {
        if (!data.is_object())
            throw std::invalid_argument(std::string("pull answer data is ") + data.type_name() + ", not an object");
        fetched.document = PullPostData::fromJson(std::move(data));
        const JsonValue& doc = fetched.document.getAny();
        if (auto total = doc.find("Total"); total != doc.end() && !total->is_null())
            fetched.total = requireInteger(*total, "Total");
        fetched.hasTables = doc.contains("Tables");
        if (fetched.hasTables)
            decodeTables(fetched);
    } catch (...) {
        fetched.error = std::current_exception();
    }
    return fetched;
}

void DataPuller::decodeTables(Fetched& fetched) {
    JsonValue* tables = fetched.document.getTables();
    if (!tables)
        throw std::invalid_argument("pull answer Tables is not an array");
    std::vector<PulledTable>& pulled = fetched.tables;
    std::vector<std::string> finished;
    bool stopped = false;
    for (std::size_t index = 0; index < tables->size(); ++index) {
        JsonValue& entry = (*tables)[index];
        if (!entry.is_object()) {
            fetched.unreadEntry = index;
            stopped = true;
            break;
        }
        auto table = entry.find("Table");
        auto count = entry.find("Count");
        auto point = entry.find("SyncPoint");
        auto key = entry.find("LastRecKey");
        auto data = entry.find("Data");
        auto done = entry.find("Done");
        if (table == entry.end() || count == entry.end() || point == entry.end() || key == entry.end() ||
            !key->is_object() || data == entry.end() || !data->is_array() || done == entry.end()) {
            stopped = true;
            break;
        }
        if (!table->is_string())
            throw std::invalid_argument(std::string("pull answer Table is ") + table->type_name() + ", not a string");
        PulledTable& out = pulled.emplace_back();
        out.name = QString::fromStdString(table->get<std::string>());
        out.count = plainText(*count);

        if (SyncTableAdapter* adapter = SyncTableAdapter::find(out.name)) {
            std::optional<JsonValue> lastKey;
            out.page = adapter->decodePulled(*data, lastKey);
            if (lastKey)
                *key = std::move(*lastKey);
        }
        *data = JsonValue::array();
        if (isOne(*done)) {
            out.finished = true;
            out.point = requireInteger(*point, "SyncPoint");
            finished.push_back(table->get<std::string>());
        }
    }
    if (stopped)
        return;
    for (const std::string& name : finished) {
        for (auto it = tables->begin(); it != tables->end(); ++it) {
            auto t = it->find("Table");
            if (t != it->end() && t->is_string() && t->get_ref<const std::string&>() == name) {
                tables->erase(it);
                break;
            }
        }
    }
}

void DataPuller::applyTables(std::vector<PulledTable>& tables) {
    // Inside the write transaction no other connection can record a deletion and the merge records
    // none, so an empty table stays empty for the whole answer; it usually is (a successful run clears
    // the pushed ones).
    const bool deletionsRecorded = AppDatabase::instance().deletionDao().hasAny();
    for (PulledTable& table : tables) {
        if (table.page)
            table.page->apply(deletionsRecorded, [this] {
                // An abandoned run leaves the answer's transaction here; it rolls back as a whole.
                SyncHelper::instance().checkAbandoned();
                ++pulled_;
                reportProgress();
            });
        if (table.finished)
            syncPoints_.setSyncPoint(table.name, table.point);
        Log::i(kTag, QStringLiteral("Pulled ") + table.name + QStringLiteral(" #") + table.count + QStringLiteral("."));
    }
}

} // namespace orbit
