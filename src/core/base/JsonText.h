#pragma once

#include <QString>

#include <nlohmann/json.hpp>

namespace orbit {

using JsonValue = nlohmann::ordered_json;

// The compact text used to estimate document sizes: no spaces, keys and strings between double
// quotes without any escaping, integers in decimal, floating-point numbers in their shortest
// round-trip form (an integral value keeps ".0"), booleans and null contribute nothing.
QString compactText(const JsonValue& value);
// The length of compactText(value) in UTF-16 code units, computed without building the text.
qint64 compactLength(const JsonValue& value);
// The plain list form of a record's wire array: "[" + elements joined by ", " + "]"; strings appear
// without quotes, null as "null". Used for the size of one record and in log lines.
QString plainText(const JsonValue& value);
qint64 plainLength(const JsonValue& value);

} // namespace orbit
