#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orbit::server {

// The synchronised tables as the wire names them. The server does not interpret records beyond the two
// values every wire array carries: the `Id` (first element) and the `LastModified` stamp, whose
// position differs per table.
struct WireTable {
    std::string name;
    int typeCode;          // 0 for "Deletion"
    int lastModifiedIndex; // position of LastModified in the wire array; -1 for "Deletion"
};

class TableCatalog {
public:
    // All eleven, in the order of the push and pull documents ("Deletion" first).
    static const std::vector<WireTable>& all();
    static const WireTable* byName(const std::string& name);
    static bool isRecordTypeCode(int64_t code);
};

} // namespace orbit::server
