/*
 * Pins how JsonObject and JsonArray store, read and parse values, and the two text forms made from
 * them. Typed reads give none instead of converting, and parsing separates a wrong top-level type
 * from broken syntax. The compact and plain texts are formats of their own rather than valid JSON,
 * since neither escapes strings. Each length function must agree with the size of the text it
 * measures.
 */
#include "core/base/JsonObject.h"

#include <gtest/gtest.h>

using namespace orbit;

TEST(JsonTest, KeepsInsertionOrderAndDeepCopies) {
    JsonValue map = JsonValue::object();
    // "b" goes in before "a", so a container that sorts its keys would fail the text check.
    map["b"] = 1;
    map["a"] = JsonValue::object({{"z", 1}, {"y", JsonValue::array({1, 2})}});
    JsonObject json = JsonObject::fromDict(map);
    EXPECT_EQ(json.toString(), QStringLiteral("{\"b\":1,\"a\":{\"z\":1,\"y\":[1,2]}}"));
    map["b"] = 2; // the copy is independent
    EXPECT_EQ(json.get<qint64>("b"), 1);

    json.setDict(JsonValue::object({{"x", "1"}}));
    // setDict replaces the whole content; it does not merge, so the old keys are gone.
    EXPECT_FALSE(json.contains("b"));
    EXPECT_EQ(json.size(), 1u);
    EXPECT_THROW(JsonObject::fromDict(JsonValue::array()), std::invalid_argument);
}

TEST(JsonTest, GetIsTypedAndMissingEqualsMistyped) {
    auto json = JsonObject::parse(std::string_view(R"({"i":5,"d":1.5,"s":"t","b":true,"n":null,"o":{"k":1},"a":[1]})"));
    ASSERT_TRUE(json);
    EXPECT_EQ(json->get<qint64>("i"), 5);
    EXPECT_EQ(json->get<double>("d"), 1.5);
    EXPECT_EQ(json->get<QString>("s"), QStringLiteral("t"));
    EXPECT_EQ(json->get<bool>("b"), true);
    EXPECT_EQ(json->get<JsonObject>("o")->get<qint64>("k"), 1);
    EXPECT_EQ(json->get<JsonArray>("a")->length(), 1u);
    // Wrong type, null and missing all read as none.
    EXPECT_FALSE(json->get<qint64>("s"));
    // No conversion between number types: the integer 5 is not readable as a double.
    EXPECT_FALSE(json->get<double>("i"));
    EXPECT_FALSE(json->get<QString>("i"));
    // A stored null reads as none even without a wanted type, so get cannot tell it from a missing
    // key.
    EXPECT_FALSE(json->get<JsonValue>("n"));
    EXPECT_FALSE(json->get<JsonValue>("missing"));
    EXPECT_EQ(*json->get("i"), JsonValue(5));
}

TEST(JsonTest, ParseReturnsNoneForOtherTopLevelsAndThrowsOnSyntax) {
    // Valid JSON of another kind gives none; only text that cannot be parsed, such as one cut
    // short, throws.
    EXPECT_FALSE(JsonObject::parse(std::string_view("[1]")));
    EXPECT_FALSE(JsonObject::parse(std::string_view("3")));
    EXPECT_FALSE(JsonArray::parse(std::string_view("{}")));
    EXPECT_TRUE(JsonArray::parse(QStringLiteral("[1, 2]")));
    EXPECT_THROW(JsonObject::parse(std::string_view("{\"a\":")), JsonValue::parse_error);
    EXPECT_THROW(JsonArray::parse(std::string_view("[1,")), JsonValue::parse_error);
}

TEST(JsonTest, GetJSONArrayIsNoneWhenAbsentAndTypeErrorForOtherValues) {
    auto json = *JsonObject::parse(std::string_view(R"({"a":[1,2],"n":null,"s":"x","o":{}})"));
    EXPECT_EQ(json.getJSONArray("a")->length(), 2u);
    EXPECT_FALSE(json.getJSONArray("n"));
    EXPECT_FALSE(json.getJSONArray("missing"));
    // Stricter than get: a value of another type throws here, while null and a missing key still
    // read as none.
    EXPECT_THROW(json.getJSONArray("s"), JsonValue::type_error);
    EXPECT_THROW(json.getJSONArray("o"), JsonValue::type_error);
}

