#pragma once

#include "core/db/records/Column.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace orbit {

// One row of KbChecklists; fields in column order.
struct KbChecklist {
    static constexpr int kTypeCode = 12;
    static constexpr const char* kTable = "KbChecklists";
    static constexpr const char* kKindName = "KbChecklist";
    static constexpr const char* kChangeIndex = "index_KbChecklists_LastModified_asc_Id_asc";

    qint64 id = 0;
    qint64 kanbanId = 0;
    qint64 listId = 0;
    qint64 cardId = 0;
    QString name;
    qint64 checklistItemCount = 0;
    qint64 checklistItemDoneCount = 0;
    qint64 priority = 0;
    qint64 lastModified = 0;
    qint64 customOrder = 0;
    bool isExpanded = false;

    static const std::vector<Column<KbChecklist>>& columns();

    static KbChecklist fromJson(const nlohmann::ordered_json& map);
    nlohmann::ordered_json toData() const;
    // Lenient: missing or mistyped elements give 0 or ""; an Id of 0 is rejected.
    static std::optional<KbChecklist> fromData(const nlohmann::ordered_json& array);

    bool operator==(const KbChecklist&) const = default;
};

} // namespace orbit
