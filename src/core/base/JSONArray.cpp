/*
 * Wraps a JSON value that starts as an empty array or comes from outside through fromArray() or
 * parse(), which check its kind first because the private constructor checks nothing. Both parse()
 * forms end in the UTF-8 one.
 */
#include "core/base/JSONArray.h"

#include <stdexcept>

namespace orbit {

JSONArray::JSONArray() : value_(Json::array()) {}

JSONArray JSONArray::fromArray(const Json& list) {
    if (!list.is_array())
        throw std::invalid_argument(std::string("JSONArray.fromArray() needs an array, not ") + list.type_name());
    return JSONArray(list);
}

std::optional<JSONArray> JSONArray::parse(std::string_view text) {
    Json value = Json::parse(text);
    if (!value.is_array())
        return std::nullopt;
    return JSONArray(std::move(value));
}

std::optional<JSONArray> JSONArray::parse(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

std::optional<Json> JSONArray::removeElementAt(long long index) {
    if (index < 0 || index >= static_cast<long long>(value_.size()))
        return std::nullopt;
    // Taken out before erase() destroys the slot; the elements behind it then move down by one.
    Json removed = std::move(value_[std::size_t(index)]);
    value_.erase(value_.begin() + index);
    return removed;
}

QString JSONArray::toString() const {
    return compactText(value_);
}

} // namespace orbit
