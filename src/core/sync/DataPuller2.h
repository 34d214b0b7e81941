#pragma once

#include "core/sync/PullPostData.h"
#include "core/sync/SyncPoints.h"
#include "core/sync/SyncProgress.h"

namespace orbit {

// Fetches every record changed elsewhere since the run's points and merges it into the local tables:
// a conversation of pull documents until the server says the pull is done. Each answer is applied
// in one transaction. Runs on the sync worker; requests block in turn.
class DataPuller2 {
public:
    struct Result {
        int code = 0;
        qint64 count = 0; // records pulled
    };

    DataPuller2(SyncProgress onPullProgress, SyncPoints& syncPoints);

    // Transport failures and refusals give {0, 0} (the run goes on to push); an answer without data
    // gives -999; a malformed document throws (the driver turns that into -999).
    Result pullChanges();

private:
    void processTables(PullPostData& document);
    std::optional<Json> processRecords(const QString& table, const Json& data);
    void reportProgress();

    SyncProgress onPullProgress_;
    SyncPoints& syncPoints_;
    qint64 pulled_ = 0;
    qint64 total_ = 0;
};

} // namespace orbit
