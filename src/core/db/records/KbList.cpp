/*
 * Maps list rows to their columns, fills new ones and passes JSON conversion to the recordio
 * templates. A row read from a data array is returned only if it has an id.
 */
#include "core/db/records/KbList.h"

#include "core/db/records/RecordIo.h"

namespace orbit {

// Status comes last, after LastModified, matching the field order of the struct.
const std::vector<Column<KbList>>& KbList::columns() {
    static const std::vector<Column<KbList>> list{
        {"Id", &KbList::id},
        {"KanbanId", &KbList::kanbanId},
        {"Name", &KbList::name},
        {"HeadColor", &KbList::headColor},
        {"BodyColor", &KbList::bodyColor},
        {"HeadImageRscName", &KbList::headImageRscName},
        {"CustomOrder", &KbList::customOrder},
        {"LastModified", &KbList::lastModified},
        {"Status", &KbList::status},
    };
    return list;
}

// Defaults come from MakeArgs, not from the struct: an unset status becomes 1 and an unset
// customOrder 16777215, where a plain KbList holds 0 for both.
KbList KbList::make(const MakeArgs& a) {
    KbList r;
    r.id = a.id;
    r.kanbanId = a.kanbanId;
    r.name = a.name;
    r.headColor = a.headColor;
    r.bodyColor = a.bodyColor;
    r.headImageRscName = a.headImageRscName;
    r.customOrder = a.customOrder;
    r.lastModified = a.lastModified;
    r.status = a.status;
    return r;
}

KbList KbList::fromJson(const nlohmann::ordered_json& map) {
    return recordio::fromJson<KbList>(map);
}

nlohmann::ordered_json KbList::toData() const {
    return recordio::toData(*this);
}

std::optional<KbList> KbList::fromData(const nlohmann::ordered_json& array) {
    KbList r = recordio::fromDataLenient<KbList>(array);
    if (r.id == 0)
        return std::nullopt;
    return r;
}

} // namespace orbit
