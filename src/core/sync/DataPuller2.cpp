/*
 * Pulls remote changes in a strictly sequential loop: post a document, merge the records of the
 * answer in one transaction, then post that same answer back, edited, as the next request.
 * processTables does the editing while it walks the tables and leaves the records of each to
 * processRecords, which passes them to the table's adapter. pulled_ counts merged records and
 * total_ holds the latest announced total; both feed the progress callback.
 */
#include "core/sync/DataPuller2.h"

#include "core/base/Log.h"
#include "core/base/SharedPrefs.h"
#include "core/db/AppDatabase.h"
#include "core/db/Transaction.h"
#include "core/sync/FwHttpClient.h"
#include "core/sync/HttpDefs.h"
#include "core/sync/SyncTableAdapter.h"

#include <stdexcept>

namespace orbit {

namespace {

const QString kTag = QStringLiteral("DataPuller2");

// Strict on purpose of type: a string or a floating-point 5.0 throws instead of being converted.
// For a string under "Total" the message reads "Total is string, not an integer".
qint64 requireInteger(const Json& value, const char* what) {
    if (!value.is_number_integer())
        throw std::invalid_argument(std::string(what) + " is " + value.type_name() + ", not an integer");
    return value.get<qint64>();
}

// The integer 1 alone counts as done; true, "1" and 1.0 do not, and they do not throw either.
bool isOne(const Json& value) {
    return value.is_number_integer() && value.get<qint64>() == 1;
}

} // namespace

DataPuller2::DataPuller2(SyncProgress onPullProgress, SyncPoints& syncPoints)
    : onPullProgress_(std::move(onPullProgress)), syncPoints_(syncPoints) {}

void DataPuller2::reportProgress() {
    if (onPullProgress_)
        onPullProgress_(syncProgressValue(pulled_, total_));
}

DataPuller2::Result DataPuller2::pullChanges() {
    PullPostData document = PullPostData::fromJsonString();
    document.setTableSyncPoints(syncPoints_);
    for (;;) {
        // Read again for every request, so a changed login token is used from the next round on.
        SharedPrefs& prefs = SharedPrefs::instance();
        const QString path = HttpDefs::urlPullDataChange(HttpDefs::encodeStored(prefs.getUid()),
                                                         HttpDefs::encodeStored(prefs.getLoginToken()));
        HttpResult answer = FwHttpClient::instance().post(path, document.getAny());
        if (!answer.ok) {
            Log::e(kTag, QStringLiteral("pullChanges() - communication error with rc = ") + QString::number(answer.rc));
            pulled_ = 0;
            reportProgress();
            return {0, 0};
        }
        if (answer.data.is_null()) {
            Log::e(kTag, QStringLiteral("response data is null"));
            return {-999, 0};
        }
        if (!answer.data.is_object())
            throw std::invalid_argument(std::string("pull answer data is ") + answer.data.type_name() +
                                        ", not an object");
        document = PullPostData::fromJson(std::move(answer.data));
        const Json& doc = document.getAny();
        // Each answer replaces the total; one without a total, or with null, sets it back to 0.
        if (auto total = doc.find("Total"); total != doc.end() && !total->is_null())
            total_ = requireInteger(*total, "Total");
        else
            total_ = 0;
        if (!doc.contains("Tables")) {
            pulled_ = 0;
            reportProgress();
            return {0, 0};
        }
        {
            // The commit comes after the whole answer has been processed, so an exception from any
            // table leaves none of this answer's records behind, while earlier answers stay
            // committed.
            Transaction transaction(AppDatabase::instance().connection());
            processTables(document);
            transaction.commit();
        }
        // Looked at only after the merge, because the answer that ends the pull can carry records
        // too.
        auto done = doc.find("Done");
        if (done != doc.end() && isOne(*done))
            break;
    }
    Log::i(kTag, QStringLiteral("pullChanges() - pulled total #") + QString::number(total_));
    // pulled_ left out records that gave no key, so it may be below the total here; setting it
    // equal lets the progress end complete.
    pulled_ = total_;
    reportProgress();
    return {0, total_};
}

// Merges an answer and turns it into the next request: LastRecKey moves to the last merged record,
// Data is emptied so the records are not sent back, and finished tables drop out.
void DataPuller2::processTables(PullPostData& document) {
    Json* tables = document.getTables();
    if (!tables)
        throw std::invalid_argument("pull answer Tables is not an array");
    std::vector<QString> finished;
    bool stopped = false;
    for (std::size_t index = 0; index < tables->size(); ++index) {
        Json& entry = (*tables)[index];
        // Reading ends at this entry, but the entries before it stay merged and the caller still
        // commits them.
        if (!entry.is_object()) {
            Log::e(kTag, QStringLiteral("Failed to getJsonAt() #") + QString::number(index));
            stopped = true;
            break;
        }
        // These iterators stay usable through the whole pass because the code below replaces
        // member values and never adds or removes a member.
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
        const QString name = QString::fromStdString(table->get<std::string>());

        // Without a new key the LastRecKey from the answer stays as it is.
        if (std::optional<Json> lastKey = processRecords(name, *data))
            *key = std::move(*lastKey);
        *data = Json::array();
        // The entry is only noted here and erased after the loop, since erasing now would shift
        // the next entry onto the current index and skip it. With A, B and C where B is done, the
        // next request lists A and C.
        if (isOne(*done)) {
            syncPoints_.setSyncPoint(name, requireInteger(*point, "SyncPoint"));
            finished.push_back(name);
        }
        Log::i(kTag, QStringLiteral("Pulled ") + name + QStringLiteral(" #") + plainText(*count) + QStringLiteral("."));
    }
    if (stopped)
        return;
    for (const QString& name : finished) {
        const std::string key = name.toStdString();
        for (auto it = tables->begin(); it != tables->end(); ++it) {
            auto t = it->find("Table");
            if (t != it->end() && t->is_string() && t->get_ref<const std::string&>() == key) {
                // Erasing invalidates the iterator, hence the break. A name noted twice gets two
                // passes and so loses two entries.
                tables->erase(it);
                break;
            }
        }
    }
}

// Returns the key of the last record that gave one, or nothing when the table has no adapter or no
// record gave a key.
std::optional<Json> DataPuller2::processRecords(const QString& table, const Json& data) {
    SyncTableAdapter* adapter = SyncTableAdapter::find(table);
    if (!adapter)
        return std::nullopt;
    std::optional<Json> lastKey;
    for (const Json& array : data) {
        if (!array.is_array())
            continue;
        // Only a record that gives a key counts and moves the position. If the second of three
        // gives none, pulled_ grows by 2 and the third one's key is returned.
        if (std::optional<Json> key = adapter->applyPulled(array)) {
            lastKey = std::move(key);
            ++pulled_;
            reportProgress();
        }
    }
    return lastKey;
}

} // namespace orbit
