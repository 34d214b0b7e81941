/*
 * Reads a push in a single forward walk by recursive descent, from the array to its entries, their
 * `Data`, its records and their elements. The methods share the position `pos_` and write straight
 * into the document: record text into `text_`, elements into `elements_`, and offsets into both in
 * each record. A false return ends the whole scan, so a failing method may leave the position and
 * the document half advanced. The caller has to discard that document, as PushDocument::scan does.
 */
#include "PushDocumentScanner.h"

#include "Utf8.h"

#include <charconv>

namespace orbit::server {

using JsonValue = nlohmann::json;

bool PushDocument::Scanner::read() {
    skipSpace();
    if (!take('['))
        return false;
    skipSpace();
    // An empty array is accepted here, while `[{},]` fails because readEntry needs an opening
    // brace after the comma.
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
    // Anything but white space after the closing bracket refuses the text.
    return pos_ == input_.size();
}

bool PushDocument::Scanner::take(char c) {
    // peek() gives '\0' at the end as well as for a real zero byte; atEnd() tells them apart.
    if (peek() != c || atEnd())
        return false;
    ++pos_;
    return true;
}

void PushDocument::Scanner::skipSpace() {
    while (!atEnd() && (input_[pos_] == ' ' || input_[pos_] == '\n' || input_[pos_] == '\r' || input_[pos_] == '\t'))
        ++pos_;
}

bool PushDocument::Scanner::readEntry() {
    if (!take('{'))
        return false;
    document_.entries_.emplace_back();
    // The reference stays valid because no other entry is added until this one is finished.
    Entry& entry = document_.entries_.back();
    skipSpace();
    if (take('}'))
        return true;
    std::string key;
    do {
        skipSpace();
        // readString appends, so the previous member's name has to go first.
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
        // The bracket is only peeked at, so that a `Data` of another type reaches readMemberValue
        // untouched.
        if (key == "Data" && peek() == '[') {
            ++pos_;
            entry.members[key] = JsonValue::array();
            if (!readData(entry))
                return false;
        } else {
            JsonValue value;
            if (!readMemberValue(value))
                return false;
            // Assignment lets the last of several equal names win.
            entry.members[key] = std::move(value);
        }
        skipSpace();
    } while (take(','));
    return take('}');
}

// Starts just past the opening bracket, which readEntry has consumed.
bool PushDocument::Scanner::readData(Entry& entry) {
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

bool PushDocument::Scanner::readRecord(Entry& entry) {
    std::string& out = document_.text_;
    // Offsets are kept rather than pointers, since both buffers may move as they grow. Reading
    // `[1, "a"]` appends `[1,"a"]`, so textSize becomes 7 and elementCount 2; white space between
    // elements is dropped.
    Record record{out.size(), 0, document_.elements_.size(), 0};
    out.push_back('[');
    skipSpace();
    if (!take(']')) {
        do {
            skipSpace();
            // elements_ grows only after an element is read, so this holds for every element but
            // the first.
            if (document_.elements_.size() > record.elementsBegin)
                out.push_back(',');
            Element element;
            if (!readElement(element))
                return false;
            // Strings and literals are stored too, with the default kind Other, so that an index
            // matches the position in the record.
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

bool PushDocument::Scanner::readElement(Element& element) {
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
        // plainString stopped somewhere inside the string but wrote nothing, so going back to its
        // start is enough.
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
    // Numbers arrive here, and so does everything unexpected, such as a nested bracket or the end
    // of input; readInteger refuses those for want of digits.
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

bool PushDocument::Scanner::readMemberValue(JsonValue& value) {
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
        // Set before the word is checked, which is harmless because the callers drop the value on
        // false.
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

bool PushDocument::Scanner::literal(std::string_view word) {
    // substr shortens itself at the end of input, so a cut word simply differs. What follows is
    // left to the caller: in `truex` the x is neither a comma nor a closing bracket.
    if (input_.substr(pos_, word.size()) != word)
        return false;
    pos_ += word.size();
    return true;
}

bool PushDocument::Scanner::literal(std::string_view word, std::string& out) {
    if (!literal(word))
        return false;
    out.append(word);
    return true;
}

bool PushDocument::Scanner::readInteger(int64_t& value) {
    const std::size_t begin = pos_;
    take('-');
    const std::size_t digits = pos_;
    while (!atEnd() && input_[pos_] >= '0' && input_[pos_] <= '9')
        ++pos_;
    const std::size_t count = pos_ - digits;
    // Refuses a lone minus sign and leading zeros such as `007`.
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
    // "-0" would print as "0", and readElement relies on the source text being the printed text.
    return !(value == 0 && input_[begin] == '-');
}

// Only moves the position, so readElement can copy the whole span at once.
bool PushDocument::Scanner::plainString() {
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

std::size_t PushDocument::Scanner::utf8Length() const {
    return Utf8::decode(input_, pos_).length;
}

// Appends to `out` and consumes the closing quotation mark. Raw control characters, unknown
// escapes and a missing closing mark all give false.
bool PushDocument::Scanner::readString(std::string& out) {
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
            // A multibyte sequence is copied whole once its length is known to be valid.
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
                // A high surrogate counts only with a low one escaped right after it.
                if (!take('\\') || !take('u') || !readHex(low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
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

// Shifts four digits into `code`, which must start at zero: `00e9` gives 0xE9. Both letter cases
// are accepted.
bool PushDocument::Scanner::readHex(uint32_t& code) {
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

// Expects a code point up to 0x10FFFF that is no surrogate, which readString ensures. The lead
// byte tells the length and each later byte carries six bits: 0xE9 becomes C3 A9, and 0x1F600
// becomes F0 9F 98 80.
void PushDocument::Scanner::appendUtf8(std::string& out, uint32_t code) {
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

} // namespace orbit::server
