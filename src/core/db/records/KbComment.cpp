/*
 * Builds comment rows and converts them through the recordio templates, with one shared table
 * naming the columns. Only reading from a data array can fail, and it reports that by an empty
 * optional.
 */
#include "core/db/records/KbComment.h"

#include "core/db/records/RecordIo.h"

namespace orbit {

const std::vector<Column<KbComment>>& KbComment::columns() {
    static const std::vector<Column<KbComment>> list{
        {"Id", &KbComment::id},
        {"KanbanId", &KbComment::kanbanId},
        {"ListId", &KbComment::listId},
        {"CardId", &KbComment::cardId},
        {"Content", &KbComment::content},
        {"Color", &KbComment::color},
        {"Priority", &KbComment::priority},
        {"LastModified", &KbComment::lastModified},
    };
    return list;
}

// The flag changed keeps its false from the struct. The defaulted equality compares it too, so an
// edited row differs from its unedited copy even when the columns match.
KbComment KbComment::make(const MakeArgs& a) {
    KbComment r;
    r.id = a.id;
    r.kanbanId = a.kanbanId;
    r.listId = a.listId;
    r.cardId = a.cardId;
    r.content = a.content;
    r.color = a.color;
    r.priority = a.priority;
    r.lastModified = a.lastModified;
    return r;
}

KbComment KbComment::fromJson(const nlohmann::ordered_json& map) {
    return recordio::fromJson<KbComment>(map);
}

nlohmann::ordered_json KbComment::toData() const {
    return recordio::toData(*this);
}

std::optional<KbComment> KbComment::fromData(const nlohmann::ordered_json& array) {
    KbComment r = recordio::fromDataLenient<KbComment>(array);
    // Only the id decides; a comment with empty content is still accepted.
    if (r.id == 0)
        return std::nullopt;
    return r;
}

} // namespace orbit
