#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace orbit::server {

// Bytes bound as a BLOB (SQLite) or BYTEA (PostgreSQL) rather than as text.
struct SqlBlob {
    std::string bytes;
};

// A statement parameter. The schema has no nullable column, so there is no null.
using SqlParam = std::variant<int64_t, std::string, SqlBlob>;
using SqlParams = std::vector<SqlParam>;

// The rows of one query, every cell kept as text (integers in decimal, blobs as their bytes or, from
// PostgreSQL, in its "\x…" hex form), converted when read.
class SqlRows {
public:
    explicit SqlRows(int columns = 0, bool hexBlobs = false) : columns_(columns), hexBlobs_(hexBlobs) {}

    std::size_t size() const { return columns_ == 0 ? 0 : cells_.size() / static_cast<std::size_t>(columns_); }
    bool empty() const { return cells_.empty(); }
    int64_t integer(std::size_t row, int column) const;
    const std::string& text(std::size_t row, int column) const;
    std::string blob(std::size_t row, int column) const;

    void add(std::string cell) { cells_.push_back(std::move(cell)); }

private:
    const std::string& cell(std::size_t row, int column) const;

    int columns_;
    bool hexBlobs_;
    std::vector<std::string> cells_;
};

} // namespace orbit::server
