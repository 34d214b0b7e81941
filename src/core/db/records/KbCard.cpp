/*
 * Maps a card to its table row, JSON and wire array through one column list, and keeps its done
 * state in step with its checklist counts. Status and doneDate are stored, while being done is
 * also derived from the counts. The status methods change only the object in memory, so the caller
 * has to save the card afterwards.
 */
#include "core/db/records/KbCard.h"

#include "core/base/Clock.h"
#include "core/db/records/RecordIo.h"

namespace orbit {

// SyncDao builds its SQL from this list and the record conversions walk it too, so a column's
// place matters: moving one shifts the wire array's elements.
const std::vector<Column<KbCard>>& KbCard::columns() {
    static const std::vector<Column<KbCard>> list{
        {"Id", &KbCard::id},
        {"KanbanId", &KbCard::kanbanId},
        {"ListId", &KbCard::listId},
        {"Name", &KbCard::name},
        {"Description", &KbCard::description},
        {"FrameColor", &KbCard::frameColor},
        {"BoardColor", &KbCard::boardColor},
        {"HeadIconRscName", &KbCard::headIconRscName},
        {"Status", &KbCard::status},
        {"ListCount", &KbCard::listCount},
        {"ListDoneCount", &KbCard::listDoneCount},
        {"CommentCount", &KbCard::commentCount},
        {"ImageCount", &KbCard::imageCount},
        {"StartDate", &KbCard::startDate},
        {"EndDate", &KbCard::endDate},
        {"RemindTime", &KbCard::remindTime},
        {"Rrule", &KbCard::rrule},
        {"EventId", &KbCard::eventId},
        {"ReminderId", &KbCard::reminderId},
        {"CustomOrder", &KbCard::customOrder},
        {"LastModified", &KbCard::lastModified},
        {"NotificationUUID", &KbCard::notificationUUID},
        {"CostSeconds", &KbCard::costSeconds},
        {"ChildrenCostSeconds", &KbCard::childrenCostSeconds},
        {"AlarmId", &KbCard::alarmId},
        {"DoneDate", &KbCard::doneDate},
    };
    return list;
}

// Copies field by field, so a new field must be added here as well or its argument is silently
// dropped. Defaults come from MakeArgs and differ from those of a bare KbCard: customOrder is
// 16777215 here, 0 there.
KbCard KbCard::make(const MakeArgs& a) {
    KbCard r;
    r.id = a.id;
    r.kanbanId = a.kanbanId;
    r.listId = a.listId;
    r.name = a.name;
    r.description = a.description;
    r.frameColor = a.frameColor;
    r.boardColor = a.boardColor;
    r.headIconRscName = a.headIconRscName;
    r.status = a.status;
    r.listCount = a.listCount;
    r.listDoneCount = a.listDoneCount;
    r.commentCount = a.commentCount;
    r.imageCount = a.imageCount;
    r.startDate = a.startDate;
    r.endDate = a.endDate;
    r.remindTime = a.remindTime;
    r.rrule = a.rrule;
    r.eventId = a.eventId;
    r.reminderId = a.reminderId;
    r.customOrder = a.customOrder;
    r.lastModified = a.lastModified;
    r.notificationUUID = a.notificationUUID;
    r.costSeconds = a.costSeconds;
    r.childrenCostSeconds = a.childrenCostSeconds;
    r.alarmId = a.alarmId;
    r.doneDate = a.doneDate;
    return r;
}

namespace {
// Needs at least one checklist, so counts of 0 of 0 are not complete; 2 of 3 is not, 3 of 3 is.
bool allChecklistsComplete(const KbCard& card) {
    return card.listCount >= 1 && card.listDoneCount >= card.listCount;
}
} // namespace

bool KbCard::isDone() const {
    return status == 1 || allChecklistsComplete(*this);
}

void KbCard::setDone(bool done) {
    status = done ? 1 : 0;
    // Reopening a card whose checklists are at 2 of 2 sets status to 0 but still dates it now,
    // matching isDone, which stays true.
    doneDate = (done || allChecklistsComplete(*this)) ? Clock::now() : 0;
}

void KbCard::updateStatus() {
    if (listCount <= 0)
        return;
    // Has to be read before setDone, because hasReminder is false once status is 1.
    const bool hadReminder = hasReminder();
    setDone(listDoneCount >= listCount);
    if (status == 1 && hadReminder)
        resetReminder();
}

bool KbCard::hasReminder() const {
    return status != 1 && remindTime != 0;
}

// Clearing remindTime is what makes hasReminder false. The alarm id is lost here too, so a caller
// that still needs it must read it beforehand.
void KbCard::resetReminder() {
    remindTime = 0;
    eventId = 0;
    reminderId = 0;
    notificationUUID.clear();
    alarmId = 0;
}

KbCard KbCard::fromJson(const nlohmann::ordered_json& map) {
    return recordio::fromJson<KbCard>(map);
}

nlohmann::ordered_json KbCard::toData() const {
    return recordio::toData(*this);
}

std::optional<KbCard> KbCard::fromData(const nlohmann::ordered_json& array) {
    KbCard r = recordio::fromDataLenient<KbCard>(array);
    // An array too short to hold an id, or with a mistyped one, leaves id at 0 and ends here.
    if (r.id == 0)
        return std::nullopt;
    return r;
}

} // namespace orbit
