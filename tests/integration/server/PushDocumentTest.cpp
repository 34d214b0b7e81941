#include "PushDocument.h"
#include "WireJson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using orbit::server::PushDocument;
using orbit::server::WireJson;
using JsonValue = nlohmann::json;

namespace {

struct DocumentCase {
    const char* name;
    std::string text;
};

// What a parse into JSON values makes of the document: each entry's members (an array `Data` emptied),
// its records as they print, and the number of elements of `Data` that are not arrays.
struct Expected {
    std::vector<JsonValue> members;
    std::vector<std::vector<std::string>> records;
    std::vector<int64_t> notArrays;
};

Expected expectedOf(const JsonValue& document) {
    Expected expected;
    for (const JsonValue& entry : document) {
        JsonValue members = entry;
        std::vector<std::string> records;
        int64_t notArrays = 0;
        if (auto data = members.find("Data"); data != members.end() && data->is_array()) {
            for (const JsonValue& element : *data) {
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

class PushDocumentAccepted : public ::testing::TestWithParam<DocumentCase> {};

// The one-pass reading agrees with the parse into values on every document it accepts: the same members,
// each record's text exactly as its value prints (what the server stores and hands out), and its
// integers as the merge would read them.
TEST_P(PushDocumentAccepted, AgreesWithTheParseIntoValues) {
    const std::string& text = GetParam().text;
    const JsonValue values = WireJson::parse(text);
    ASSERT_TRUE(values.is_array()) << "the case itself must be a valid push document";
    const Expected expected = expectedOf(values);

    const std::optional<PushDocument> document = PushDocument::parse(text, WireJson::kMaxDepth);
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->entries().size(), expected.members.size());
    for (std::size_t e = 0; e < expected.members.size(); ++e) {
        const PushDocument::Entry& entry = document->entries()[e];
        EXPECT_EQ(entry.members, expected.members[e]) << "entry " << e;
        EXPECT_EQ(entry.notArrays, expected.notArrays[e]) << "entry " << e;
        ASSERT_EQ(entry.records.size(), expected.records[e].size()) << "entry " << e;
        for (std::size_t r = 0; r < entry.records.size(); ++r) {
            const PushDocument::Record& record = entry.records[r];
            ASSERT_EQ(document->text(record), expected.records[e][r]) << "entry " << e << " record " << r;
            const JsonValue array = JsonValue::parse(expected.records[e][r]);
            ASSERT_EQ(record.elementCount, array.size());
            for (std::size_t i = 0; i < array.size(); ++i) {
                const PushDocument::Element& element = document->element(record, i);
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

// Test names take the case's words joined by underscores.
std::string caseName(const ::testing::TestParamInfo<DocumentCase>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ')
            c = '_';
    return name;
}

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
        DocumentCase{"deepest allowed", R"([{"Table":"KbCard","Data":[[1,[[[[2]]]]]]}])"}),
    caseName);

class PushDocumentRefused : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(PushDocumentRefused, IsRefusedAsTheParseIntoValuesRefusesIt) {
    const std::string& text = GetParam().text;
    const JsonValue values = WireJson::parse(text);
    EXPECT_TRUE(values.is_discarded() || !values.is_array() ||
                std::any_of(values.begin(), values.end(), [](const JsonValue& entry) { return !entry.is_object(); }))
        << "the case itself must be refused by the parse into values";
    EXPECT_FALSE(PushDocument::parse(text, WireJson::kMaxDepth).has_value());
}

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
                      DocumentCase{"number overflow", R"([{"Table":"KbCard","Data":[[1,1e400]]}])"}),
    caseName);

} // namespace
