#include "core/db/records/KbChecklistItem.h"

#include "core/db/records/RecordIo.h"

namespace orbit {

const std::vector<Column<KbChecklistItem>>& KbChecklistItem::columns() {
    static const std::vector<Column<KbChecklistItem>> list{
        {"Id", &KbChecklistItem::id},
        {"KanbanId", &KbChecklistItem::kanbanId},
        {"ListId", &KbChecklistItem::listId},
        {"CardId", &KbChecklistItem::cardId},
        {"ChecklistId", &KbChecklistItem::checklistId},
        {"Name", &KbChecklistItem::name},
        {"Status", &KbChecklistItem::status},
        {"Priority", &KbChecklistItem::priority},
        {"RemindTime", &KbChecklistItem::remindTime},
        {"Rrule", &KbChecklistItem::rrule},
        {"EventId", &KbChecklistItem::eventId},
        {"ReminderId", &KbChecklistItem::reminderId},
        {"CustomOrder", &KbChecklistItem::customOrder},
        {"LastModified", &KbChecklistItem::lastModified},
        {"NotificationUUID", &KbChecklistItem::notificationUUID},
        {"CostSeconds", &KbChecklistItem::costSeconds},
        {"AlarmId", &KbChecklistItem::alarmId},
        {"DoneDate", &KbChecklistItem::doneDate},
    };
    return list;
}

KbChecklistItem KbChecklistItem::fromJson(const nlohmann::ordered_json& map) { return recordio::fromJson<KbChecklistItem>(map); }

nlohmann::ordered_json KbChecklistItem::toData() const { return recordio::toData(*this); }

std::optional<KbChecklistItem> KbChecklistItem::fromData(const nlohmann::ordered_json& array) {
    KbChecklistItem r = recordio::fromDataLenient<KbChecklistItem>(array);
    if (r.id == 0)
        return std::nullopt;
    return r;
}

} // namespace orbit
