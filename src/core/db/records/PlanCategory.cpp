/*
 * Builds plan categories from a colour or a ready ARGB number and converts them through the
 * recordio templates. Both factories end in makeFromArgb, so the tint is stored as a number either
 * way.
 */
#include "core/db/records/PlanCategory.h"

#include "core/base/Utils.h"
#include "core/db/records/RecordIo.h"

namespace orbit {

const std::vector<Column<PlanCategory>>& PlanCategory::columns() {
    static const std::vector<Column<PlanCategory>> list{
        {"Id", &PlanCategory::id},
        {"Name", &PlanCategory::name},
        {"IconName", &PlanCategory::iconName},
        {"IconTint", &PlanCategory::iconTint},
        {"LastModified", &PlanCategory::lastModified},
    };
    return list;
}

PlanCategory PlanCategory::make(const Color& tint, qint64 id, const QString& name) {
    return makeFromArgb(Utils::getARGBFromColor(tint), id, name);
}

// iconName stays empty and lastModified 0, as there are no parameters for them; a caller that
// needs them sets them afterwards.
PlanCategory PlanCategory::makeFromArgb(qint64 iconTint, qint64 id, const QString& name) {
    PlanCategory c;
    c.id = id;
    c.name = name;
    c.iconTint = iconTint;
    return c;
}

PlanCategory PlanCategory::fromJson(const nlohmann::ordered_json& map) {
    return recordio::fromJson<PlanCategory>(map);
}

nlohmann::ordered_json PlanCategory::toData() const {
    return recordio::toData(*this);
}

std::optional<PlanCategory> PlanCategory::fromData(const nlohmann::ordered_json& array) {
    // There is no check for id 0 as in the other records, because 0 is a valid built-in category.
    // The optional therefore always holds a value.
    return recordio::fromDataLenient<PlanCategory>(array);
}

} // namespace orbit
