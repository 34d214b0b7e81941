#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace orbit::server {

// Reading what devices send, defensively: documents nested deeper than the wire format needs are
// refused before they are parsed (copying, printing and freeing a value recurse once per level), and
// numbers are taken only when they fit the 64-bit values the server stores.
class WireJson {
public:
    // The push and pull documents, with a record's own elements, need five levels; a little room is left.
    static constexpr int kMaxDepth = 8;

    // Parses `text`; a discarded value when it is not JSON or is nested deeper than `maxDepth`.
    static nlohmann::json parse(std::string_view text, int maxDepth = kMaxDepth);
    // The nesting depth of JSON text (arrays and objects), counted without parsing it.
    static int depth(std::string_view text);
    // An integer that fits int64; floating-point numbers are not integers here.
    static std::optional<int64_t> toInt64(const nlohmann::json& value);
    // A time in milliseconds: an integer that fits int64, or a finite number inside that range, truncated.
    static std::optional<int64_t> toMillis(const nlohmann::json& value);
};

} // namespace orbit::server
