/*
 * Keeps the fixed list of synchronised tables and finds entries in it by linear scan.
 */
#include "TableCatalog.h"

namespace orbit::server {

const std::vector<WireTable>& TableCatalog::all() {
    static const std::vector<WireTable> tables{
        {"Deletion", 0, -1},         {"PlanCategory", 1, 4}, {"Plan", 2, 10},    {"PlanTask", 18, 14},
        {"KbKanban", 9, 16},         {"KbList", 10, 7},      {"KbCard", 11, 20}, {"KbChecklist", 12, 8},
        {"KbChecklistItem", 13, 13}, {"KbComment", 14, 7},   {"KbLabel", 15, 6},
    };
    return tables;
}

// The pointer refers into the static list, so callers must not free it.
const WireTable* TableCatalog::byName(const std::string& name) {
    for (const auto& table : all())
        if (table.name == name)
            return &table;
    return nullptr;
}

// Code 0 never matches, as it marks Deletion: 18 (PlanTask) gives true, 0 gives false.
bool TableCatalog::isRecordTypeCode(int64_t code) {
    for (const auto& table : all())
        if (table.typeCode != 0 && table.typeCode == code)
            return true;
    return false;
}

} // namespace orbit::server
