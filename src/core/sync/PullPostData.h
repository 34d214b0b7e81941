#pragma once

#include "core/base/JsonObject.h"

#include <QString>

namespace orbit {

class SyncPoints;

// The pull document as it travels. The server answers with the same document filled with the next
// records, so the document alone carries the conversation's position: emptied of its data, an answer is
// the next request, and nothing else needs keeping between two requests.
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
