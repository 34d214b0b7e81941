/*
 * Turns a JSON value into one of two text forms, or measures that text without building it. Two
 * recursive writers, one per form, walk the value and push pieces into an output object, which
 * either collects them as UTF-8 or adds up their UTF-16 length. Since text and length come from
 * the same walk, a change to a writer reaches both.
 */
#include "core/base/JsonText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace orbit {

namespace {

// UTF-16 code units of a UTF-8 string: one per sequence, two for the four-byte ones.
qint64 utf16Length(const std::string& s) {
    qint64 n = 0;
    for (unsigned char c : s) {
        // Continuation bytes (10xxxxxx) are skipped, so each sequence counts once, at its lead
        // byte. A lead byte of 0xF0 or more starts a four-byte sequence, which needs a surrogate
        // pair and so counts again: "é" (C3 A9) gives 1, an emoji (F0 9F 98 80) gives 2.
        if ((c & 0xC0) != 0x80)
            ++n;
        if (c >= 0xF0)
            ++n;
    }
    return n;
}

// Shortest decimal form that reads back as the same double; integral values keep ".0".
std::string doubleText(double d) {
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Below 1e21 an integral value has at most 21 digits, so it fits in buf and is written without
    // an exponent: 3.0 becomes "3" and then "3.0".
    if (d == std::trunc(d) && std::fabs(d) < 1e21) {
        const int n = std::snprintf(buf, sizeof buf, "%.0f", d);
        std::string out(buf, std::size_t(n));
        if (out == "-0")
            return "-0.0";
        return out + ".0";
    }
    auto result = std::to_chars(buf, buf + sizeof buf, d);
    // to_chars() writes no terminating zero, so the end comes from result.ptr.
    return std::string(buf, result.ptr);
}

template <class Out> void writeCompact(const JsonValue& v, Out& out) {
    switch (v.type()) {
    case JsonValue::value_t::object: {
        out.push('{');
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                out.push(',');
            first = false;
            out.push('"');
            out.push(it.key());
            out.push('"');
            out.push(':');
            writeCompact(it.value(), out);
        }
        out.push('}');
        break;
    }
    case JsonValue::value_t::array: {
        out.push('[');
        bool first = true;
        for (const JsonValue& e : v) {
            if (!first)
                out.push(',');
            first = false;
            writeCompact(e, out);
        }
        out.push(']');
        break;
    }
    case JsonValue::value_t::string:
        out.push('"');
        out.push(v.get_ref<const std::string&>());
        out.push('"');
        break;
    case JsonValue::value_t::number_integer:
        out.push(std::to_string(v.get<std::int64_t>()));
        break;
    // The parser stores non-negative integers as unsigned; reading them as int64 would turn values
    // above 9223372036854775807 negative.
    case JsonValue::value_t::number_unsigned:
        out.push(std::to_string(v.get<std::uint64_t>()));
        break;
    case JsonValue::value_t::number_float:
        out.push(doubleText(v.get<double>()));
        break;
    // The key, colon and commas around such a value are still written, so {"a":true,"b":1} becomes
    // {"a":,"b":1}.
    default: // booleans, null, binary: nothing
        break;
    }
}

template <class Out> void writePlain(const JsonValue& v, Out& out) {
    switch (v.type()) {
    case JsonValue::value_t::object: {
        out.push('{');
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (!first)
                out.push(", ");
            first = false;
            out.push(it.key());
            out.push(": ");
            writePlain(it.value(), out);
        }
        out.push('}');
        break;
    }
    case JsonValue::value_t::array: {
        out.push('[');
        bool first = true;
        for (const JsonValue& e : v) {
            if (!first)
                out.push(", ");
            first = false;
            writePlain(e, out);
        }
        out.push(']');
        break;
    }
    case JsonValue::value_t::string:
        out.push(v.get_ref<const std::string&>());
        break;
    case JsonValue::value_t::boolean:
        out.push(v.get<bool>() ? "true" : "false");
        break;
    case JsonValue::value_t::null:
        out.push("null");
        break;
    default:
        // Numbers look the same in both forms, so the compact writer handles them.
        writeCompact(v, out);
        break;
    }
}

struct TextOut {
    std::string text;
    void push(char c) { text.push_back(c); }
    void push(const std::string& s) { text += s; }
    void push(const char* s) { text += s; }
};

// Offers the same push() overloads as TextOut. Strings from the document are counted in UTF-16
// units; the literals the writers push are ASCII, where one byte is one unit.
struct LengthOut {
    qint64 length = 0;
    void push(char) { ++length; }
    void push(const std::string& s) { length += utf16Length(s); }
    void push(const char* s) { length += qint64(std::char_traits<char>::length(s)); }
};

} // namespace

QString compactText(const JsonValue& value) {
    TextOut out;
    writeCompact(value, out);
    return QString::fromStdString(out.text);
}

qint64 compactLength(const JsonValue& value) {
    LengthOut out;
    writeCompact(value, out);
    return out.length;
}

// For example, [1,"a",null] gives "[1, a, null]", and plainLength() returns 12 for it.
QString plainText(const JsonValue& value) {
    TextOut out;
    writePlain(value, out);
    return QString::fromStdString(out.text);
}

qint64 plainLength(const JsonValue& value) {
    LengthOut out;
    writePlain(value, out);
    return out.length;
}

} // namespace orbit
