#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbit::server {

// A push request read in one pass over its text. The entries' members are kept as JSON values, but the
// arrays of their `Data` are not: each is kept as its compact text (the text a JSON value of it would
// print) beside the integers among its elements, which is all the merge looks at. A push of thousands of
// records then neither builds nor frees a value per element, nor prints every record again.
//
// What is refused is what a parse into JSON values would refuse: text that is not JSON, nesting deeper
// than `maxDepth`, a document that is not an array of objects. Members repeated in an object count once,
// with their last value, `Data` included.
class PushDocument {
public:
    // A top-level element of a record: an integer that fits int64, one that does not, or anything else.
    struct Element {
        enum class Kind : uint8_t { Other, Integer, OutOfRange };
        Kind kind = Kind::Other;
        int64_t value = 0;
    };
    // One array of a `Data`.
    struct Record {
        std::size_t textBegin = 0;
        std::size_t textSize = 0;
        std::size_t elementsBegin = 0;
        std::size_t elementCount = 0;
    };
    struct Entry {
        nlohmann::json members = nlohmann::json::object(); // `Data` is an empty array when it was an array
        std::vector<Record> records;                       // the arrays of `Data`, in order
        int64_t notArrays = 0;                             // elements of `Data` that are not arrays
    };

    // The document, or nothing when it is refused.
    static std::optional<PushDocument> parse(std::string_view text, int maxDepth);
    // The two readings `parse` is made of. `scan` reads only the common form of a push (see
    // PushDocumentScanner.h) and gives nothing for anything else, valid or not; `parseGeneral` reads every
    // document through the general JSON parser and alone decides what is refused.
    static std::optional<PushDocument> scan(std::string_view text, int maxDepth);
    static std::optional<PushDocument> parseGeneral(std::string_view text, int maxDepth);

    const std::vector<Entry>& entries() const { return entries_; }
    std::string_view text(const Record& record) const {
        return std::string_view(text_).substr(record.textBegin, record.textSize);
    }
    const Element& element(const Record& record, std::size_t index) const {
        return elements_[record.elementsBegin + index];
    }

private:
    class Reader;
    class Scanner;

    // An empty document with the room a reading of `text` needs.
    static PushDocument withRoomFor(std::string_view text);
    // Appends `text` quoted as a JSON string value prints it.
    static void appendQuoted(std::string& out, const std::string& text);

    std::vector<Entry> entries_;
    std::string text_;              // every record's text, one after another
    std::vector<Element> elements_; // every record's top-level elements, one after another
};

} // namespace orbit::server
