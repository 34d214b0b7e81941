#pragma once

#include "core/sync/HttpResult.h"
#include "core/sync/PushPostData.h"
#include "core/sync/SyncPoints.h"
#include "core/sync/SyncProgress.h"

#include <QFuture>

#include <deque>
#include <map>
#include <string>

namespace orbit {

// Sends the local changes since the last synchronisation, table by table. Documents stop growing at about
// kMaxDocumentSize characters, so a request does not grow with the amount of local change. The points
// the answers give advance only the run's own copy; the driver stores them once the whole run has
// succeeded. While a request travels, the worker goes on reading the next records (at most one
// document's worth) and places them once the answer is in, so every request carries exactly what it
// would if each waited for the one before, and the database is read while the network is waited for.
// A record is turned into its JSON text as it is read, so that work too is done while the previous
// request travels: once the answer is in, the next request only joins the texts.
class DataPusher {
public:
    struct Result {
        int code = 0;
        qint64 count = 0; // changed records found
    };

    static constexpr qint64 kMaxDocumentSize = 2000000;

    // `fromPoints` select the local changes; `syncPoints` are the run's current points (advanced here).
    DataPusher(SyncProgress onPushProgress, const SyncPoints& fromPoints, SyncPoints& syncPoints);
    ~DataPusher();
    DataPusher(const DataPusher&) = delete;
    DataPusher& operator=(const DataPusher&) = delete;

    Result pushChanges();

private:
    // A record read while a request travels, or a table to drop from the document.
    struct Pending {
        QString table;
        std::string text; // the record's array as JSON text
        bool last = false;
        qint64 size = 0;        // its estimated share of the document
        bool afterSend = false; // the record that filled the document: it opens the next one whatever its size
        bool removal = false;
    };

    int pushData(const QString& table, JsonValue array, bool last);
    // Drops a table from the document, in turn with the records read before it.
    void removeTable(const QString& table);
    // Adds a record to the document, sending the document first when the record would fill it.
    int place(Pending record);
    void startSend();
    int finishSend();
    int send();
    // Waits for the request in flight, then places the records read meanwhile (which may send again).
    int settle();
    // Settles until no request travels and no record waits.
    int drain();
    void reportProgress();
    // The request's text: the document's entries, each table's records spliced into its `Data` (every entry
    // has one: the fresh document's, and finishSend() gives one to every entry of an answer).
    QByteArray requestText() const;

    SyncProgress onPushProgress_;
    const SyncPoints& fromPoints_;
    SyncPoints& syncPoints_;
    // The entries of the next request (their `Data` stays empty) and, per table, its records' texts
    // joined by commas.
    PushPostData document_;
    std::map<std::string, std::string> records_;
    QFuture<HttpResult> inFlight_;
    bool sending_ = false;
    std::deque<Pending> pending_;
    qint64 pendingBytes_ = 0;
    qint64 pushed_ = 0;
    qint64 total_ = 0;
};

} // namespace orbit
