/*
 * Creates, wraps and edits the JSON array of a push, one entry per table. Entries are found by
 * their Table name, the first match winning, and are changed in place. The size in bytes_ is
 * measured when a document is created or wrapped; later edits leave it alone until addBytes() or
 * computeBytes() is called.
 */
#include "core/sync/PushPostData.h"

#include "core/sync/SyncPoints.h"

#include <stdexcept>

namespace orbit {

namespace {
// Checks the types before reading, so a malformed entry in a server answer is passed over and does
// not throw.
bool isNamed(const JsonValue& entry, const std::string& name) {
    if (!entry.is_object())
        return false;
    auto it = entry.find("Table");
    return it != entry.end() && it->is_string() && it->get_ref<const std::string&>() == name;
}
} // namespace

PushPostData::PushPostData() {
    for (const char* table : SyncPoints::tableNames()) {
        JsonValue entry = JsonValue::object();
        entry["Table"] = table;
        entry["SyncPoint"] = 0;
        entry["Done"] = 0;
        entry["Data"] = JsonValue::array();
        document_.add(std::move(entry));
    }
    computeBytes();
}

PushPostData PushPostData::fromArray(JsonValue list) {
    if (!list.is_array())
        throw std::invalid_argument(std::string("a push document must be an array, not ") + list.type_name());
    PushPostData data;
    data.document_.raw() = std::move(list);
    data.computeBytes();
    return data;
}

JsonValue* PushPostData::getTable(const QString& name) {
    const std::string key = name.toStdString();
    for (JsonValue& entry : document_.raw())
        if (isNamed(entry, key))
            return &entry;
    return nullptr;
}

JsonValue* PushPostData::getData(const QString& name) {
    JsonValue* entry = getTable(name);
    if (!entry)
        return nullptr;
    // For a missing key operator[] inserts null, which the next check turns into an empty array,
    // so the caller can append at once.
    JsonValue& data = (*entry)["Data"];
    if (!data.is_array())
        data = JsonValue::array();
    return &data;
}

// Leaves bytes_ as it was: going from 0 to a 13-digit point lengthens the text by 12 characters
// that bytes() does not show.
void PushPostData::setSyncPoint(const QString& name, qint64 value) {
    if (JsonValue* entry = getTable(name))
        (*entry)["SyncPoint"] = value;
}

void PushPostData::setTableSyncPoints(const SyncPoints& points) {
    for (const char* table : SyncPoints::tableNames())
        setSyncPoint(QString::fromLatin1(table), points.get(QString::fromLatin1(table)));
}

void PushPostData::setDone(const QString& name) {
    if (JsonValue* entry = getTable(name))
        (*entry)["Done"] = 1;
}

bool PushPostData::isDone(const QString& name) const {
    const std::string key = name.toStdString();
    for (const JsonValue& entry : document_.raw())
        if (isNamed(entry, key)) {
            auto it = entry.find("Done");
            // Only the integer 1 counts as done; true, 1.0 or "1" do not, nor does a missing Done.
            return it != entry.end() && it->is_number_integer() && it->get<qint64>() == 1;
        }
    return false;
}

void PushPostData::setAllDone() {
    for (JsonValue& entry : document_.raw())
        if (entry.is_object())
            entry["Done"] = 1;
}

bool PushPostData::removeTable(const QString& name) {
    const std::string key = name.toStdString();
    JsonValue& entries = document_.raw();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (isNamed(entries[i], key)) {
            // Removal shifts the later entries down, so the loop's index is not used again.
            document_.removeElementAt(static_cast<long long>(i));
            return true;
        }
    return false;
}

qint64 PushPostData::computeBytes() {
    bytes_ = compactLength(document_.raw());
    return bytes_;
}

} // namespace orbit
