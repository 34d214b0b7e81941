/*
 * Wraps one JSON object whose members keep their order. Values from outside enter through
 * fromDict(), parse() or setDict(), which refuse other kinds before anything is stored, and the
 * remaining methods look up or change members of that one value.
 */
#include "core/base/JsonObject.h"

#include <stdexcept>

namespace orbit {

JsonObject::JsonObject() : value_(JsonValue::object()) {}

JsonObject JsonObject::fromDict(const JsonValue& map) {
    if (!map.is_object())
        throw std::invalid_argument(std::string("JSON.fromDict() needs an object, not ") + map.type_name());
    return JsonObject(map);
}

std::optional<JsonObject> JsonObject::parse(std::string_view text) {
    JsonValue value = JsonValue::parse(text);
    if (!value.is_object())
        return std::nullopt;
    return JsonObject(std::move(value));
}

std::optional<JsonObject> JsonObject::parse(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void JsonObject::setDict(const JsonValue& map) {
    if (!map.is_object())
        throw std::invalid_argument(std::string("JSON.setDict() needs an object, not ") + map.type_name());
    value_ = JsonValue::object();
    for (auto it = map.begin(); it != map.end(); ++it)
        value_[it.key()] = it.value();
}

std::optional<JsonArray> JsonObject::getJSONArray(const std::string& key) const {
    // Looked up with find() because operator[] on a const object requires the key to exist.
    auto it = value_.find(key);
    if (it == value_.end() || it->is_null())
        return std::nullopt;
    if (!it->is_array())
        throw JsonValue::type_error::create(302, "type must be array, but is " + std::string(it->type_name()), &*it);
    // The kind is already checked, so the unchecked constructor will do. The caller gets a copy,
    // and edits to it don't reach this object.
    return JsonArray(*it);
}

void JsonObject::putJSONArray(const JsonArray& array) {
    value_["Data"] = array.value_;
}

void JsonObject::put(const std::string& key, JsonValue value) {
    // An existing key keeps its position and gets the new value; a new key goes to the end.
    value_[key] = std::move(value);
}

bool JsonObject::remove(const std::string& key) {
    return value_.erase(key) > 0;
}

bool JsonObject::contains(const std::string& key) const {
    return value_.contains(key);
}

QString JsonObject::toString() const {
    return compactText(value_);
}

} // namespace orbit
