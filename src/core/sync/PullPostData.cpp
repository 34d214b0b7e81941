/*
 * Creates, wraps and edits the JSON object of a pull. A document starts as the fixed first request
 * or as a server answer; lookups then go through the Tables array to an entry by name, and the
 * setters write into that entry in place. A setter for a table the document lacks does nothing.
 */
#include "core/sync/PullPostData.h"

#include "core/sync/SyncPoints.h"

#include <stdexcept>

namespace orbit {

PullPostData PullPostData::fromJsonString() {
    std::string text = R"({"Total":0,"Done":0,"Tables":[)";
    bool first = true;
    for (const char* table : SyncPoints::tableNames()) {
        if (!first)
            text += ',';
        first = false;
        const bool deletion = std::string_view(table) == "Deletion";
        // Deletion is keyed by DeletionDate alone, the other tables by LastModified and Id, so its
        // zero key has a different shape.
        text += std::string(R"({"Table":")") + table + R"(","SyncPoint":0,"Count":0,"Done":0,"LastRecKey":)" +
                (deletion ? R"({"DeletionDate":0})" : R"({"LastModified":0,"Id":0})") + R"(,"Data":[]})";
    }
    text += "]}";
    PullPostData data;
    data.document_ = *JsonObject::parse(std::string_view(text));
    return data;
}

PullPostData PullPostData::fromJson(JsonValue object) {
    // Only the outer type is checked; a missing Tables shows up later as nullptr from getTables().
    if (!object.is_object())
        throw std::invalid_argument(std::string("a pull document must be an object, not ") + object.type_name());
    PullPostData data;
    data.document_.raw() = std::move(object);
    return data;
}

JsonValue* PullPostData::getTables() {
    JsonValue& doc = document_.raw();
    auto it = doc.find("Tables");
    if (it == doc.end() || !it->is_array())
        return nullptr;
    return &*it;
}

// The pointer leads into the document and is good only until the Tables array is changed or
// replaced.
JsonValue* PullPostData::getTable(const QString& name) {
    JsonValue* tables = getTables();
    if (!tables)
        return nullptr;
    const std::string key = name.toStdString();
    for (JsonValue& entry : *tables)
        if (entry.is_object()) {
            auto it = entry.find("Table");
            if (it != entry.end() && it->is_string() && it->get_ref<const std::string&>() == key)
                return &entry;
        }
    return nullptr;
}

void PullPostData::setSyncPoint(const QString& name, qint64 value) {
    if (JsonValue* entry = getTable(name))
        (*entry)["SyncPoint"] = value;
}

void PullPostData::setTableSyncPoints(const SyncPoints& points) {
    for (const char* table : SyncPoints::tableNames())
        setSyncPoint(QString::fromLatin1(table), points.get(QString::fromLatin1(table)));
}

} // namespace orbit
