#pragma once

#include "core/base/JsonText.h"

#include <QString>

#include <optional>
#include <string_view>

namespace orbit {

class JsonObject;

// A mutable JSON array with the same value rules as JSON.
class JsonArray {
public:
    JsonArray();

    // A copy of `list`; anything other than an array is a type error (std::invalid_argument).
    static JsonArray fromArray(const JsonValue& list);
    // The decoded array, or none when the top level is not an array. Syntax errors throw.
    static std::optional<JsonArray> parse(std::string_view text);
    static std::optional<JsonArray> parse(const QString& text);

    const JsonValue& getArray() const { return value_; }
    const JsonValue& getAny() const { return value_; }
    JsonValue& raw() { return value_; }
    const JsonValue& raw() const { return value_; }

    std::size_t length() const { return value_.size(); }
    void add(JsonValue value) { value_.push_back(std::move(value)); }
    const JsonValue& at(std::size_t index) const { return value_.at(index); }
    JsonValue& at(std::size_t index) { return value_.at(index); }
    // Removes and returns the element at `index`; none (and no change) outside 0..length-1.
    std::optional<JsonValue> removeElementAt(long long index);

    QString toString() const;

private:
    explicit JsonArray(JsonValue value) : value_(std::move(value)) {}
    friend class JsonObject;
    JsonValue value_;
};

} // namespace orbit
