/*
 * Builds label rows and converts them by way of the recordio templates, using one column table for
 * the type. A label refers to its owner by ownerId and type, which are stored as given.
 */
#include "core/db/records/KbLabel.h"

#include "core/db/records/RecordIo.h"

namespace orbit {

const std::vector<Column<KbLabel>>& KbLabel::columns() {
    static const std::vector<Column<KbLabel>> list{
        {"Id", &KbLabel::id},
        {"OwnerId", &KbLabel::ownerId},
        {"Type", &KbLabel::type},
        {"Name", &KbLabel::name},
        {"Color", &KbLabel::color},
        {"CustomOrder", &KbLabel::customOrder},
        {"LastModified", &KbLabel::lastModified},
    };
    return list;
}

// Nothing is checked here, so an id of 0 gives a label that fromData would refuse if it came back
// with that id.
KbLabel KbLabel::make(const MakeArgs& a) {
    KbLabel r;
    r.id = a.id;
    r.ownerId = a.ownerId;
    r.type = a.type;
    r.name = a.name;
    r.color = a.color;
    r.customOrder = a.customOrder;
    r.lastModified = a.lastModified;
    return r;
}

KbLabel KbLabel::fromJson(const nlohmann::ordered_json& map) {
    return recordio::fromJson<KbLabel>(map);
}

nlohmann::ordered_json KbLabel::toData() const {
    return recordio::toData(*this);
}

std::optional<KbLabel> KbLabel::fromData(const nlohmann::ordered_json& array) {
    KbLabel r = recordio::fromDataLenient<KbLabel>(array);
    if (r.id == 0)
        return std::nullopt;
    return r;
}

} // namespace orbit
