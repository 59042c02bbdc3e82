/*
 * Checks the two halves of the JSON bridge apart from any host object: writing answers as JSON
 * text, and reading the text of an argument array into typed values. The reader gives a list of
 * arguments or nothing at all, so a text that is wrong anywhere yields no partial list. Objects
 * and nested arrays are checked for syntax but kept only as a composite marker, except for the one
 * object form that stands for a page callback.
 */
#include "map/JsonArgs.h"
#include "map/JsonText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(JsonTest, AnswersAreEscapedAndNumbersStayJson)
{
    EXPECT_EQ(JsonString(u"a\"b\\c\nd\te\x01"), R"("a\"b\\c\nd\te\u0001")");
    EXPECT_EQ(JsonString(u"座標 \U0001F600"), "\"座標 \U0001F600\"");
    // Half of a surrogate pair has no UTF-8 form, so U+FFFD, the bytes EF BF BD, takes its place
    // and the answer stays valid UTF-8.
    EXPECT_EQ(JsonString(std::u16string(1, char16_t(0xD800))), "\"\xEF\xBF\xBD\"") << "a lone surrogate";
    // Seventeen significant digits are enough to read back the same double, which is why -33.9
    // shows its binary rounding.
    EXPECT_EQ(JsonNumber(-33.9), "-33.899999999999999");
    EXPECT_EQ(JsonNumber(1800), "1800");
    // JSON has no notation for NaN or infinity, so both become null.
    EXPECT_EQ(JsonNumber(std::nan("")), "null");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(JsonArray(std::nullopt), "null");
    EXPECT_EQ(JsonArray(std::vector<PageValue>{}), "[]");
    EXPECT_EQ(JsonArray(std::vector<PageValue>{0.5, 4294967295u, u"x"}), R"([0.5,4294967295,"x"])");
    EXPECT_EQ(JsonError("bad \"x\""), R"({"error":"bad \"x\""})");
}

TEST(JsonTest, ArgumentsAreReadAsTheirTypes)
{
    const std::optional<std::vector<JsonArg>> args = ParseJsonArgs(
        R"( [ "a\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00" , -1.5e2, 0, true, false, null, [1, [2]], {"k": {"j": []}} ] )");
    ASSERT_TRUE(args);
    ASSERT_EQ(args->size(), 8u);
    EXPECT_EQ(std::get<std::u16string>((*args)[0]), std::u16string(u"a\"\\/\b\f\n\r\t\u00e9\U0001F600"));
    EXPECT_EQ(std::get<double>((*args)[1]), -150.0);
    EXPECT_EQ(std::get<double>((*args)[2]), 0.0);
    EXPECT_TRUE(std::get<bool>((*args)[3]));
    EXPECT_FALSE(std::get<bool>((*args)[4]));
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>((*args)[5]));
    EXPECT_TRUE(std::holds_alternative<JsonComposite>((*args)[6]));
    EXPECT_TRUE(std::holds_alternative<JsonComposite>((*args)[7]));
    // Only the first is a callback. An extra member, a surrounding array or an id out of range
    // makes the others plain composites.
    const std::optional<std::vector<JsonArg>> callbacks = ParseJsonArgs(
        R"([{"ondraCallback":3}, {"ondraCallback":3,"a":1}, [{"ondraCallback":4}], {"ondraCallback":1e300}])");
    ASSERT_TRUE(callbacks);
    EXPECT_EQ(std::get<JsonCallback>((*callbacks)[0]).id, 3);
    for (size_t i = 1; i < callbacks->size(); ++i)
        EXPECT_TRUE(std::holds_alternative<JsonComposite>((*callbacks)[i])) << i;
    ASSERT_TRUE(ParseJsonArgs("[]"));
    EXPECT_TRUE(ParseJsonArgs("[]")->empty());
}

TEST(JsonTest, TextsThatAreNotOneArrayAreRefused)
{
    const std::string deep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
    // The length 4 keeps the zero byte after [1] in the string; without it the text would end
    // early and be a valid array.
    const std::string bad[] = {
        "",      "   ",    "{}",    "1",         "[",           "]",          "[1,]",         "[,1]",
        "[1 2]", "[1][2]", "[\"a]", "[\"\\x\"]", "[\"\\u12\"]", "[\"a\nb\"]", "[-]",          "[1.]",
        "[.5]",  "[1e]",   "[tru]", "[nul]",     "[{\"a\"}]",   "[{1:2}]",    "[{\"a\":1,}]", std::string("[1]\0", 4),
        deep};
    for (const std::string& text : bad)
        EXPECT_FALSE(ParseJsonArgs(text)) << text.substr(0, 30);
    // One level below the limit is accepted, while the text above goes one level past it.
    const std::string nested = std::string(kMaxJsonDepth - 1, '[') + std::string(kMaxJsonDepth - 1, ']');
    EXPECT_TRUE(ParseJsonArgs(nested));
}
