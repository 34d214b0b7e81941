/*
 * Defines how a kanban row maps to its columns, how a new one is filled, and how rows pass to and
 * from JSON. The recordio templates do the conversion for this type; the code here adds the check
 * on the id after a lenient read.
 */
#include "core/db/records/KbKanban.h"

#include "core/db/records/RecordIo.h"

namespace orbit {

// The order follows the struct's fields, with TemplateType before Name. A new column needs a
// field, an entry here and, if callers may set it, a member in MakeArgs and a line in make.
const std::vector<Column<KbKanban>>& KbKanban::columns() {
    static const std::vector<Column<KbKanban>> list{
        {"Id", &KbKanban::id},
        {"TemplateType", &KbKanban::templateType},
        {"Name", &KbKanban::name},
        {"Description", &KbKanban::description},
        {"Status", &KbKanban::status},
        {"Archived", &KbKanban::archived},
        {"StartDate", &KbKanban::startDate},
        {"EndDate", &KbKanban::endDate},
        {"BoardDrawableName", &KbKanban::boardDrawableName},
        {"FrameColor", &KbKanban::frameColor},
        {"BoardColor", &KbKanban::boardColor},
        {"RemindTime", &KbKanban::remindTime},
        {"Rrule", &KbKanban::rrule},
        {"EventId", &KbKanban::eventId},
        {"ReminderId", &KbKanban::reminderId},
        {"CustomOrder", &KbKanban::customOrder},
        {"LastModified", &KbKanban::lastModified},
        {"NotificationUUID", &KbKanban::notificationUUID},
    };
    return list;
}

// MakeArgs lists name before templateType, unlike the struct, so values are copied member by
// member. The defaults differ as well: status is 1 and customOrder 2147483647 here, but both are 0
// in a plain KbKanban.
KbKanban KbKanban::make(const MakeArgs& a) {
    KbKanban r;
    r.id = a.id;
    r.templateType = a.templateType;
    r.name = a.name;
    r.description = a.description;
    r.status = a.status;
    r.archived = a.archived;
    r.startDate = a.startDate;
    r.endDate = a.endDate;
    r.boardDrawableName = a.boardDrawableName;
    r.frameColor = a.frameColor;
    r.boardColor = a.boardColor;
    r.remindTime = a.remindTime;
    r.rrule = a.rrule;
    r.eventId = a.eventId;
    r.reminderId = a.reminderId;
    r.customOrder = a.customOrder;
    r.lastModified = a.lastModified;
    r.notificationUUID = a.notificationUUID;
    return r;
}

KbKanban KbKanban::fromJson(const nlohmann::ordered_json& map) {
    return recordio::fromJson<KbKanban>(map);
}

nlohmann::ordered_json KbKanban::toData() const {
    return recordio::toData(*this);
}

std::optional<KbKanban> KbKanban::fromData(const nlohmann::ordered_json& array) {
    KbKanban r = recordio::fromDataLenient<KbKanban>(array);
    if (r.id == 0)
        return std::nullopt;
    return r;
}

} // namespace orbit
