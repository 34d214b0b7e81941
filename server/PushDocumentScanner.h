#pragma once

#include "PushDocument.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace orbit::server {

// The common form of a push read without the general parser: entries whose members are scalars or a
// `Data` of arrays, and records whose elements are integers within int64, strings and literals. Anything
// else (a fraction or exponent, an integer outside int64 or written "-0", a value nested in a record or
// member, and every malformed text) makes `read` return false, and the general reader reads the whole
// document again: that reader alone decides what is refused, and what this one accepts it reads exactly as
// that one would. The general parser's lexer takes most of a large push's reading time.
class PushDocument::Scanner {
public:
    Scanner(PushDocument& document, std::string_view input) : document_(document), input_(input) {}

    bool read();

private:
    bool atEnd() const { return pos_ >= input_.size(); }
    char peek() const { return atEnd() ? '\0' : input_[pos_]; }
    bool take(char c);
    void skipSpace();

    bool readEntry();
    bool readData(Entry& entry);
    bool readRecord(Entry& entry);

    // One element of a record, printed as its value would print.
    bool readElement(Element& element);

    // A member's value: a string, an integer or a literal, as the general parser makes it.
    bool readMemberValue(nlohmann::json& value);

    bool literal(std::string_view word);
    bool literal(std::string_view word, std::string& out);

    // -?(0|[1-9][0-9]*) within int64, not followed by a fraction or exponent, and not "-0".
    bool readInteger(int64_t& value);

    // Moves past a string (its opening quotation mark already taken) made only of bytes that print as they
    // are: no escape, no control character, UTF-8 valid as the parser checks it. False, with the position
    // somewhere inside, when the string is anything else.
    bool plainString();

    // The length of the UTF-8 sequence at the position, or 0 when the parser would refuse it (overlong
    // forms, surrogates, beyond U+10FFFF, cut short).
    std::size_t utf8Length() const;

    // Decodes a string (its opening quotation mark already taken) into `out`, escapes resolved.
    bool readString(std::string& out);
    bool readHex(uint32_t& code);
    static void appendUtf8(std::string& out, uint32_t code);

    PushDocument& document_;
    std::string_view input_;
    std::size_t pos_ = 0;
};

} // namespace orbit::server
