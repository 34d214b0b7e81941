#include "PushDocument.h"

#include "PushDocumentScanner.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace orbit::server {

namespace {

using JsonValue = nlohmann::json;

template <class Integer> void appendInteger(std::string& out, Integer value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace

// A string as a JSON value prints it without ensuring ASCII: the quotation mark, the reverse solidus and
// the control characters are escaped, every other byte is copied (the parser has checked the UTF-8).
void PushDocument::appendQuoted(std::string& out, const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20)
            continue;
        out.append(text, copied, i - copied);
        copied = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out.push_back(digits[(c >> 4) & 0xF]);
            out.push_back(digits[c & 0xF]);
        }
    }
    out.append(text, copied, std::string::npos);
    out.push_back('"');
}

// The parser's events, followed down the document: root array, entry object, `Data` array, record
// array. Everything else is built as JSON values: the entries' other members, and values nested inside a
// record (printed into the record's text once complete, as the values print themselves).
class PushDocument::Reader {
public:
    Reader(PushDocument& document, int maxDepth) : document_(document), maxDepth_(maxDepth) {}

    bool null() {
        return scalar(JsonValue(nullptr), {}, [](std::string& out) { out += "null"; });
    }
    bool boolean(bool value) {
        return scalar(JsonValue(value), {}, [value](std::string& out) { out += value ? "true" : "false"; });
    }
    bool number_integer(JsonValue::number_integer_t value) {
        return scalar(JsonValue(value), {Element::Kind::Integer, value},
                      [value](std::string& out) { appendInteger(out, value); });
    }
    bool number_unsigned(JsonValue::number_unsigned_t value) {
        const bool fits = value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        const Element element{fits ? Element::Kind::Integer : Element::Kind::OutOfRange,
                              fits ? static_cast<int64_t>(value) : 0};
        return scalar(JsonValue(value), element, [value](std::string& out) { appendInteger(out, value); });
    }
    bool number_float(JsonValue::number_float_t value, const std::string&) {
        // Rare in records: the value's own printing keeps its form (shortest round trip, ".0", null).
        return scalar(JsonValue(value), {}, [value](std::string& out) { out += JsonValue(value).dump(); });
    }
    bool string(std::string& value) {
        if (frames_.empty() || frames_.back() != Frame::Record)
            return scalar(JsonValue(std::move(value)), {}, [](std::string&) {});
        return scalar(JsonValue(), {}, [&value](std::string& out) { appendQuoted(out, value); });
    }
    bool binary(JsonValue::binary_t&) { return false; } // never produced from JSON text

    bool start_object(std::size_t) { return start(false); }
    bool start_array(std::size_t) { return start(true); }
    bool end_object() { return end(); }
    bool end_array() { return end(); }

