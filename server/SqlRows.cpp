/*
 * Checked reads from a flat list of text cells: each accessor finds its cell through cell(), which
 * checks the position, and integer() and blob() then convert the text. A bad position or an
 * unconvertible cell throws instead of yielding a default.
 */
#include "SqlRows.h"

#include <charconv>
#include <stdexcept>

namespace orbit::server {

const std::string& SqlRows::cell(std::size_t row, int column) const {
    const std::size_t index = row * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
    // The index alone would let a bad column through: with 3 columns, row 0 column 3 gives index
    // 3, the first cell of row 1.
    if (column < 0 || column >= columns_ || index >= cells_.size())
        throw std::out_of_range("no such cell in a query result");
    return cells_[index];
}

int64_t SqlRows::integer(std::size_t row, int column) const {
    const std::string& text = cell(row, column);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole cell, so "12a" and an empty cell both throw.
    if (error != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("not an integer in a query result");
    return value;
}

const std::string& SqlRows::text(std::size_t row, int column) const {
    return cell(row, column);
}

std::string SqlRows::blob(std::size_t row, int column) const {
    const std::string& text = cell(row, column);
    if (!hexBlobs_)
        return text;
    if (text.size() < 2 || text[0] != '\\' || text[1] != 'x' || text.size() % 2 != 0)
        throw std::runtime_error("unexpected binary form in a query result");
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        throw std::runtime_error("unexpected binary form in a query result");
    };
    std::string bytes;
    bytes.reserve(text.size() / 2 - 1);
    // Two digits make one byte: \x4f has size 4, reserves 4 / 2 - 1 = 1 and yields 4 << 4 | 15 =
    // 79.
    for (std::size_t i = 2; i < text.size(); i += 2)
        bytes.push_back(static_cast<char>(nibble(text[i]) << 4 | nibble(text[i + 1])));
    return bytes;
}

} // namespace orbit::server