TEST(JsonTest, CompactTextOfDoneAndEmptyDataIsTwentyCharacters) {
    JsonObject json;
    json.put("Done", 1);
    // The array is stored under "Data" without naming a key. The total is 1 + 6 + 1 + 1 for the
    // opening brace and "Done":1, 1 for the comma, then 6 + 1 + 2 + 1 for "Data":[] and the
    // closing brace, which makes 20.
    json.putJSONArray(JsonArray());
    EXPECT_EQ(json.toString(), QStringLiteral("{\"Done\":1,\"Data\":[]}"));
    EXPECT_EQ(json.toString().size(), 20);
    EXPECT_EQ(compactLength(json.getAny()), 20);
}

TEST(JsonTest, CompactTextRules) {
    struct Case {
        JsonValue value;
        const char* text;
    };
    // Whole doubles keep their ".0", which sets them apart from integers. Booleans and null write
    // nothing, but the separators stay, so [true, null, 1] becomes [,,1]. The smallest 64-bit
    // integer is written as a subtraction because its positive counterpart does not fit the type.
    const Case cases[] = {
        {JsonValue("say \"hi\"\\"), "\"say \"hi\"\\\""}, // no escaping at all
        {JsonValue(3.0), "3.0"},
        {JsonValue(-2.0), "-2.0"},
        {JsonValue(0.1), "0.1"},
        {JsonValue(1.5e300), "1.5e+300"},
        {JsonValue(-9223372036854775807LL - 1), "-9223372036854775808"},
        {JsonValue(true), ""},
        {JsonValue(nullptr), ""},
        {JsonValue::array({true, nullptr, 1}), "[,,1]"},
        {JsonValue::object({{"k", false}, {"m", JsonValue::array()}}), "{\"k\":,\"m\":[]}"},
        {JsonValue::object(), "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(compactText(c.value), QString::fromUtf8(c.text));
        EXPECT_EQ(compactLength(c.value), compactText(c.value).size());
    }
}

TEST(JsonTest, LengthsCountUtf16UnitsLikeTheText) {
    // Chosen so that bytes, characters and UTF-16 units differ: the emoji is four bytes in UTF-8,
    // one character and two units, while the euro sign is three bytes and one unit.
    const JsonValue value = JsonValue::array({"Grüße", "日本", "😀", JsonValue::object({{"ключ", "€"}})});
    EXPECT_EQ(compactLength(value), compactText(value).size());
    EXPECT_EQ(plainLength(value), plainText(value).size());
}

TEST(JsonTest, PlainTextOfAWireArray) {
    const JsonValue array = JsonValue::array({12, "a \"b\"", nullptr, 2.0, JsonValue::array({1, 2})});
    // Unlike the compact form, this one puts a space after each comma, leaves strings without
    // quotes and writes null as a word.
    EXPECT_EQ(plainText(array), QStringLiteral("[12, a \"b\", null, 2.0, [1, 2]]"));
    EXPECT_EQ(plainLength(array), plainText(array).size());
}

TEST(JsonTest, RemoveElementAtChecksBounds) {
    JsonArray array = JsonArray::fromArray(JsonValue::array({"a", "b", "c"}));
    EXPECT_FALSE(array.removeElementAt(-1));
    EXPECT_FALSE(array.removeElementAt(3));
    EXPECT_EQ(array.length(), 3u);
    // Removing "b" moves "c" down to index 1, which is why the same index gives "c" next.
    EXPECT_EQ(array.removeElementAt(1), JsonValue("b"));
    EXPECT_EQ(array.toString(), QStringLiteral("[\"a\",\"c\"]"));
    EXPECT_EQ(array.removeElementAt(1), JsonValue("c"));
    EXPECT_EQ(array.removeElementAt(0), JsonValue("a"));
    // The array is empty by now, so even index 0 is out of range and gives none.
    EXPECT_FALSE(array.removeElementAt(0));
    EXPECT_THROW(JsonArray::fromArray(JsonValue::object()), std::invalid_argument);
}
