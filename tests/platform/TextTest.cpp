/*
 * Pins down the conversions between UTF-16, UTF-8 and a one-byte ANSI form, for good and broken
 * input, and the length count of wide strings.
 */
#include <gtest/gtest.h>

#include "platform/core/Text.h"

using namespace platform;

TEST(Text, Utf16AndUtf8RoundTrip)
{
    const std::u16string cases[] = {
        u"",
        u"PICT0001.AVI",
        u"読み取り速度：",
        u"a\U0001F600b",  // a character outside the basic plane needs a surrogate pair
    };
    for (const auto& text : cases)
        EXPECT_EQ(ToUtf16(ToUtf8(text)), text);
    EXPECT_EQ(ToUtf8(u"\u00e9"), "\xC3\xA9");
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(ToUtf8(u"a\U0001F600b"), "a\xF0\x9F\x98\x80" "b");
}

TEST(Text, BrokenInputBecomesReplacementCharacters)
{
    EXPECT_EQ(ToUtf16("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(ToUtf16("\xE3\x81"), u"\uFFFD\uFFFD");  // a sequence cut short
    const char16_t loneSurrogate[] = {u'x', 0xD800, u'y', 0};
    EXPECT_EQ(ToUtf8(loneSurrogate), "x\xEF\xBF\xBDy");
}

TEST(Text, AnsiFormKeepsOneBytePerCharacter)
{
    EXPECT_EQ(ToAnsi(u"abc"), "abc");
    // U+00E9 fits into the single byte E9; U+8AAD has no such byte and becomes a question mark.
    EXPECT_EQ(ToAnsi(u"\u00e9\u8aad"), "\xE9?");
    EXPECT_EQ(FromAnsi("\xE9"), u"\u00e9");
}

TEST(Text, WideLength)
{
    EXPECT_EQ(WideLength(nullptr), 0u);
    EXPECT_EQ(WideLength(u"abc"), 3u);
    // Without a terminator, only the limit of 4 ends the count.
    const char16_t unterminated[4] = {u'a', u'b', u'c', u'd'};
    EXPECT_EQ(WideLength(unterminated, 4), 4u);
}
