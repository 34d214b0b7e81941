/*
 * Wraps a JSON value that is kept an object: each way of filling it checks the type first, so the
 * keyed access in the other methods can rely on it.
 */
#include "core/base/JSON.h"

#include <stdexcept>

namespace orbit {

JSON::JSON() : value_(Json::object()) {}

JSON JSON::fromDict(const Json& map) {
    if (!map.is_object())
        throw std::invalid_argument(std::string("JSON.fromDict() needs an object, not ") + map.type_name());
    return JSON(map);
}

// Malformed text throws the library's parse error; valid text that is no object, such as "[1]",
// gives nullopt.
std::optional<JSON> JSON::parse(std::string_view text) {
    Json value = Json::parse(text);
    if (!value.is_object())
        return std::nullopt;
    return JSON(std::move(value));
}

std::optional<JSON> JSON::parse(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void JSON::setDict(const Json& map) {
    if (!map.is_object())
        throw std::invalid_argument(std::string("JSON.setDict() needs an object, not ") + map.type_name());
    // Old members are dropped, not merged; the check above runs first, so a refused value leaves
    // the content unchanged.
    value_ = Json::object();
    for (auto it = map.begin(); it != map.end(); ++it)
        value_[it.key()] = it.value();
}

// A missing key and a null both give nullopt, while any other non-array throws.
std::optional<JSONArray> JSON::getJSONArray(const std::string& key) const {
    auto it = value_.find(key);
    if (it == value_.end() || it->is_null())
        return std::nullopt;
    if (!it->is_array())
        throw Json::type_error::create(302, "type must be array, but is " + std::string(it->type_name()), &*it);
    return JSONArray(*it);
}

// Always stores under "Data", replacing what was there.
void JSON::putJSONArray(const JSONArray& array) {
    value_["Data"] = array.value_;
}

void JSON::put(const std::string& key, Json value) {
    value_[key] = std::move(value);
}

bool JSON::remove(const std::string& key) {
    return value_.erase(key) > 0;
}

// A member holding null counts as present here, unlike in getJSONArray().
bool JSON::contains(const std::string& key) const {
    return value_.contains(key);
}

QString JSON::toString() const {
    return compactText(value_);
}

} // namespace orbit
