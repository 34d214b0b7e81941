#pragma once

#include "core/sync/PushPostData.h"
#include "core/sync/SyncPoints.h"
#include "core/sync/SyncProgress.h"

namespace orbit {

// Sends every local change since the last synchronisation, table by table, in requests of at most
// about 2,000,000 characters. The server's answers mark finished tables and give their new points,
// which land in the run's current points. Runs on the sync worker; requests block in turn.
class DataPusher2 {
public:
    struct Result {
        int code = 0;
        qint64 count = 0; // changed records found
    };

    static constexpr qint64 kMaxDocumentSize = 2000000;

    // `fromPoints` select the local changes; `syncPoints` are the run's current points (advanced here).
    DataPusher2(SyncProgress onPushProgress, const SyncPoints& fromPoints, SyncPoints& syncPoints);

    Result pushChanges();

    const PushPostData& document() const { return document_; }

private:
    int pushData(const QString& table, Json array, bool last);
    int send();
    void reportProgress();

    SyncProgress onPushProgress_;
    const SyncPoints& fromPoints_;
    SyncPoints& syncPoints_;
    PushPostData document_;
    qint64 pushed_ = 0;
    qint64 total_ = 0;
};

} // namespace orbit
