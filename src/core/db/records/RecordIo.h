#pragma once

#include "core/base/Utils.h"
#include "core/db/records/Column.h"

#include <QString>

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace orbit {

using JsonValue = nlohmann::ordered_json;

namespace recordio {

// The cast failure line for a wire element that is neither of the expected kind nor absent.
inline void logCastFailure(const JsonValue& value, const char* expected) {
    Utils::logCastFailure(Utils::typeName(value), QString::fromUtf8(expected));
}

// Binds every column of `r`, in column order, to parameters first..first+N-1.
template <class R> void bind(SQLite::Statement& stmt, const R& r, int first = 1) {
    int index = first;
    for (const auto& column : R::columns()) {
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(r.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    stmt.bind(index, (r.*member).toStdString());
                else if constexpr (std::is_same_v<T, bool>)
                    stmt.bind(index, (r.*member) ? 1 : 0);
                else
                    stmt.bind(index, static_cast<int64_t>(r.*member));
            },
            column.field);
        ++index;
    }
}

// Reads a row whose columns come in table order (SELECT *), starting at column `first`.
template <class R> R read(SQLite::Statement& stmt, int first = 0) {
    R r;
    int index = first;
    for (const auto& column : R::columns()) {
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(r.*member)>;
                const SQLite::Column value = stmt.getColumn(index);
                if constexpr (std::is_same_v<T, QString>)
                    r.*member = QString::fromUtf8(value.getText());
                else if constexpr (std::is_same_v<T, bool>)
                    r.*member = value.getInt64() != 0;
                else
                    r.*member = value.getInt64();
            },
            column.field);
        ++index;
    }
    return r;
}

// A row delivered as a map keyed by the column names; absent members keep the field's value.
template <class R> R fromJson(const JsonValue& map) {
    R r;
    for (const auto& column : R::columns()) {
        auto it = map.find(column.name);
        if (it == map.end() || it->is_null())
            continue;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(r.*member)>;
                if constexpr (std::is_same_v<T, QString>) {
                    if (it->is_string())
                        r.*member = QString::fromStdString(it->template get<std::string>());
                } else if constexpr (std::is_same_v<T, bool>) {
                    if (it->is_boolean())
                        r.*member = it->template get<bool>();
                    else if (it->is_number())
                        r.*member = it->template get<qint64>() != 0;
                } else {
                    if (it->is_number_integer())
                        r.*member = it->template get<qint64>();
                }
            },
            column.field);
    }
    return r;
}

template <class R> JsonValue toJson(const R& r) {
    JsonValue map = JsonValue::object();
    for (const auto& column : R::columns()) {
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(r.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    map[column.name] = (r.*member).toStdString();
                else if constexpr (std::is_same_v<T, bool>)
                    map[column.name] = (r.*member) ? 1 : 0;
                else
                    map[column.name] = r.*member;
            },
            column.field);
    }
    return map;
}

// The wire array: the on-wire columns in table order.
template <class R> JsonValue toData(const R& r) {
    JsonValue array = JsonValue::array();
    for (const auto& column : R::columns()) {
        if (!column.onWire)
            continue;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(r.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    array.push_back((r.*member).toStdString());
                else if constexpr (std::is_same_v<T, bool>)
                    array.push_back((r.*member) ? 1 : 0);
                else
                    array.push_back(r.*member);
            },
            column.field);
    }
    return array;
}

// Reads a wire array leniently: a missing element gives the column's default, a mistyped one the
// default plus the cast's log line. Every field is set from the array or its default; the record's
// own fromData decides what to reject.
template <class R> R fromDataLenient(const JsonValue& array) {
    R r;
    const std::size_t size = array.is_array() ? array.size() : 0;
    std::size_t index = 0;
    for (const auto& column : R::columns()) {
        if (!column.onWire)
            continue;
        const JsonValue* element = index < size ? &array[index] : nullptr;
        ++index;
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(r.*member)>;
                if constexpr (std::is_same_v<T, QString>) {
                    r.*member = element ? Utils::cast<QString>(*element, QString()) : QString();
                } else if constexpr (std::is_same_v<T, bool>) {
                    // Booleans never travel; the record's fromData sets local-only flags.
                } else {
                    r.*member = element ? Utils::cast<qint64>(*element, column.wireDefault) : column.wireDefault;
                }
            },
            column.field);
    }
    return r;
}

} // namespace recordio
} // namespace orbit
