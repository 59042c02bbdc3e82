#include "gsensor/GValueText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
    double value;
    double last;
    std::u16string text;
    double magnitude;
};

class GValueTexts : public testing::TestWithParam<TextCase> {};

TEST_P(GValueTexts, SignTwoCutDecimalsAndUnit)
{
    const TextCase& c = GetParam();
    const GValueText shown = FormatGValue(c.value, c.last);
    EXPECT_EQ(shown.text, c.text);
    EXPECT_DOUBLE_EQ(shown.magnitude, c.magnitude);
}

INSTANTIATE_TEST_SUITE_P(Values, GValueTexts,
                         testing::Values(TextCase{1.2345, 0.0, u"+1.23G", 1.2345},
                                         // The third decimal is dropped, not rounded into the second.
                                         TextCase{0.456, 0.0, u"+0.45G", 0.456},
                                         // The full-width minus, and the magnitude without it.
                                         TextCase{-0.75, 0.0, u"\uFF0D0.75G", 0.75},
                                         TextCase{0.0, 0.3, u"  0.00G", 0.0},
                                         // From 2 g on the panel shows the magnitude it showed last, with the new sign.
                                         TextCase{2.3, 1.5, u"+1.50G", 1.5}, TextCase{-2.0, 0.25, u"\uFF0D0.25G", 0.25},
                                         TextCase{1.999, 0.25, u"+1.99G", 1.999}));

}  // namespace
