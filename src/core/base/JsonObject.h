#pragma once

#include "core/base/JsonArray.h"

#include <QString>

#include <optional>
#include <string>
#include <type_traits>

namespace orbit {

// A mutable JSON object that keeps its members in insertion order. Values are numbers, strings,
// booleans, null and nested objects/arrays (plain nlohmann values, so nesting needs no conversion).
// The synchronisation documents are built, edited and measured through it.
class JsonObject {
public:
    JsonObject();

    // A copy of `map`; anything other than an object is a type error (std::invalid_argument).
    static JsonObject fromDict(const JsonValue& map);
    // The decoded object, or none when the top level is not an object. Syntax errors throw
    // (nlohmann::json::parse_error).
    static std::optional<JsonObject> parse(std::string_view text);
    static std::optional<JsonObject> parse(const QString& text);

    // Empties this object, then copies every member of `map` in order.
    void setDict(const JsonValue& map);

    // The value under `key` when present and of type T; none otherwise (a missing key and a value of
    // the wrong type look the same). T: qint64/int (integers), double (floating point), bool, QString,
    // std::string, JSON (objects), JSONArray (arrays), Json (any non-null value).
    template <class T = JsonValue> std::optional<T> get(const std::string& key) const;

    // The array under `key`; none when absent or null. Any other kind of value is a type error
    // (nlohmann::json::type_error).
    std::optional<JsonArray> getJSONArray(const std::string& key) const;
    // Stores `array` under "Data".
    void putJSONArray(const JsonArray& array);

    void put(const std::string& key, JsonValue value);
    bool remove(const std::string& key);
    bool contains(const std::string& key) const;
    std::size_t size() const { return value_.size(); }

    // The plain document (what the HTTP client encodes).
    const JsonValue& getAny() const { return value_; }
    JsonValue& raw() { return value_; }
    const JsonValue& raw() const { return value_; }

    // The compact size-estimate text (see compactText() in JsonText.h).
    QString toString() const;

private:
    explicit JsonObject(JsonValue value) : value_(std::move(value)) {}
    friend class JsonArray;
    JsonValue value_;
};

template <class T> std::optional<T> JsonObject::get(const std::string& key) const {
    auto it = value_.find(key);
    if (it == value_.end() || it->is_null())
        return std::nullopt;
    const JsonValue& v = *it;
    if constexpr (std::is_same_v<T, JsonValue>) {
        return v;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean())
            return v.get<bool>();
    } else if constexpr (std::is_same_v<T, double>) {
        if (v.is_number_float())
            return v.get<double>();
    } else if constexpr (std::is_integral_v<T>) {
        if (v.is_number_integer())
            return static_cast<T>(v.get<long long>());
    } else if constexpr (std::is_same_v<T, QString>) {
        if (v.is_string())
            return QString::fromStdString(v.get_ref<const std::string&>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string())
            return v.get<std::string>();
    } else if constexpr (std::is_same_v<T, JsonObject>) {
        if (v.is_object())
            return JsonObject(v);
    } else if constexpr (std::is_same_v<T, JsonArray>) {
        if (v.is_array())
            return JsonArray(v);
    } else {
        static_assert(!sizeof(T*), "unsupported type for JSON::get");
    }
    return std::nullopt;
}

} // namespace orbit
