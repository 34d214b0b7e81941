/*
 * Keeps one JSON array in value_. The private constructor accepts any value, so fromArray() and
 * parse() test the kind before they call it; the first answers a wrong kind by throwing, the
 * second with none.
 */
#include "core/base/JsonArray.h"

#include <stdexcept>

namespace orbit {

JsonArray::JsonArray() : value_(JsonValue::array()) {}

JsonArray JsonArray::fromArray(const JsonValue& list) {
    if (!list.is_array())
        throw std::invalid_argument(std::string("JSONArray.fromArray() needs an array, not ") + list.type_name());
    return JsonArray(list);
}

std::optional<JsonArray> JsonArray::parse(std::string_view text) {
    JsonValue value = JsonValue::parse(text);
    if (!value.is_array())
        return std::nullopt;
    return JsonArray(std::move(value));
}

std::optional<JsonArray> JsonArray::parse(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

std::optional<JsonValue> JsonArray::removeElementAt(long long index) {
    if (index < 0 || index >= static_cast<long long>(value_.size()))
        return std::nullopt;
    // The element must be moved out first, as erase() destroys it; with [1,2,3] and index 1 this
    // returns 2 and leaves [1,3].
    JsonValue removed = std::move(value_[std::size_t(index)]);
    value_.erase(value_.begin() + index);
    return removed;
}

QString JsonArray::toString() const {
    return compactText(value_);
}

} // namespace orbit
