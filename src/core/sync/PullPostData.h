#pragma once

#include "core/base/JsonObject.h"

#include <QString>

namespace orbit {

class SyncPoints;

// The pull document: {"Total", "Done", "Tables": [{"Table", "SyncPoint", "Count", "Done", "LastRecKey",
// "Data"}, ...]}. The client sends it with its position per table; the server answers with the same
// document filled with the next records.
class PullPostData {
public:
    // The initial request: Total 0, Done 0 and all eleven tables at point 0 with zero keys.
    static PullPostData fromJsonString();
    // Wraps an answer object.
    static PullPostData fromJson(JsonValue object);

    // The Tables array, or nullptr when absent.
    JsonValue* getTables();
    JsonValue* getTable(const QString& name);
    void setSyncPoint(const QString& name, qint64 value);
    void setTableSyncPoints(const SyncPoints& points);

    JsonObject& document() { return document_; }
    const JsonValue& getAny() const { return document_.getAny(); }

private:
    JsonObject document_;
};

} // namespace orbit
