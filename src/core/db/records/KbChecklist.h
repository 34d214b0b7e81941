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

    // Arguments of make. The required ones (cardId, checklistItemCount, id, kanbanId, listId, name) have
    // no default, so the compiler warns when one is left out. A new checklist opens expanded.
    struct MakeArgs {
        qint64 id;
        qint64 kanbanId;
        qint64 listId;
        qint64 cardId;
        QString name;
        qint64 checklistItemCount;
        qint64 checklistItemDoneCount = 0;
        qint64 priority = 0;
        qint64 lastModified = 0;
        qint64 customOrder = 16777215;
    };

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

    // Transient, never a column and never sent: set by the card editor when the user edits the text, so
    // that only edited rows are written back. False when made or loaded.
    bool changed = false;

    static const std::vector<Column<KbChecklist>>& columns();

    static KbChecklist make(const MakeArgs& args);

    // A checklist without items counts as complete.
    bool isDone() const { return checklistItemDoneCount >= checklistItemCount; }

    static KbChecklist fromJson(const nlohmann::ordered_json& map);
    nlohmann::ordered_json toData() const;
    // Lenient: missing or mistyped elements give 0 or ""; an Id of 0 is rejected.
    static std::optional<KbChecklist> fromData(const nlohmann::ordered_json& array);

    bool operator==(const KbChecklist&) const = default;
};

} // namespace orbit
