#include "core/base/JSON.h"

#include <gtest/gtest.h>

using namespace orbit;

TEST(JsonTest, KeepsInsertionOrderAndDeepCopies) {
    Json map = Json::object();
    map["b"] = 1;
    map["a"] = Json::object({{"z", 1}, {"y", Json::array({1, 2})}});
    JSON json = JSON::fromDict(map);
    EXPECT_EQ(json.toString(), QStringLiteral("{\"b\":1,\"a\":{\"z\":1,\"y\":[1,2]}}"));
    map["b"] = 2; // the copy is independent
    EXPECT_EQ(json.get<qint64>("b"), 1);

    json.setDict(Json::object({{"x", "1"}}));
    EXPECT_FALSE(json.contains("b"));
    EXPECT_EQ(json.size(), 1u);
    EXPECT_THROW(JSON::fromDict(Json::array()), std::invalid_argument);
}

TEST(JsonTest, GetIsTypedAndMissingEqualsMistyped) {
    auto json = JSON::parse(std::string_view(R"({"i":5,"d":1.5,"s":"t","b":true,"n":null,"o":{"k":1},"a":[1]})"));
    ASSERT_TRUE(json);
    EXPECT_EQ(json->get<qint64>("i"), 5);
    EXPECT_EQ(json->get<double>("d"), 1.5);
    EXPECT_EQ(json->get<QString>("s"), QStringLiteral("t"));
    EXPECT_EQ(json->get<bool>("b"), true);
    EXPECT_EQ(json->get<JSON>("o")->get<qint64>("k"), 1);
    EXPECT_EQ(json->get<JSONArray>("a")->length(), 1u);
    // Wrong type, null and missing all read as none.
    EXPECT_FALSE(json->get<qint64>("s"));
    EXPECT_FALSE(json->get<double>("i"));
    EXPECT_FALSE(json->get<QString>("i"));
    EXPECT_FALSE(json->get<Json>("n"));
    EXPECT_FALSE(json->get<Json>("missing"));
    EXPECT_EQ(*json->get("i"), Json(5));
}

TEST(JsonTest, ParseReturnsNoneForOtherTopLevelsAndThrowsOnSyntax) {
    EXPECT_FALSE(JSON::parse(std::string_view("[1]")));
    EXPECT_FALSE(JSON::parse(std::string_view("3")));
    EXPECT_FALSE(JSONArray::parse(std::string_view("{}")));
    EXPECT_TRUE(JSONArray::parse(QStringLiteral("[1, 2]")));
    EXPECT_THROW(JSON::parse(std::string_view("{\"a\":")), Json::parse_error);
    EXPECT_THROW(JSONArray::parse(std::string_view("[1,")), Json::parse_error);
}

TEST(JsonTest, GetJSONArrayIsNoneWhenAbsentAndTypeErrorForOtherValues) {
    auto json = *JSON::parse(std::string_view(R"({"a":[1,2],"n":null,"s":"x","o":{}})"));
    EXPECT_EQ(json.getJSONArray("a")->length(), 2u);
    EXPECT_FALSE(json.getJSONArray("n"));
    EXPECT_FALSE(json.getJSONArray("missing"));
    EXPECT_THROW(json.getJSONArray("s"), Json::type_error);
    EXPECT_THROW(json.getJSONArray("o"), Json::type_error);
}

TEST(JsonTest, CompactTextOfDoneAndEmptyDataIsTwentyCharacters) {
    JSON json;
    json.put("Done", 1);
    json.putJSONArray(JSONArray());
    EXPECT_EQ(json.toString(), QStringLiteral("{\"Done\":1,\"Data\":[]}"));
    EXPECT_EQ(json.toString().size(), 20);
    EXPECT_EQ(compactLength(json.getAny()), 20);
}

TEST(JsonTest, CompactTextRules) {
    struct Case {
        Json value;
        const char* text;
    };
    const Case cases[] = {
        {Json("say \"hi\"\\"), "\"say \"hi\"\\\""}, // no escaping at all
        {Json(3.0), "3.0"},
        {Json(-2.0), "-2.0"},
        {Json(0.1), "0.1"},
        {Json(1.5e300), "1.5e+300"},
        {Json(-9223372036854775807LL - 1), "-9223372036854775808"},
        {Json(true), ""},
        {Json(nullptr), ""},
        {Json::array({true, nullptr, 1}), "[,,1]"},
        {Json::object({{"k", false}, {"m", Json::array()}}), "{\"k\":,\"m\":[]}"},
        {Json::object(), "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        EXPECT_EQ(compactText(c.value), QString::fromUtf8(c.text));
        EXPECT_EQ(compactLength(c.value), compactText(c.value).size());
    }
}

TEST(JsonTest, LengthsCountUtf16UnitsLikeTheText) {
    const Json value = Json::array({"Grüße", "日本", "😀", Json::object({{"ключ", "€"}})});
    EXPECT_EQ(compactLength(value), compactText(value).size());
    EXPECT_EQ(plainLength(value), plainText(value).size());
}

TEST(JsonTest, PlainTextOfAWireArray) {
    const Json array = Json::array({12, "a \"b\"", nullptr, 2.0, Json::array({1, 2})});
    EXPECT_EQ(plainText(array), QStringLiteral("[12, a \"b\", null, 2.0, [1, 2]]"));
    EXPECT_EQ(plainLength(array), plainText(array).size());
}

TEST(JsonTest, RemoveElementAtChecksBounds) {
    JSONArray array = JSONArray::fromArray(Json::array({"a", "b", "c"}));
    EXPECT_FALSE(array.removeElementAt(-1));
    EXPECT_FALSE(array.removeElementAt(3));
    EXPECT_EQ(array.length(), 3u);
    EXPECT_EQ(array.removeElementAt(1), Json("b"));
    EXPECT_EQ(array.toString(), QStringLiteral("[\"a\",\"c\"]"));
    EXPECT_EQ(array.removeElementAt(1), Json("c"));
    EXPECT_EQ(array.removeElementAt(0), Json("a"));
    EXPECT_FALSE(array.removeElementAt(0));
    EXPECT_THROW(JSONArray::fromArray(Json::object()), std::invalid_argument);
}
