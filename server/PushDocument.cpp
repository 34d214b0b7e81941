#include "PushDocument.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace orbit::server {

namespace {

using JsonValue = nlohmann::json;

// A string as a JSON value prints it without ensuring ASCII: the quotation mark, the reverse solidus and
// the control characters are escaped, every other byte is copied (the parser has checked the UTF-8).
void appendQuoted(std::string& out, const std::string& text) {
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

template <class Integer> void appendInteger(std::string& out, Integer value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace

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

// The common form of a push read without the general parser: entries whose members are scalars or a
// `Data` of arrays, and records whose elements are integers within int64, strings and literals. Anything
// else (a fraction or exponent, an integer outside int64 or written "-0", a value nested in a record or
// member, and every malformed text) makes `read` return false, and the general reader reads the whole
// document again: that reader alone decides what is refused, and what this one accepts it reads exactly as
// that one would. The general parser's lexer takes most of a large push's reading time.
class PushDocument::Scanner {
public:
    Scanner(PushDocument& document, std::string_view input) : document_(document), input_(input) {}

    bool read() {
        skipSpace();
        if (!take('['))
            return false;
        skipSpace();
        if (!take(']')) {
            do {
                skipSpace();
                if (!readEntry())
                    return false;
                skipSpace();
            } while (take(','));
            if (!take(']'))
                return false;
        }
        skipSpace();
        return pos_ == input_.size();
    }

private:
    bool atEnd() const { return pos_ >= input_.size(); }
    char peek() const { return atEnd() ? '\0' : input_[pos_]; }
    bool take(char c) {
        if (peek() != c || atEnd())
            return false;
        ++pos_;
        return true;
    }
    void skipSpace() {
        while (!atEnd() &&
               (input_[pos_] == ' ' || input_[pos_] == '\n' || input_[pos_] == '\r' || input_[pos_] == '\t'))
            ++pos_;
    }

    bool readEntry() {
        if (!take('{'))
            return false;
        document_.entries_.emplace_back();
        Entry& entry = document_.entries_.back();
        skipSpace();
        if (take('}'))
            return true;
        std::string key;
        do {
            skipSpace();
            key.clear();
            if (!take('"') || !readString(key))
                return false;
            skipSpace();
            if (!take(':'))
                return false;
            skipSpace();
            // A repeated `Data` drops what the earlier one held, whatever either holds.
            if (key == "Data") {
                entry.records.clear();
                entry.notArrays = 0;
            }
            if (key == "Data" && peek() == '[') {
                ++pos_;
                entry.members[key] = JsonValue::array();
                if (!readData(entry))
                    return false;
            } else {
                JsonValue value;
                if (!readMemberValue(value))
                    return false;
                entry.members[key] = std::move(value);
            }
            skipSpace();
        } while (take(','));
        return take('}');
    }

    bool readData(Entry& entry) {
        skipSpace();
        if (take(']'))
            return true;
        do {
            skipSpace();
            if (take('[')) {
                if (!readRecord(entry))
                    return false;
            } else {
                // Not an array: counted, and only its validity matters.
                JsonValue ignored;
                if (!readMemberValue(ignored))
                    return false;
                ++entry.notArrays;
            }
            skipSpace();
        } while (take(','));
        return take(']');
    }

    bool readRecord(Entry& entry) {
        std::string& out = document_.text_;
        Record record{out.size(), 0, document_.elements_.size(), 0};
        out.push_back('[');
        skipSpace();
        if (!take(']')) {
            do {
                skipSpace();
                if (document_.elements_.size() > record.elementsBegin)
                    out.push_back(',');
                Element element;
                if (!readElement(element))
                    return false;
                document_.elements_.push_back(element);
                skipSpace();
            } while (take(','));
            if (!take(']'))
                return false;
        }
        out.push_back(']');
        record.textSize = out.size() - record.textBegin;
        record.elementCount = document_.elements_.size() - record.elementsBegin;
        entry.records.push_back(record);
        return true;
    }

    // One element of a record, printed as its value would print.
    bool readElement(Element& element) {
        std::string& out = document_.text_;
        switch (peek()) {
        case '"': {
            ++pos_;
            const std::size_t begin = pos_;
            if (plainString()) {
                // Nothing to decode: the value prints as it was written.
                out.append(input_.data() + begin - 1, pos_ - begin + 1);
                return true;
            }
            pos_ = begin;
            std::string decoded;
            if (!readString(decoded))
                return false;
            appendQuoted(out, decoded);
            return true;
        }
        case 't':
            return literal("true", out);
        case 'f':
            return literal("false", out);
        case 'n':
            return literal("null", out);
        default: {
            const std::size_t begin = pos_;
            int64_t value = 0;
            if (!readInteger(value))
                return false;
            // The text of an integer this reader accepts is the one its value prints.
            out.append(input_.data() + begin, pos_ - begin);
            element = Element{Element::Kind::Integer, value};
            return true;
        }
        }
    }

    // A member's value: a string, an integer or a literal, as the general parser makes it.
    bool readMemberValue(JsonValue& value) {
        switch (peek()) {
        case '"': {
            ++pos_;
            std::string decoded;
            if (!readString(decoded))
                return false;
            value = std::move(decoded);
            return true;
        }
        case 't':
            value = true;
            return literal("true");
        case 'f':
            value = false;
            return literal("false");
        case 'n':
            value = nullptr;
            return literal("null");
        default: {
            int64_t number = 0;
            if (!readInteger(number))
                return false;
            // The parser keeps a number without a sign as unsigned.
            if (number >= 0)
                value = static_cast<uint64_t>(number);
            else
                value = number;
            return true;
        }
        }
    }

    bool literal(std::string_view word) {
        if (input_.substr(pos_, word.size()) != word)
            return false;
        pos_ += word.size();
        return true;
    }
    bool literal(std::string_view word, std::string& out) {
        if (!literal(word))
            return false;
        out.append(word);
        return true;
    }

    // -?(0|[1-9][0-9]*) within int64, not followed by a fraction or exponent, and not "-0".
    bool readInteger(int64_t& value) {
        const std::size_t begin = pos_;
        take('-');
        const std::size_t digits = pos_;
        while (!atEnd() && input_[pos_] >= '0' && input_[pos_] <= '9')
            ++pos_;
        const std::size_t count = pos_ - digits;
        if (count == 0 || (count > 1 && input_[digits] == '0'))
            return false;
        const char next = peek();
        if (next == '.' || next == 'e' || next == 'E')
            return false;
        const char* first = input_.data() + begin;
        const char* last = input_.data() + pos_;
        const auto [end, error] = std::from_chars(first, last, value);
        if (error != std::errc() || end != last)
            return false; // outside int64: the general parser makes it unsigned or a fraction
        return !(value == 0 && input_[begin] == '-');
    }

    // Moves past a string (its opening quotation mark already taken) made only of bytes that print as they
    // are: no escape, no control character, UTF-8 valid as the parser checks it. False, with the position
    // somewhere inside, when the string is anything else.
    bool plainString() {
        while (!atEnd()) {
            const auto c = static_cast<unsigned char>(input_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c == '\\' || c < 0x20)
                return false;
            if (c < 0x80) {
                ++pos_;
                continue;
            }
            const std::size_t length = utf8Length();
            if (length == 0)
                return false;
            pos_ += length;
        }
        return false;
    }

    // The length of the UTF-8 sequence at the position, or 0 when the parser would refuse it (overlong
    // forms, surrogates, beyond U+10FFFF, cut short).
    std::size_t utf8Length() const {
        const auto byte = [this](std::size_t i) {
            return pos_ + i < input_.size() ? static_cast<unsigned char>(input_[pos_ + i]) : 0u;
        };
        const auto in = [](unsigned b, unsigned low, unsigned high) { return b >= low && b <= high; };
        const unsigned c = byte(0);
        if (in(c, 0xC2, 0xDF))
            return in(byte(1), 0x80, 0xBF) ? 2 : 0;
        if (in(c, 0xE0, 0xEF)) {
            const unsigned low = c == 0xE0 ? 0xA0 : 0x80;
            const unsigned high = c == 0xED ? 0x9F : 0xBF;
            return in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
        }
        if (in(c, 0xF0, 0xF4)) {
            const unsigned low = c == 0xF0 ? 0x90 : 0x80;
            const unsigned high = c == 0xF4 ? 0x8F : 0xBF;
            return in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) && in(byte(3), 0x80, 0xBF) ? 4 : 0;
        }
        return 0;
    }

    // Decodes a string (its opening quotation mark already taken) into `out`, escapes resolved.
    bool readString(std::string& out) {
        while (!atEnd()) {
            const auto c = static_cast<unsigned char>(input_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c >= 0x80) {
                const std::size_t length = utf8Length();
                if (length == 0)
                    return false;
                out.append(input_.data() + pos_, length);
                pos_ += length;
                continue;
            }
            ++pos_;
            if (c != '\\') {
                out.push_back(static_cast<char>(c));
                continue;
            }
            if (atEnd())
                return false;
            const char escape = input_[pos_++];
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                out.push_back(escape);
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                uint32_t code = 0;
                if (!readHex(code))
                    return false;
                if (code >= 0xDC00 && code <= 0xDFFF)
                    return false; // a low surrogate alone
                if (code >= 0xD800 && code <= 0xDBFF) {
                    uint32_t low = 0;
                    if (!take('\\') || !take('u') || !readHex(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, code);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    bool readHex(uint32_t& code) {
        if (pos_ + 4 > input_.size())
            return false;
        for (int i = 0; i < 4; ++i) {
            const char c = input_[pos_++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    static void appendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    PushDocument& document_;
    std::string_view input_;
    std::size_t pos_ = 0;
};

namespace {

// Every top-level element of a record is followed by a comma or its closing bracket, so their count bounds
// the elements kept: growing that vector element by element copied it over and over (about a fifth of the
// server's time on a large push).
std::size_t elementBound(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return c == ',' || c == ']'; }));
}

} // namespace

std::optional<PushDocument> PushDocument::parse(std::string_view text, int maxDepth) {
    PushDocument document;
    document.text_.reserve(text.size());
    document.elements_.reserve(elementBound(text));
    // The scanner's form is four levels deep: the document, an entry, its `Data` and a record.
    if (maxDepth >= 4 && Scanner(document, text).read())
        return document;
    document.entries_.clear();
    document.text_.clear();
    document.elements_.clear();
    Reader reader(document, maxDepth);
    if (!JsonValue::sax_parse(text.begin(), text.end(), &reader))
        return std::nullopt;
    return document;
}

std::optional<PushDocument> PushDocument::parseGeneral(std::string_view text, int maxDepth) {
    PushDocument document;
    document.text_.reserve(text.size());
    document.elements_.reserve(elementBound(text));
    Reader reader(document, maxDepth);
    if (!JsonValue::sax_parse(text.begin(), text.end(), &reader))
        return std::nullopt;
    return document;
}

} // namespace orbit::server
