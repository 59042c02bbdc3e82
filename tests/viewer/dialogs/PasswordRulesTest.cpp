/*
 * Runs two tables of cases through the password rules: which texts are allowed as a password, and
 * how a result code is judged by the three kinds of check and turned into an optional message id.
 */
#include "dialogs/PasswordRules.h"

#include <gtest/gtest.h>

namespace {

TEST(PasswordRules, OnlyAsciiLettersDigitsAndThreeMarksAreAllowed)
{
    const std::pair<std::u16string, bool> cases[] = {
        {u"", true},      {u"Abc-09.xy_z", true}, {u"pass word", false}, {u"a#b", false},      {u"x@y", false},
        {u"a+b", false},  {u"a/b", false},        {u"café", false},      {u"ｐａｓｓ", false},  // full-width letters
        {u"パス", false},
    };
    for (const auto& [text, allowed] : cases)
        EXPECT_EQ(IsPasswordTextAllowed(text), allowed);
}

TEST(PasswordRules, ChecksPassAndSpeakAsTheirKindSays)
{
    struct Case {
        int32_t result;
        bool verify, valid, usable;
        std::optional<uint32_t> message;
    };
    // A code can pass one kind and fail the others: -1 passes as Usable alone and still has
    // message 314. Having no message does not mean success, since -5 fails all three kinds without
    // one.
    const Case cases[] = {
        {0, true, true, true, std::nullopt}, {-1, false, false, true, 314},   {-4, false, false, false, 321},
        {-8, false, false, false, 332},      {-13, false, false, false, 357}, {-5, false, false, false, std::nullopt},
        {-7, false, false, true, 301},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PasswordCheckPasses(PasswordCheck::Verify, c.result), c.verify) << c.result;
        EXPECT_EQ(PasswordCheckPasses(PasswordCheck::Valid, c.result), c.valid) << c.result;
        EXPECT_EQ(PasswordCheckPasses(PasswordCheck::Usable, c.result), c.usable) << c.result;
        EXPECT_EQ(PasswordResultMessage(c.result), c.message) << c.result;
    }
}

}  // namespace
