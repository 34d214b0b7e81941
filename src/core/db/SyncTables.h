#pragma once

#include <QString>

#include <array>
#include <optional>

namespace orbit {

// The ten synchronised tables: record type code, kind name on the wire, SQL table, change index.
struct SyncTable {
    int typeCode;
    const char* kindName;
    const char* table;
    const char* changeIndex;
};

class SyncTables {
public:
    static const std::array<SyncTable, 10>& all();
    static std::optional<SyncTable> byTypeCode(int typeCode);
    static std::optional<SyncTable> byKindName(const QString& kindName);
};

} // namespace orbit