    bool key(std::string& name) {
        key_ = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    enum class Frame { Root, Entry, Data, Record, Value, Skip };

    Entry& entry() { return document_.entries_.back(); }

    // A member of an entry is set; a repeated `Data` drops what the earlier one held.
    JsonValue& member(JsonValue value) {
        if (key_ == "Data") {
            entry().records.clear();
            entry().notArrays = 0;
        }
        JsonValue& slot = entry().members[key_];
        slot = std::move(value);
        return slot;
    }

    // Adds a value to the container being built and returns it.
    JsonValue& insert(JsonValue value) {
        JsonValue& container = *values_.back();
        if (container.is_array()) {
            container.push_back(std::move(value));
            return container.back();
        }
        JsonValue& slot = container[key_];
        slot = std::move(value);
        return slot;
    }

    template <class Print> bool scalar(JsonValue value, Element element, Print print) {
        if (frames_.empty())
            return false; // the document must be an array
        switch (frames_.back()) {
        case Frame::Root:
            return false; // of objects
        case Frame::Entry:
            member(std::move(value));
            break;
        case Frame::Data:
            ++entry().notArrays;
            break;
        case Frame::Record:
            separate();
            print(document_.text_);
            document_.elements_.push_back(element);
            break;
        case Frame::Value:
            insert(std::move(value));
            break;
        case Frame::Skip:
            break;
        }
        return true;
    }

    void separate() {
        if (document_.elements_.size() > record_.elementsBegin)
            document_.text_.push_back(',');
    }

    bool start(bool array) {
        if (++depth_ > maxDepth_)
            return false;
        const auto empty = [array] { return array ? JsonValue::array() : JsonValue::object(); };
        if (frames_.empty()) {
            if (!array)
                return false;
            frames_.push_back(Frame::Root);
            return true;
        }
        switch (frames_.back()) {
        case Frame::Root:
            if (array)
                return false;
            document_.entries_.emplace_back();
            frames_.push_back(Frame::Entry);
            break;
        case Frame::Entry:
            if (array && key_ == "Data") {
                member(JsonValue::array());
                frames_.push_back(Frame::Data);
            } else {
                values_.push_back(&member(empty()));
                frames_.push_back(Frame::Value);
            }
            break;
        case Frame::Data:
            if (array) {
                record_ = Record{document_.text_.size(), 0, document_.elements_.size(), 0};
                document_.text_.push_back('[');
                frames_.push_back(Frame::Record);
            } else {
                ++entry().notArrays;
                frames_.push_back(Frame::Skip);
            }
            break;
        case Frame::Record:
            separate();
            document_.elements_.push_back({});
            nested_ = empty();
            values_.push_back(&nested_);
            frames_.push_back(Frame::Value);
            break;
        case Frame::Value:
            values_.push_back(&insert(empty()));
            break;
        case Frame::Skip:
            frames_.push_back(Frame::Skip);
            break;
        }
        return true;
    }

    bool end() {
        --depth_;
        switch (frames_.back()) {
        case Frame::Record:
            document_.text_.push_back(']');
            record_.textSize = document_.text_.size() - record_.textBegin;
            record_.elementCount = document_.elements_.size() - record_.elementsBegin;
            entry().records.push_back(record_);
            frames_.pop_back();
            break;
        case Frame::Value:
            values_.pop_back();
            if (values_.empty()) {
                frames_.pop_back();
                if (frames_.back() == Frame::Record) {
                    document_.text_ += nested_.dump();
                    nested_ = nullptr;
                }
            }
            break;
        default:
            frames_.pop_back();
        }
        return true;
    }

    PushDocument& document_;
    const int maxDepth_;
    int depth_ = 0;
    std::vector<Frame> frames_;
    std::vector<JsonValue*> values_; // the containers being built, outermost first
    std::string key_;                // the member whose value comes next
    Record record_;                  // the record being read
    JsonValue nested_;               // a value nested in that record
};

// Every top-level element of a record is followed by a comma or its closing bracket, so their count bounds the
// elements kept: growing that vector element by element copied it over and over (about a fifth of the server's
// time on a large push).
PushDocument PushDocument::withRoomFor(std::string_view text) {
    PushDocument document;
    document.text_.reserve(text.size());
    document.elements_.reserve(
        static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return c == ',' || c == ']'; })));
    return document;
}

std::optional<PushDocument> PushDocument::parse(std::string_view text, int maxDepth) {
    if (std::optional<PushDocument> document = scan(text, maxDepth))
        return document;
    return parseGeneral(text, maxDepth);
}

std::optional<PushDocument> PushDocument::scan(std::string_view text, int maxDepth) {
    // The scanner's form is four levels deep: the document, an entry, its `Data` and a record.
    if (maxDepth < 4)
        return std::nullopt;
    PushDocument document = withRoomFor(text);
    if (!Scanner(document, text).read())
        return std::nullopt;
    return document;
}

std::optional<PushDocument> PushDocument::parseGeneral(std::string_view text, int maxDepth) {
    PushDocument document = withRoomFor(text);
    Reader reader(document, maxDepth);
    if (!JsonValue::sax_parse(text.begin(), text.end(), &reader))
        return std::nullopt;
    return document;
}

} // namespace orbit::server
