/*
 * Checks that the readings of a push document agree with each other and with a plain parse into
 * JSON values. For hand-written valid documents, expectedOf turns the parsed values into entries,
 * records and counts, and expectAgrees compares a reading with them; hand-written invalid ones
 * must be refused by every reading. A seeded random test then compares the quick and the general
 * reading through sameDocuments, and a last test requires the scanner itself to take ordinary
 * pushes. The scanner may decline a valid document, so elsewhere its result is compared only when
 * there is one.
 */
#include "PushDocument.h"
#include "WireJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using orbit::server::PushDocument;
using orbit::server::WireJson;
using JsonValue = nlohmann::json;

namespace {

struct DocumentCase {
    // Written with spaces and turned into part of the test's name by caseName, so it must be
    // unique within its suite and hold nothing but letters, digits, underscores and spaces.
    const char* name;
    std::string text;
};

// What a parse into JSON values makes of the document: each entry's members (an array `Data` emptied),
// its records as they print, and the number of elements of `Data` that are not arrays.
struct Expected {
    // The three vectors run in parallel: index e in each of them describes entry e of the
    // document.
    std::vector<JsonValue> members;
    std::vector<std::vector<std::string>> records;
    std::vector<int64_t> notArrays;
};

// `document` must be an array. For a Data of [1,"two",{"three":[3]},null,[4,5],[6]] the entry gets
// the records [4,5] and [6], a notArrays of 4, and members in which Data is an empty array.
Expected expectedOf(const JsonValue& document) {
    Expected expected;
    for (const JsonValue& entry : document) {
        // A copy, because Data is emptied in it while `document` stays whole.
        JsonValue members = entry;
        std::vector<std::string> records;
        int64_t notArrays = 0;
        // A Data that is no array, such as "none", stays among the members with its value and
        // yields no records.
        if (auto data = members.find("Data"); data != members.end() && data->is_array()) {
            for (const JsonValue& element : *data) {
                // dump prints the compact form: a record written as [ 1 , 2 ] is expected as
                // [1,2]. Object keys come out sorted, because nlohmann::json keeps them in a
                // std::map, so the expected text can differ from the pushed one.
                if (element.is_array())
                    records.push_back(element.dump());
                else
                    ++notArrays;
            }
            *data = JsonValue::array();
        }
        expected.members.push_back(std::move(members));
        expected.records.push_back(std::move(records));
        expected.notArrays.push_back(notArrays);
    }
    return expected;
}

// Both readings: the quick one a push goes through, and the general parser's alone it falls back to.
using Parse = std::optional<PushDocument> (*)(std::string_view, int);
// scan is not in this table because it may decline a valid document. The tests call it separately,
// under a weaker expectation for accepted documents.
const std::pair<const char*, Parse> kReadings[] = {{"parse", &PushDocument::parse},
                                                   {"parseGeneral", &PushDocument::parseGeneral}};

void expectAgrees(const PushDocument& document, const Expected& expected) {
    // The comparisons of sizes are ASSERTs because the indexing after them would otherwise run
    // past the end. A failed ASSERT leaves only this function; the calling test goes on with the
    // failure recorded.
    ASSERT_EQ(document.entries().size(), expected.members.size());
    for (std::size_t e = 0; e < expected.members.size(); ++e) {
        const PushDocument::Entry& entry = document.entries()[e];
        EXPECT_EQ(entry.members, expected.members[e]) << "entry " << e;
        EXPECT_EQ(entry.notArrays, expected.notArrays[e]) << "entry " << e;
        ASSERT_EQ(entry.records.size(), expected.records[e].size()) << "entry " << e;
        for (std::size_t r = 0; r < entry.records.size(); ++r) {
            const PushDocument::Record& record = entry.records[r];
            // Compared with the printed form and not with the source text, so white space and the
            // spelling of escapes must already be normalised in what the reading returns.
            ASSERT_EQ(document.text(record), expected.records[e][r]) << "entry " << e << " record " << r;
            // Parsed again from the expected print, so the elements are judged by the very text
            // the record was just found equal to.
            const JsonValue array = JsonValue::parse(expected.records[e][r]);
            ASSERT_EQ(record.elementCount, array.size());
            for (std::size_t i = 0; i < array.size(); ++i) {
                const PushDocument::Element& element = document.element(record, i);
                // The order of the three branches matters. Whatever toInt64 accepts must be an
                // Integer. An integer it refuses, such as 18446744073709551615, must be
                // OutOfRange. The rest is Other, and that includes 123456789012345678901234567890:
                // it is too long for 64 bits, so nlohmann holds it as a floating-point number and
                // is_number_integer is false for it.
                const std::optional<int64_t> integer = WireJson::toInt64(array[i]);
                if (integer) {
                    EXPECT_EQ(element.kind, PushDocument::Element::Kind::Integer) << "element " << i;
                    EXPECT_EQ(element.value, *integer) << "element " << i;
                } else if (array[i].is_number_integer()) {
                    EXPECT_EQ(element.kind, PushDocument::Element::Kind::OutOfRange) << "element " << i;
                } else {
                    EXPECT_EQ(element.kind, PushDocument::Element::Kind::Other) << "element " << i;
                }
            }
        }
    }
}

class PushDocumentAccepted : public ::testing::TestWithParam<DocumentCase> {};

// The one-pass reading agrees with the parse into values on every document it accepts: the same members,
// each record's text exactly as its value prints (what the server stores and hands out), and its
// integers as the merge would read them.
TEST_P(PushDocumentAccepted, AgreesWithTheParseIntoValues) {
    const std::string& text = GetParam().text;
    const JsonValue values = WireJson::parse(text);
    ASSERT_TRUE(values.is_array()) << "the case itself must be a valid push document";
    const Expected expected = expectedOf(values);

    for (const auto& [name, read] : kReadings) {
        SCOPED_TRACE(name);
        const std::optional<PushDocument> document = read(text, WireJson::kMaxDepth);
        // An ASSERT because the next line dereferences the result.
        ASSERT_TRUE(document.has_value());
        expectAgrees(*document, expected);
    }
    // The scanner may leave a document to the general parser; what it does read, it reads alike.
    if (const std::optional<PushDocument> scanned = PushDocument::scan(text, WireJson::kMaxDepth)) {
        SCOPED_TRACE("scan");
        expectAgrees(*scanned, expected);
    }
}

// Test names take the case's words joined by underscores.
std::string caseName(const ::testing::TestParamInfo<DocumentCase>& info) {
    // Only spaces are replaced: "not json" becomes not_json. GoogleTest accepts letters, digits
    // and underscores in these names, so a case name with a hyphen would need handling here as
    // well.
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
}

// Each document aims at a place where reading text could part from parsing into values. "numbers"
// mixes integers on both sides of int64's limits with -0, 1.0 and 1.5e3, whose print depends on
// how the number is held. "repeated members" gives Data twice: an object keeps one value per key,
// so the records of only one may appear. "other members" hides a Data inside Extra that must not
// be taken for the entry's own. "deepest allowed" nests eight levels, counting the root array and
// the entry; "too deep" in the refused list nests nine.
INSTANTIATE_TEST_SUITE_P(
    Documents, PushDocumentAccepted,
    ::testing::Values(
        DocumentCase{"empty", "[]"},
        DocumentCase{"plain", R"([{"Table":"KbCard","SyncPoint":5,"Done":1,"Data":[[1,"a",2],[3,"b",4]]}])"},
        DocumentCase{"spaces", " [ {\n\"Table\" : \"Plan\" ,\t\"Data\" : [ [ 1 , 2 ] , [ ] ] } ]\r\n"},
        DocumentCase{
            "escapes",
            R"([{"Table":"KbComment","Data":[[7,"q\"b\\s\/n\n\t\r\b\fc\u0001\u001f\u007f\u00e9\u4e2d\ud83d\ude00 é中",0]]}])"},
        DocumentCase{
            "numbers",
            R"([{"Table":"Plan","Data":[[-5,18446744073709551615,9223372036854775807,9223372036854775808,-9223372036854775808,0,-0,1.0,1.5e3,-0.0,2.5E-3,123456789012345678901234567890]]}])"},
        DocumentCase{"literals", R"([{"Table":"KbList","Data":[[1,null,true,false,""]]}])"},
        DocumentCase{"nested values",
                     R"([{"Table":"KbCard","Data":[[1,{"z":1,"a":[2,{"k":"v"}],"z":3},[[]],{},"x"]]}])"},
        DocumentCase{"not arrays in data", R"([{"Table":"KbCard","Data":[1,"two",{"three":[3]},null,[4,5],[6]]}])"},
        DocumentCase{"repeated members", R"([{"Data":[[1,2]],"Table":"KbCard","Data":[[3,4],5],"Table":"Plan"}])"},
        DocumentCase{"data not last array", R"([{"Table":"KbCard","Data":[[1,2]],"Data":"none"}])"},
        DocumentCase{"data then array", R"([{"Table":"KbCard","Data":{"a":[1]},"Data":[[9]]}])"},
        DocumentCase{"other members", R"([{"Table":"KbCard","Extra":{"Data":[[1]]},"List":[[2]],"SyncPoint":1.5}])"},
        DocumentCase{"entries", R"([{"Table":"Deletion","Data":[[6,"12",1.5e12]]},{},{"Table":"KbLabel","Data":[]}])"},
        DocumentCase{"deepest allowed", R"([{"Table":"KbCard","Data":[[1,[[[[2]]]]]]}])"},
        DocumentCase{"member values",
                     R"([{"Table":"Pl\u0061n","SyncPoint":-3,"Done":0,"N":null,"T":true,"F":false,"":"x"}])"},
        DocumentCase{"escaped key", R"([{"T\u0061ble":"Plan","D\u0061ta":[[1]],"\ud83d\ude00":"\n"}])"},
        DocumentCase{
            "raw utf8 edges",
            "[{\"Table\":\"KbCard\",\"Data\":[[1,\"\xc2\x80\xdf\xbf\xe0\xa0\x80\xed\x9f\xbf\xee\x80\x80\xef\xbf\xbf"
            "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf\x7f\"]]}]"},
        DocumentCase{
            "integers at the edges",
            R"([{"Table":"Plan","SyncPoint":9223372036854775807,"Data":[[0,-1,10,-9223372036854775808,9223372036854775807]]}])"},
        DocumentCase{"empty records and data", R"([{"Table":"Plan","Data":[[],[ ],[1]]},{"Data":[]}])"},
        DocumentCase{"data scalar then array", R"([{"Table":"KbCard","Data":7,"Data":[[1]]}])"}),
    caseName);

