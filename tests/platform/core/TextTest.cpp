/*
 * Checks the conversions between UTF-16, UTF-8 and a form with one byte per character. A byte that
 * is not part of valid UTF-8 crosses into UTF-16 as 0xDC00 plus its value, a lone low surrogate.
 * ToUtf8 turns that back into the byte, while ToValidUtf8 writes U+FFFD in its place.
 */
#include <gtest/gtest.h>

#include "platform/core/Text.h"

#include <algorithm>

using namespace platform;

namespace {

// Judges by ToUtf16's escapes: a unit from 0xDC80 to 0xDCFF counts as a byte that did not decode.
bool IsUtf8(const std::string& bytes)
{
    const std::u16string text = ToUtf16(bytes);
    return std::none_of(text.begin(), text.end(), [](char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; });
}

}  // namespace

TEST(Text, Utf16AndUtf8RoundTrip)
{
    const std::u16string cases[] = {
        u"", u"PICT0001.AVI", u"読み取り速度：",
        u"a\U0001F600b",  // a character outside the basic plane needs a surrogate pair
    };
    for (const auto& text : cases)
        EXPECT_EQ(ToUtf16(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(u"\u00e9"), "\xC3\xA9");
    EXPECT_EQ(ToUtf8(u"a\U0001F600b"), "a\xF0\x9F\x98\x80"
                                       "b");
}

TEST(Text, BytesThatAreNotUtf8CrossAsEscapesAndComeBackAsTheyWere)
{
    // Each byte of a bad sequence is escaped by itself. The encoded surrogate ED B2 80 would
    // decode to 0xDC80, which is the escape for the single byte 80, so accepting it would break
    // the way back.
    const struct {
        const char* name;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"a Latin-1 byte",
         "a\xE9"
         "b",
         u"a\xDCE9"
         "b"},
        {"a sequence cut short", "\xE3\x81", u"\xDCE3\xDC81"},
        {"an overlong form of '/'", "\xC0\xAF", u"\xDCC0\xDCAF"},
        {"an encoded surrogate", "\xED\xB2\x80", u"\xDCED\xDCB2\xDC80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
        {"a stray continuation before a character", "\x80\xC3\xA9", u"\xDC80\u00e9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf16(c.bytes), c.text) << c.name;
        EXPECT_EQ(ToUtf8(ToUtf16(c.bytes)), c.bytes) << c.name;
        EXPECT_TRUE(IsUtf8(ToValidUtf8(ToUtf16(c.bytes)))) << c.name;
    }
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    EXPECT_EQ(ToUtf8(ToUtf16(everyByte)), everyByte);
    EXPECT_EQ(ToValidUtf8(u"a\xDCE9"
                          "b"),
              "a\xEF\xBF\xBD"
              "b");

    // 0xD800 lies outside the escape range and stands for no byte, so even ToUtf8 replaces it.
    const char16_t loneSurrogate[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(ToUtf8(loneSurrogate), "x\xEF\xBF\xBDy");
}

TEST(Text, AnsiFormKeepsOneBytePerCharacter)
{
    EXPECT_EQ(ToAnsi(u"abc"), "abc");
    EXPECT_EQ(ToAnsi(u"\u00e9\u8aad"), "\xE9?");
    EXPECT_EQ(FromAnsi("\xE9"), u"\u00e9");
}

TEST(Text, WideLength)
{
    EXPECT_EQ(WideLength(nullptr), 0u);
    EXPECT_EQ(WideLength(u"abc"), 3u);
    // There is no terminator here, so the limit alone stops the count.
    const char16_t unterminated[4] = {u'a', u'b', u'c', u'd'};
    EXPECT_EQ(WideLength(unterminated, 4), 4u);
}
