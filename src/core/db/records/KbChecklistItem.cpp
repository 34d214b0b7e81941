/*
 * Builds checklist item rows and converts them from a JSON map and to and from a JSON data form.
 * The column table pairs each column name with a member of the struct, and the conversions are
 * handed to the recordio templates with this type as argument. The two mutators change only the
 * object in memory, so storing the result is left to the caller.
 */
#include "core/db/records/KbChecklistItem.h"

#include "core/base/Clock.h"
#include "core/db/records/RecordIo.h"

namespace orbit {

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid. The field changed has no entry because it is not a column.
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

// Rows meant to be open should come from here: MakeArgs gives status 1, while a plain
// KbChecklistItem has status 0, which isDone reads as done.
KbChecklistItem KbChecklistItem::make(const MakeArgs& a) {
    KbChecklistItem r;
    r.id = a.id;
    r.kanbanId = a.kanbanId;
    r.listId = a.listId;
    r.cardId = a.cardId;
    r.checklistId = a.checklistId;
    r.name = a.name;
    r.status = a.status;
    r.priority = a.priority;
    r.remindTime = a.remindTime;
    r.rrule = a.rrule;
    r.eventId = a.eventId;
    r.reminderId = a.reminderId;
    r.customOrder = a.customOrder;
    r.lastModified = a.lastModified;
    r.notificationUUID = a.notificationUUID;
    r.costSeconds = a.costSeconds;
    r.alarmId = a.alarmId;
    r.doneDate = a.doneDate;
    return r;
}

void KbChecklistItem::setDone(bool done) {
    status = done ? 0 : 1;
    // Calling this again on a done item moves doneDate to the present. lastModified is not
    // touched.
    doneDate = done ? Clock::now() : 0;
}

void KbChecklistItem::resetReminder() {
    // A zero remindTime is what makes hasReminder false; rrule keeps its value.
    remindTime = 0;
    eventId = 0;
    reminderId = 0;
    notificationUUID.clear();
    alarmId = 0;
}

KbChecklistItem KbChecklistItem::fromJson(const nlohmann::ordered_json& map) {
    return recordio::fromJson<KbChecklistItem>(map);
}

nlohmann::ordered_json KbChecklistItem::toData() const {
    return recordio::toData(*this);
}

std::optional<KbChecklistItem> KbChecklistItem::fromData(const nlohmann::ordered_json& array) {
    KbChecklistItem r = recordio::fromDataLenient<KbChecklistItem>(array);
    // A missing Id reads as 0, so an empty array ends here too.
    if (r.id == 0)
        return std::nullopt;
    return r;
}

} // namespace orbit