class PushDocumentRefused : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(PushDocumentRefused, IsRefusedAsTheParseIntoValuesRefusesIt) {
    const std::string& text = GetParam().text;
    // Broken JSON comes back as a discarded value rather than as an exception. 42 and
    // [{"Table":"KbCard"},[1]] are valid JSON but no push documents, so the shape is checked too,
    // with is_array tested before any_of walks the entries.
    const JsonValue values = WireJson::parse(text);
    EXPECT_TRUE(values.is_discarded() || !values.is_array() ||
                std::any_of(values.begin(), values.end(), [](const JsonValue& entry) { return !entry.is_object(); }))
        << "the case itself must be refused by the parse into values";
    for (const auto& [name, read] : kReadings)
        EXPECT_FALSE(read(text, WireJson::kMaxDepth).has_value()) << name;
    // Declining is the scanner's right on any document, but here it is a duty: a result would
    // bypass the general parser's refusal.
    EXPECT_FALSE(PushDocument::scan(text, WireJson::kMaxDepth).has_value()) << "scan";
}

// Broken JSON stands beside valid JSON of the wrong shape, and both must be refused. Several byte
// cases lie just past a limit that "raw utf8 edges" in the accepted list touches: f4 90 80 80
// would be U+110000 where f4 8f bf bf is U+10FFFF, the last code point, and ed a0 80 would be the
// surrogate U+D800 where ed 9f bf is U+D7FF. 1e400 follows the grammar but is larger than a double
// can hold.
INSTANTIATE_TEST_SUITE_P(
    Documents, PushDocumentRefused,
    ::testing::Values(DocumentCase{"not json", "[{"}, DocumentCase{"trailing text", "[] x"},
                      DocumentCase{"two documents", "[][]"}, DocumentCase{"object", R"({"Table":"KbCard"})"},
                      DocumentCase{"number", "42"}, DocumentCase{"string", R"("[]")"},
                      DocumentCase{"entry not an object", R"([{"Table":"KbCard"},[1]])"},
                      DocumentCase{"entry a string", R"(["KbCard"])"},
                      DocumentCase{"too deep", R"([{"Table":"KbCard","Data":[[1,[[[[[2]]]]]]]}])"},
                      DocumentCase{"too deep elsewhere", R"([{"Table":"KbCard","Other":[[[[[[[1]]]]]]]}])"},
                      DocumentCase{"bad utf8", "[{\"Table\":\"KbCard\",\"Data\":[[1,\"\xff\"]]}]"},
                      DocumentCase{"lone surrogate", R"([{"Table":"KbCard","Data":[[1,"\ud800"]]}])"},
                      DocumentCase{"control character", "[{\"Table\":\"KbCard\",\"Data\":[[1,\"a\x01\"]]}]"},
                      DocumentCase{"bad number", R"([{"Table":"KbCard","Data":[[01]]}])"},
                      DocumentCase{"trailing comma", R"([{"Table":"KbCard","Data":[[1,]]}])"},
                      DocumentCase{"number overflow", R"([{"Table":"KbCard","Data":[[1,1e400]]}])"},
                      DocumentCase{"overlong utf8", "[{\"Table\":\"KbCard\",\"Data\":[[1,\"\xc0\xaf\"]]}]"},
                      DocumentCase{"surrogate in utf8", "[{\"Table\":\"KbCard\",\"Data\":[[1,\"\xed\xa0\x80\"]]}]"},
                      DocumentCase{"beyond unicode", "[{\"Table\":\"KbCard\",\"Data\":[[1,\"\xf4\x90\x80\x80\"]]}]"},
                      DocumentCase{"cut utf8", "[{\"Table\":\"KbCard\",\"Data\":[[1,\"\xe4\xb8\"]]}]"},
                      DocumentCase{"lone low surrogate", R"([{"Table":"KbCard","Data":[[1,"\udc00"]]}])"},
                      DocumentCase{"bad escape", R"([{"Table":"KbCard","Data":[[1,"\x"]]}])"},
                      DocumentCase{"short unicode escape", R"([{"Table":"KbCard","Data":[[1,"\u12"]]}])"},
                      DocumentCase{"unclosed string", R"([{"Table":"KbCard","Data":[[1,"abc]]}])"},
                      DocumentCase{"bad literal", R"([{"Table":"KbCard","Data":[[1,nul]]}])"},
                      DocumentCase{"literal run on", R"([{"Table":"KbCard","Data":[[1,truex]]}])"},
                      DocumentCase{"lone minus", R"([{"Table":"KbCard","Data":[[-]]}])"},
                      DocumentCase{"missing colon", R"([{"Table" "KbCard"}])"},
                      DocumentCase{"missing comma", R"([{"Table":"KbCard","Data":[[1 2]]}])"},
                      DocumentCase{"trailing comma in entry", R"([{"Table":"KbCard",}])"},
                      DocumentCase{"unclosed root", R"([{"Table":"KbCard"})"}),
    caseName);

