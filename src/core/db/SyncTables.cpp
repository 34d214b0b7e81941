/*
 * Maps synchronised record types to their tables and modification-order indices, with look-ups by
 * type code or kind name.
 */
#include "core/db/SyncTables.h"

namespace orbit {

// The codes are neither consecutive nor sorted, as 18 stands between 2 and 9, so use them as keys
// and not as positions. A new row also needs a larger array size here and in the return type.
const std::array<SyncTable, 10>& SyncTables::all() {
    static const std::array<SyncTable, 10> tables{{
        {1, "PlanCategory", "PlanCategories", "index_PlanCategories_LastModified_asc_Id_asc"},
        {2, "Plan", "Plans", "index_Plans_LastModified_asc_Id_asc"},
        {18, "PlanTask", "PlanTasks", "index_PlanTasks_LastModified_asc_Id_asc"},
        {9, "KbKanban", "KbKanbans", "index_KbKanbans_LastModified_asc_Id_asc"},
        {10, "KbList", "KbLists", "index_KbLists_LastModified_asc_Id_asc"},
        {11, "KbCard", "KbCards", "index_KbCards_LastModified_asc_Id_asc"},
        {12, "KbChecklist", "KbChecklists", "index_KbChecklists_LastModified_asc_Id_asc"},
        {13, "KbChecklistItem", "KbChecklistItems", "index_KbChecklistItems_LastModified_asc_Id_asc"},
        {14, "KbComment", "KbComments", "index_KbComments_LastModified_asc_Id_asc"},
        {15, "KbLabel", "KbLabels", "index_KbLabels_LastModified_asc_Id_asc"},
    }};
    return tables;
}

std::optional<SyncTable> SyncTables::byTypeCode(int typeCode) {
    for (const SyncTable& t : all())
        if (t.typeCode == typeCode)
            return t;
    return std::nullopt;
}

// Compares the whole name, case included: "Plan" finds the Plans table, while "Plans" or "plan"
// gives nullopt.
std::optional<SyncTable> SyncTables::byKindName(const QString& kindName) {
    for (const SyncTable& t : all())
        if (kindName == QLatin1String(t.kindName))
            return t;
    return std::nullopt;
}

} // namespace orbit
