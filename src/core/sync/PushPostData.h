#pragma once

#include "core/base/JsonArray.h"

#include <QString>

namespace orbit {

class SyncPoints;

// The push document as it travels. The server answers with the same array, so an answer emptied of its
// data is the next request. The size is an estimate kept up record by record: measuring the text of a
// document of megabytes after every record would cost more than sending it.
class PushPostData {
public:
    // All eleven entries with SyncPoint 0, Done 0 and an empty Data.
    PushPostData();
    // Wraps an answer array as it stands.
    static PushPostData fromArray(JsonValue list);

    // The entry whose Table is `name`, or nullptr.
    JsonValue* getTable(const QString& name);
    // That entry's Data (created when missing), or nullptr.
    JsonValue* getData(const QString& name);
    void setSyncPoint(const QString& name, qint64 value);
    void setTableSyncPoints(const SyncPoints& points);
    void setDone(const QString& name);
    bool isDone(const QString& name) const;
    void setAllDone();
    // Removes the first entry named `name`.
    bool removeTable(const QString& name);
    std::size_t size() const { return document_.length(); }

    // Recomputes the estimated size from the whole document.
    qint64 computeBytes();
    qint64 bytes() const { return bytes_; }
    void addBytes(qint64 n) { bytes_ += n; }

    JsonArray& document() { return document_; }
    const JsonValue& getAny() const { return document_.getAny(); }

private:
    JsonArray document_;
    qint64 bytes_ = 0;
};

} // namespace orbit