// Whether two readings of a document hold the same entries, records and elements.
::testing::AssertionResult sameDocuments(const PushDocument& quick, const PushDocument& general) {
    // The function returns at the first difference. The AssertionResult carries its description
    // into ASSERT_TRUE, where the caller can add the document's text.
    if (quick.entries().size() != general.entries().size())
        return ::testing::AssertionFailure() << "entries differ in number";
    for (std::size_t e = 0; e < quick.entries().size(); ++e) {
        const PushDocument::Entry& a = quick.entries()[e];
        const PushDocument::Entry& b = general.entries()[e];
        // The numbers of records must match before the loop below uses the quick reading's count
        // to index both.
        if (a.members != b.members || a.notArrays != b.notArrays || a.records.size() != b.records.size())
            return ::testing::AssertionFailure()
                   << "entry " << e << ": " << a.members.dump() << " / " << b.members.dump();
        for (std::size_t r = 0; r < a.records.size(); ++r) {
            // Each record's text is asked of its own document. The element counts are compared
            // here because the inner loop runs to the quick reading's count and indexes the
            // general one with it.
            if (quick.text(a.records[r]) != general.text(b.records[r]) ||
                a.records[r].elementCount != b.records[r].elementCount)
                return ::testing::AssertionFailure()
                       << "record " << r << ": " << quick.text(a.records[r]) << " / " << general.text(b.records[r]);
            for (std::size_t i = 0; i < a.records[r].elementCount; ++i) {
                const PushDocument::Element& x = quick.element(a.records[r], i);
                const PushDocument::Element& y = general.element(b.records[r], i);
                // The value is compared for every kind, so both readings must also leave the same
                // value in elements that are not integers.
                if (x.kind != y.kind || x.value != y.value)
                    return ::testing::AssertionFailure() << "record " << r << " element " << i;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Random documents near a push's common form, some of them broken by a changed byte: the quick reading
// accepts and refuses what the general parser does, and reads the same. The pieces favour the places
// where the two could part: escapes, UTF-8 at its range limits, integers at int64's, fractions, nesting.
TEST(PushDocumentReadings, AgreeOnRandomDocuments) {
    const std::vector<std::string> elements = {"0",
                                               "-1",
                                               "42",
                                               "-0",
                                               "007",
                                               "9223372036854775807",
                                               "9223372036854775808",
                                               "-9223372036854775808",
                                               "-9223372036854775809",
                                               "18446744073709551616",
                                               "1.5",
                                               "1e3",
                                               "-2E-2",
                                               "true",
                                               "false",
                                               "null",
                                               "\"\"",
                                               "\"plain text\"",
                                               "\"\\n\\t\\\"\\\\\\/\"",
                                               "\"\\u00e9\\u0001\\u001F\"",
                                               "\"\\ud83d\\ude00\"",
                                               "\"\\ud83d\"",
                                               "\"\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\"",
                                               "\"\xed\xa0\x80\"",
                                               "\"\xf4\x90\x80\x80\"",
                                               "\"\x7f\"",
                                               "[1,[2]]",
                                               "{\"k\":[1]}",
                                               "[]",
                                               "{}",
                                               " 5 ",
                                               "\t\"x\"\n"};
    const std::vector<std::string> keys = {"Table", "Data", "SyncPoint", "Done", "", "T\\u0061ble", "Other"};
    // The fixed seed makes a failing round repeat on the next run. The C++ standard prescribes
    // mt19937's sequence but not the results of its distributions, and the picks below use a plain
    // remainder, so the documents do not depend on the library's distributions.
    std::mt19937 random(20261218);
    // `list` must not be empty, since the remainder would divide by zero.
    const auto pick = [&random](const auto& list) { return list[random() % list.size()]; };
    // Builds a record of zero to four pieces, so the empty record comes up about once in five.
    const auto record = [&] {
        std::string text = "[";
        const std::size_t count = random() % 5;
        for (std::size_t i = 0; i < count; ++i)
            text += (i ? "," : "") + pick(elements);
        return text + "]";
    };
    int accepted = 0;
    int scannedCount = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text = "[";
        // Zero to two entries: about a third of the documents start out as the bare [].
        const std::size_t entries = random() % 3;
        for (std::size_t e = 0; e < entries; ++e) {
            text += e ? ",{" : "{";
            const std::size_t members = random() % 4;
            for (std::size_t m = 0; m < members; ++m) {
                const std::string key = pick(keys);
                text += (m ? ",\"" : "\"") + key + "\":";
                // Three times in four Data receives an array of records, otherwise any piece at
                // all. As keys are picked independently, an entry can also hold Data twice, once
                // as an array and once as a scalar.
                if (key == "Data" && random() % 4 != 0) {
                    text += "[";
                    const std::size_t records = random() % 4;
                    // About one element in eight is a bare piece instead of a record. Most pieces
                    // are not arrays, so this is what gives notArrays something to count.
                    for (std::size_t r = 0; r < records; ++r)
                        text += (r ? "," : "") + (random() % 8 == 0 ? pick(elements) : record());
                    text += "]";
                } else {
                    text += pick(elements);
                }
            }
            text += "}";
        }
        text += "]";
        // In about one document of four a single byte is overwritten with one that matters to
        // structure, strings, numbers or UTF-8. The length stays the same, and the new byte may
        // equal the old one or fall inside a string, so such a document can still be valid.
        if (random() % 4 == 0 && !text.empty()) {
            const char bytes[] = {',', ']', '[', '}', '"', '\\', ' ', '\x01', '\xff', 'a', '0', '-', '.'};
            text[random() % text.size()] = bytes[random() % sizeof bytes];
        }
        const std::optional<PushDocument> quick = PushDocument::parse(text, WireJson::kMaxDepth);
        const std::optional<PushDocument> general = PushDocument::parseGeneral(text, WireJson::kMaxDepth);
        ASSERT_EQ(quick.has_value(), general.has_value()) << text;
        // The line above has established that both readings accept or both refuse, so `general`
        // holds a value here too.
        if (quick) {
            ++accepted;
            ASSERT_TRUE(sameDocuments(*quick, *general)) << text;
        }
        // An empty result proves nothing, since the scanner may leave a valid document to the
        // general parser. A result, however, must belong to a document the general parser accepts,
        // and must equal its reading.
        if (const std::optional<PushDocument> scanned = PushDocument::scan(text, WireJson::kMaxDepth)) {
            ++scannedCount;
            ASSERT_TRUE(general.has_value()) << "scanned a document the general parser refuses: " << text;
            ASSERT_TRUE(sameDocuments(*scanned, *general)) << text;
        }
    }
    // Every outcome must have been tried often for the comparisons to mean something: refused, read by the
    // scanner, and left by it to the general parser.
    EXPECT_GT(accepted, 400);
    // With 4000 rounds, fewer than 3600 accepted documents means that more than 400 were refused.
    EXPECT_LT(accepted, 3600);
    EXPECT_GT(scannedCount, 200);
    // Leaves more than 200 documents that were accepted although the scanner declined them. The
    // subtraction is meaningful because each scanned document was asserted above to be an accepted
    // one.
    EXPECT_LT(scannedCount, accepted - 200);
}

// A push as the program sends it is read by the scanner, not left to the general parser.
TEST(PushDocumentReadings, TheScannerReadsTheProgramsPushes) {
    // The first text joins adjacent raw literals into one push with an empty Data, 13-digit
    // integers, literals, a negative number, escapes and unescaped UTF-8. The second puts spaces
    // around its tokens and a newline at the end.
    const std::string texts[] = {
        R"([{"Table":"Deletion","SyncPoint":0,"Done":1,"Data":[]},{"Table":"KbCard","SyncPoint":1797600000000,)"
        R"("Done":0,"Data":[[1797600421440,1797600413672,"Notes \"q\" \\ line\nnext","caf\u00e9 \u4e2d",0,null,)"
        R"(true,false,-1,""],[1797600421441,0,"plain é 中",1,null,true,false,2,"x"]]}])",
        " [ { \"Table\" : \"Plan\" , \"Data\" : [ [ 1 , \"a\" ] ] } ] \n"};
    for (const std::string& text : texts) {
        const std::optional<PushDocument> scanned = PushDocument::scan(text, WireJson::kMaxDepth);
        // Here declining counts as a failure, unlike in the tests above. If the scanner left these
        // pushes to the general parser, parse would still return the right result and its own
        // checks would not notice.
        ASSERT_TRUE(scanned.has_value()) << text;
        expectAgrees(*scanned, expectedOf(WireJson::parse(text)));
    }
}

} // namespace
