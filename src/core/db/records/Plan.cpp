#include "core/db/records/Plan.h"

#include "core/db/records/RecordIo.h"

namespace orbit {

const std::vector<Column<Plan>>& Plan::columns() {
    static const std::vector<Column<Plan>> list{
        {"Id", &Plan::id},
        {"Category", &Plan::category},
        {"Title", &Plan::title},
        {"EntryTotalNumber", &Plan::entryTotalNumber},
        {"EntryDoneNumber", &Plan::entryDoneNumber},
        {"NotifyEnabled", &Plan::notifyEnabled},
        {"NextEventDateTime", &Plan::nextEventDateTime},
        {"Description", &Plan::description},
        {"ImageCount", &Plan::imageCount},
        {"TimeConsumed", &Plan::timeConsumed},
        {"LastModified", &Plan::lastModified},
        {"AverageRate", &Plan::averageRate},
        {"Material", &Plan::material},
        {"CustomOrder", &Plan::customOrder, /*onWire=*/true, /*wireDefault=*/2147483647},
    };
    return list;
}

Plan Plan::fromJson(const nlohmann::ordered_json& map) { return recordio::fromJson<Plan>(map); }

nlohmann::ordered_json Plan::toData() const { return recordio::toData(*this); }

std::optional<Plan> Plan::fromData(const nlohmann::ordered_json& array) {
    Plan r = recordio::fromDataLenient<Plan>(array);
    if (r.id == 0)
        return std::nullopt;
    return r;
}

} // namespace orbit
