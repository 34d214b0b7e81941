/*
 * Measures, parses and converts JSON without throwing on malformed text: parse yields a discarded
 * value, the conversions nullopt. Callers have to check for both.
 */
#include "WireJson.h"

#include <cmath>
#include <limits>

namespace orbit::server {

int WireJson::depth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    // Brackets inside strings do not count, nor does an escaped quote end one: {"a":"[["} has
    // depth 1, [[1],[2]] has depth 2.
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

nlohmann::json WireJson::parse(std::string_view text, int maxDepth) {
    if (depth(text) > maxDepth)
        return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

std::optional<int64_t> WireJson::toInt64(const nlohmann::json& value) {
    // Checked first, because is_number_integer is also true for unsigned values, and get would
    // wrap those above the int64 maximum.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return static_cast<int64_t>(number);
    }
    if (value.is_number_integer())
        return value.get<int64_t>();
    return std::nullopt;
}

std::optional<int64_t> WireJson::toMillis(const nlohmann::json& value) {
    if (value.is_number_float()) {
        // Cuts toward zero before the range check: 1500.9 becomes 1500 and -0.5 becomes 0.
        const double number = std::trunc(value.get<double>());
        // 2^63 is exactly representable; every double below it (and at or above -2^63) converts safely.
        constexpr double kLimit = 9223372036854775808.0;
        if (!std::isfinite(number) || number >= kLimit || number < -kLimit)
            return std::nullopt;
        return static_cast<int64_t>(number);
    }
    return toInt64(value);
}

} // namespace orbit::server
