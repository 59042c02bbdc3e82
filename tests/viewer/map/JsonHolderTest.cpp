#include "map/JsonHolder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

std::map<std::u16string, std::u16string> Values(const CJsonHolder& json)
{
    std::map<std::u16string, std::u16string> values;
    for (const auto& [key, entry] : json.Entries())
        values[key] = entry.value;
    return values;
}

}  // namespace

TEST(JsonHolder, WritesMembersInKeyOrderWithTheirSeparators)
{
    CJsonHolder json;
    json.Set(u"val_end", u"", u"");
    json.Set(u"map_x", u"1.500000", u",");
    json.Set(u"flag_draw", u"1", u",");
    json.Set(u"map", u"m", u",");
    json.Set(u"map_x", u"2.000000", u",");
    EXPECT_EQ(json.ToJson(), u"{\"flag_draw\":\"1\",\"map\":\"m\",\"map_x\":\"2.000000\",\"val_end\":\"\"}");
    json.Clear();
    EXPECT_EQ(json.ToJson(), u"{}");
}

TEST(JsonHolder, ParsesTheQuirksOfItsStateMachine)
{
    struct Case {
        const char16_t* text;
        std::map<std::u16string, std::u16string> values;
    };
    const Case cases[] = {
        {u"{\"map_x\":\"1.5\"}", {{u"map_x", u"1.5"}}},
        {u" { \"a\" : \"1\" , \"b\":\"2\" } ", {{u"a", u"1"}, {u"b", u"2"}}},
        // The comma inside the quotes is dropped.
        {u"{\"a\":\"x,y\"}", {{u"a", u"xy"}}},
        // The number is skipped and the second key's opening quote opens n's value.
        {u"{\"n\":5,\"a\":\"b\"}", {{u"n", u"a"}}},
        // Nesting is not understood: the inner brace starts the members again without
        // forgetting the outer key, which the inner one extends.
        {u"{\"o\":{\"k\":\"v\"}}", {{u"ok", u"v"}}},
        {u"{\"\":\"empty key\"}", {{u"", u"empty key"}}},
        {u"{\"ja\":\"こんにちは！\"}", {{u"ja", u"こんにちは！"}}},
        // Text that breaks off stores nothing it has not closed.
        {u"{\"a\":\"1\",\"b\":\"2", {{u"a", u"1"}}},
        {u"{\"a\":\"1\"", {}},
        {u"{\"a", {}},
        {u"\"a\":\"1\"}", {}},
        {u"", {}},
        {u"}}}{{{\"\"\"::,,", {}},
    };
    for (const Case& c : cases) {
        CJsonHolder json;
        json.Parse(c.text);
        EXPECT_EQ(Values(json), c.values) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    }
}

TEST(JsonHolder, ParseStopsAtTheEndOfItsInput)
{
    // The view ends inside a value; the characters beyond it close the member but are not read.
    const std::u16string text = u"{\"a\":\"12\"}";
    CJsonHolder json;
    json.Parse(std::u16string_view(text).substr(0, 7));
    EXPECT_TRUE(json.Entries().empty());
    json.Parse(text);
    EXPECT_EQ(Values(json), (std::map<std::u16string, std::u16string>{{u"a", u"12"}}));
}

TEST(JsonHolder, ParsedEntriesKeepTheirSeparatorsAndNewOnesGetNone)
{
    CJsonHolder json;
    json.Set(u"a", u"old", u",");
    json.Parse(u"{\"a\":\"new\",\"b\":\"2\"}");
    EXPECT_EQ(json.ToJson(), u"{\"a\":\"new\",\"b\":\"2\"}");
    EXPECT_EQ(json.Value(u"b"), u"2");
    EXPECT_EQ(json.Value(u"missing"), u"");
}
