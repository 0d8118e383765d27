#include "platform/json/Json.h"

#include <gtest/gtest.h>

namespace
{

using json::Value;
using json::ValueType;

TEST(JsonParse, ReadsStandardJson)
{
    const Value value =
        json::Parse("\xEF\xBB\xBF { \"a\" : [1, -2.5e1, true, false, null, \"s\\u00e9\\ud83d\\ude00\\/\"],"
                    " \"b\": {} }");
    ASSERT_TRUE(value.IsObject());
    const Value::Array& a = value.Find("a")->AsArray();
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0].AsInteger(), 1);
    EXPECT_EQ(a[1].AsFloat(), -25.0);
    EXPECT_TRUE(a[2].AsBool());
    EXPECT_EQ(a[4].Type(), ValueType::Null);
    EXPECT_EQ(a[5].AsString(), "s\xC3\xA9\xF0\x9F\x98\x80/");
    EXPECT_TRUE(value.Find("b")->AsObject().empty());
}

TEST(JsonParse, AcceptsUnquotedNamesAndTrailingCommas)
{
    const Value value = json::Parse("{ Name : \"Light\", $id_2: 3, list: [1, 2,], }");
    EXPECT_EQ(value.Find("Name")->AsString(), "Light");
    EXPECT_EQ(value.Find("$id_2")->AsInteger(), 3);
    EXPECT_EQ(value.Find("list")->AsArray().size(), 2u);
}

TEST(JsonParse, RepeatedNamesKeepTheLastValueInLargeObjects)
{
    // Past a few dozen members names are looked up through an index; the result must not change.
    for (const int members : {3, 31, 32, 33, 1000})
    {
        std::string text = "{\"dup\": 0";
        for (int m = 0; m < members; ++m)
            text += ", \"m" + std::to_string(m) + "\": " + std::to_string(m);
        text += ", \"dup\": 1, \"m0\": -1}";
        const Value value = json::Parse(text);
        const Value::Object& object = value.AsObject();
        ASSERT_EQ(object.size(), static_cast<size_t>(members) + 1) << members;
        EXPECT_EQ(object.front().name, "dup");
        EXPECT_EQ(object.front().value.AsInteger(), 1) << members;
        EXPECT_EQ(object[1].name, "m0");
        EXPECT_EQ(object[1].value.AsInteger(), -1) << members;
        EXPECT_EQ(object.back().name, "m" + std::to_string(members - 1));
    }
}

TEST(JsonParse, KeepsLargeIntegersExactAndLoneSurrogatesReplaced)
{
    EXPECT_EQ(json::Parse("9223372036854775807").AsInteger(), INT64_MAX);
    EXPECT_EQ(json::Parse("-9223372036854775808").AsInteger(), INT64_MIN);
    EXPECT_EQ(json::Parse("9223372036854775808").Type(), ValueType::Float);
    EXPECT_EQ(json::Parse("\"\\ud800x\"").AsString(), "\xEF\xBF\xBDx");
    EXPECT_EQ(json::Parse("{\"a\":1,\"a\":2}").Find("a")->AsInteger(), 2);
}

class JsonParseRejects : public testing::TestWithParam<const char*>
{
};

TEST_P(JsonParseRejects, WithParserError)
{
    EXPECT_THROW(json::Parse(GetParam()), json::EJSONParserError);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonParseRejects,
                         testing::Values("", "{", "[1 2]", "{a 1}", "{1: 2}", "\"open", "\"\\x\"", "\"\\u12\"", "01x",
                                         "-", "1.", "1e", "tru", "truex", "{} {}", "[,]", "{,}", "1e999", "{a: nul}",
                                         "'single'"));

TEST(JsonParse, CapsTheDepth)
{
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    EXPECT_THROW(json::Parse(deep), json::EJSONParserError);
    EXPECT_NO_THROW(json::Parse(deep, {.maxDepth = 400}));
}

TEST(JsonFormat, QuotesOnlyNamesThatNeedIt)
{
    Value object = Value::MakeObject();
    object.Set("plain", 1);
    object.Set("with space", 2);
    object.Set("9lives", 3);
    object.Set("", 4);
    object.Set("null", 5);
    const std::string text = json::Format(object);
    EXPECT_EQ(text, "{\r\n  plain : 1,\r\n  \"with space\" : 2,\r\n  \"9lives\" : 3,\r\n  \"\" : 4,\r\n"
                    "  \"null\" : 5\r\n}\r\n");
    EXPECT_EQ(json::Parse(text), object);
}

TEST(JsonFormat, RoundTripsValuesAndTypes)
{
    Value object = Value::MakeObject();
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    object.Set("all", all);
    object.Set("whole", 3.0);
    object.Set("tiny", 5e-324);
    object.Set("big", INT64_MIN);
    Value nested = Value::MakeArray();
    nested.AsArray().push_back(Value::MakeObject());
    nested.AsArray().push_back(Value::MakeArray());
    object.Set("nested", nested);
    const Value reread = json::Parse(json::Format(object));
    EXPECT_EQ(reread, object);
    EXPECT_EQ(reread.Find("whole")->Type(), ValueType::Float);
}

} // namespace
