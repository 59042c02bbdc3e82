#include <gtest/gtest.h>

#include "platform/core/CodePage932.h"

#include <string>

using platform::CodePage932Encoder;

namespace {

TEST(CodePage932, EncodesTextAndMarksWhatTheCodePageLacks)
{
    const CodePage932Encoder encoder;
    ASSERT_TRUE(encoder.Ready());
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"01-001,HD,30fps\r\n", "01-001,HD,30fps\r\n"},
        {u"録画", "\x98\x5E\x89\xE6"},
        {u"ア,ｱ", "\x83\x41,\xB1"},  // full- and half-width katakana
        {u"Schock ß", "Schock ?"},   // Latin beyond ASCII is not in the code page
        {u"aกb", "a?b"},
        {u"a\U0001F600b", "a?b"},                                 // a character beyond the basic plane is one mark
        {std::u16string(u"a") + char16_t(0xD800) + u"b", "a?b"},  // a lone surrogate
        {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(encoder.Encode(c.text), c.bytes) << c.bytes;
}

TEST(CodePage932, LongTextsAreEncodedWhole)
{
    const CodePage932Encoder encoder;
    std::u16string text;
    std::string bytes;
    for (int i = 0; i < 700; ++i) {
        text += i % 7 == 0 ? u"ก" : u"録";
        bytes += i % 7 == 0 ? "?" : "\x98\x5E";
    }
    EXPECT_EQ(encoder.Encode(text), bytes);
}

}  // namespace
