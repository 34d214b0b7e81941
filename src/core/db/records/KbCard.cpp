#include "core/db/records/KbCard.h"

#include "core/db/records/RecordIo.h"

namespace orbit {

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

KbCard KbCard::fromJson(const nlohmann::ordered_json& map) { return recordio::fromJson<KbCard>(map); }

nlohmann::ordered_json KbCard::toData() const { return recordio::toData(*this); }

std::optional<KbCard> KbCard::fromData(const nlohmann::ordered_json& array) {
    KbCard r = recordio::fromDataLenient<KbCard>(array);
    if (r.id == 0)
        return std::nullopt;
    return r;
}

} // namespace orbit
