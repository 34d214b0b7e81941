#pragma once

#include "core/sync/HttpResult.h"
#include "core/sync/PullPostData.h"
#include "core/sync/SyncPoints.h"
#include "core/sync/SyncProgress.h"
#include "core/sync/SyncTableAdapter.h"

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace orbit {

// Fetches every record changed elsewhere since the run's points and merges it into the local tables:
// a conversation of pull documents until the server says the pull is done. Each answer is applied
// in one transaction. Runs on the sync worker. The next request depends only on the answer before
// it, not on the merge: a fetching thread sends it, reads the answer and builds its records while the
// worker writes the previous answer. The conversation itself is that of one request after the other.
class DataPuller {
public:
    struct Result {
        int code = 0;
        qint64 count = 0; // records pulled
        // A request failed on the way or was refused: `code` is its result code and the run's, yet the run
        // still pushes (the local changes do not depend on what the pull would have brought).
        bool requestFailed = false;
    };

    DataPuller(SyncProgress onPullProgress, SyncPoints& syncPoints);

    // Transport failures and refusals give their code with requestFailed set; an answer without data
    // gives -999, one that neither finishes nor moves the conversation on gives -1 (a server that repeats
    // itself would otherwise hold the run, and every run after it, for ever); a malformed document throws
    // (the driver turns that into -999).
    Result pullChanges();

private:
    // One table entry of an answer, read and built, waiting to be merged.
    struct PulledTable {
        QString name;
        std::unique_ptr<SyncTableAdapter::PulledPage> page; // none for a table this program does not know
        QString count;
        bool finished = false;
        qint64 point = 0;
    };

    // One request and its answer as the fetching thread leaves them: the answer read, its records built
    // and the document turned into the next request. Nothing here touches the database.
    struct Fetched {
        HttpResult answer; // as the client returned it; a usable `data` moves into `document`
        bool nullData = false;
        PullPostData document;
        qint64 total = 0;
        bool hasTables = false;
        std::vector<PulledTable> tables;
        std::optional<std::size_t> unreadEntry; // the Tables entry that was not an object
        std::exception_ptr error;               // the document is malformed
    };

    class InFlight;

    static Fetched fetch(const QString& path, const JsonValue& request);
    // Reads an answer's tables into pages and turns the document into the next request (keys advanced,
    // data emptied, finished tables removed). Throws on a malformed document.
    static void decodeTables(Fetched& fetched);
    void applyTables(std::vector<PulledTable>& tables);
    void reportProgress();

    SyncProgress onPullProgress_;
    SyncPoints& syncPoints_;
    qint64 pulled_ = 0;
    qint64 total_ = 0;
};

} // namespace orbit
