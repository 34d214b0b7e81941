/*
 * Converts a checklist between its table row, JSON and wire array through one column list. The
 * isExpanded flag is the exception: it is stored locally but never sent, so each way of building a
 * checklist sets it explicitly.
 */
#include "core/db/records/KbChecklist.h"

#include "core/db/records/RecordIo.h"

namespace orbit {

const std::vector<Column<KbChecklist>>& KbChecklist::columns() {
    // The order fixes both the bind positions in SyncDao's statements and the element positions on
    // the wire. The local-only column comes last, after all those that are sent.
    static const std::vector<Column<KbChecklist>> list{
        {"Id", &KbChecklist::id},
        {"KanbanId", &KbChecklist::kanbanId},
        {"ListId", &KbChecklist::listId},
        {"CardId", &KbChecklist::cardId},
        {"Name", &KbChecklist::name},
        {"ChecklistItemCount", &KbChecklist::checklistItemCount},
        {"ChecklistItemDoneCount", &KbChecklist::checklistItemDoneCount},
        {"Priority", &KbChecklist::priority},
        {"LastModified", &KbChecklist::lastModified},
        {"CustomOrder", &KbChecklist::customOrder},
        {"isExpanded", &KbChecklist::isExpanded, /*onWire=*/false},
    };
    return list;
}

KbChecklist KbChecklist::make(const MakeArgs& a) {
    KbChecklist r;
    r.id = a.id;
    r.kanbanId = a.kanbanId;
    r.listId = a.listId;
    r.cardId = a.cardId;
    r.name = a.name;
    r.checklistItemCount = a.checklistItemCount;
    r.checklistItemDoneCount = a.checklistItemDoneCount;
    r.priority = a.priority;
    r.lastModified = a.lastModified;
    r.customOrder = a.customOrder;
    // A checklist built here starts expanded, whatever the arguments say.
    r.isExpanded = true;
    return r;
}

KbChecklist KbChecklist::fromJson(const nlohmann::ordered_json& map) {
    KbChecklist r = recordio::fromJson<KbChecklist>(map);
    r.isExpanded = false; // change-query rows only feed toData, which leaves the flag out
    return r;
}

nlohmann::ordered_json KbChecklist::toData() const {
    return recordio::toData(*this);
}

std::optional<KbChecklist> KbChecklist::fromData(const nlohmann::ordered_json& array) {
    KbChecklist r = recordio::fromDataLenient<KbChecklist>(array);
    // Conversion is lenient, so a missing or unreadable id shows up as 0; such a record has no
    // usable key and is turned away.
    if (r.id == 0)
        return std::nullopt;
    r.isExpanded = true; // local display state: a checklist from the server opens expanded
    return r;
}

} // namespace orbit
