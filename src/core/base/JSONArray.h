#pragma once

#include "core/base/JsonText.h"

#include <QString>

#include <optional>
#include <string_view>

namespace orbit {

class JSON;

// A mutable JSON array with the same value rules as JSON.
class JSONArray {
public:
    JSONArray();

    // A copy of `list`; anything other than an array is a type error (std::invalid_argument).
    static JSONArray fromArray(const Json& list);
    // The decoded array, or none when the top level is not an array. Syntax errors throw.
    static std::optional<JSONArray> parse(std::string_view text);
    static std::optional<JSONArray> parse(const QString& text);

    const Json& getArray() const { return value_; }
    const Json& getAny() const { return value_; }
    Json& raw() { return value_; }
    const Json& raw() const { return value_; }

    std::size_t length() const { return value_.size(); }
    void add(Json value) { value_.push_back(std::move(value)); }
    const Json& at(std::size_t index) const { return value_.at(index); }
    Json& at(std::size_t index) { return value_.at(index); }
    // Removes and returns the element at `index`; none (and no change) outside 0..length-1.
    std::optional<Json> removeElementAt(long long index);

    QString toString() const;

private:
    explicit JSONArray(Json value) : value_(std::move(value)) {}
    friend class JSON;
    Json value_;
};

} // namespace orbit
