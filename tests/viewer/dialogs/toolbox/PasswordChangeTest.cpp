/*
 * Follows a password change from the typed texts to the card's answer. RefusePasswordTexts judges
 * the texts before a card is involved, PasswordChangeOutcomeOf turns a library result into a
 * notice plus what happens to the edits and the stored password, and ChangeCardPassword does the
 * real change on a simulated card. The first two are checked with tables; the last is checked by
 * running changes in sequence, where each step depends on the password left by the one before.
 */
#include "dialogs/DialogStringIds.h"
#include "dialogs/toolbox/PasswordChange.h"
#include "ToolCard.h"
#include "support/LoadedLibrary.h"

#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

namespace {

using namespace dialogstrings;
using passwordtest::ToolCard;

TEST(PasswordChange, TextsAreRefusedInTheirOrder)
{
    // The texts are the old password, the new one and its confirmation. With `accepted` true, an
    // empty confirmation asks for a new password instead of reporting a difference, so emptiness
    // is judged first. With `accepted` false, an empty new password is let through, even with no
    // old password typed, and the decision is left to the card.
    const struct {
        const char* what;
        PasswordTexts texts;
        bool accepted, driveSelected;
        std::optional<uint32_t> message;
    } cases[] = {
        {"no password on the card, nothing typed", {u"", u"", u""}, true, true, kEnterNewPasswordMessage},
        {"no password on the card, no confirmation", {u"", u"new", u""}, true, true, kEnterNewPasswordMessage},
        {"texts differ", {u"", u"new1", u"new2"}, true, true, kPasswordsDifferMessage},
        {"texts differ in case only", {u"old", u"New", u"new"}, false, true, kPasswordsDifferMessage},
        {"no drive", {u"old", u"new", u"new"}, false, false, kSelectDiskMessage},
        // A card whose password the viewer does not hold: an empty new password removes it.
        {"removal with the old password", {u"old", u"", u""}, false, true, std::nullopt},
        {"removal, card password unknown", {u"", u"", u""}, false, true, std::nullopt},
        {"a new password", {u"", u"new", u"new"}, true, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto refusal = RefusePasswordTexts(c.texts, c.accepted, c.driveSelected);
        // An empty optional means the texts may go on to the card.
        EXPECT_EQ(refusal ? std::optional<uint32_t>(refusal->message) : std::nullopt, c.message);
    }
}

TEST(PasswordChange, EveryAnswerOfTheCardHasItsOutcome)
{
    using platform::MB_ICONEXCLAMATION;
    using platform::MB_ICONINFORMATION;
    // Success alone marks the password as stored. The edits are cleared on success and on a wrong
    // old password (-3); in the other rows the typed texts stay, so the user can try again without
    // retyping. Codes -1 and -12 share one outcome.
    const struct {
        int32_t result;
        uint32_t message, icon;
        PasswordEditsCleared cleared;
        bool stored;
    } cases[] = {
        {0, kPasswordSetMessage, MB_ICONINFORMATION, PasswordEditsCleared::All, true},
        {-1, kCheckDiskMessage, MB_ICONEXCLAMATION, PasswordEditsCleared::None, false},
        {-12, kCheckDiskMessage, MB_ICONEXCLAMATION, PasswordEditsCleared::None, false},
        {-2, kEnterOldPasswordMessage, MB_ICONINFORMATION, PasswordEditsCleared::None, false},
        {-3, kOldPasswordWrongMessage, MB_ICONINFORMATION, PasswordEditsCleared::All, false},
        {-8, kCardTooSmallMessage, MB_ICONEXCLAMATION, PasswordEditsCleared::None, false},
        {-13, kNoPrivilegeMessage, MB_ICONEXCLAMATION, PasswordEditsCleared::None, false},
        {-14, kCardReadOnlyMessage, MB_ICONEXCLAMATION, PasswordEditsCleared::None, false},
        {-7, kNotFormattedMessage, platform::MB_ICONERROR, PasswordEditsCleared::None, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const auto outcome = PasswordChangeOutcomeOf(c.result);
        // The lines below dereference the outcome, so a missing one has to end the test here.
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->notice.message, c.message);
        EXPECT_EQ(outcome->notice.icon, c.icon);
        EXPECT_EQ(outcome->cleared, c.cleared);
        EXPECT_EQ(outcome->passwordStored, c.stored);
    }
    // The code does have a meaning for firmware uploads, where it reports an invalid file, so the
    // two mappings cannot be swapped for each other.
    EXPECT_FALSE(PasswordChangeOutcomeOf(-5)) << "an answer no password change gives";
}

// The card's own answers, through the library, as the ToolBox asks: set, refused, changed.
TEST(PasswordChange, ACardTakesANewPasswordOnlyWithItsOldOne)
{
    ToolCard card;
    ASSERT_TRUE(card.Ok());
    WZCtrl* controller = Library().WZ_GetObject_IF();
    // Passes the new password as its own confirmation, so the texts always agree and the answer
    // comes from the old password. A result of 0 means there was no outcome.
    const auto change = [&](const char16_t* oldPassword, const char16_t* newPassword) {
        const auto outcome =
            ChangeCardPassword(Library(), controller, card.Drive(), {oldPassword, newPassword, newPassword});
        return outcome ? outcome->notice.message : 0;
    };
    // Asks the library directly, independent of the change code, so that a success message is
    // backed by the state of the card.
    const auto opensWith = [&](const char16_t* password) {
        return Library().WZ_CheckPassword_IF(controller, card.Drive(), password) == 0;
    };
    // The card starts without a password, which is why an empty old one is enough here and no
    // longer enough three steps on.
    EXPECT_EQ(change(u"", u"first"), kPasswordSetMessage);
    EXPECT_TRUE(opensWith(u"first"));
    EXPECT_FALSE(opensWith(u""));
    EXPECT_EQ(change(u"", u"second"), kEnterOldPasswordMessage);
    EXPECT_EQ(change(u"wrong", u"second"), kOldPasswordWrongMessage);
    // Both refused attempts must leave the first password in force.
    EXPECT_TRUE(opensWith(u"first"));
    EXPECT_EQ(change(u"first", u"second"), kPasswordSetMessage);
    EXPECT_TRUE(opensWith(u"second"));
    EXPECT_FALSE(opensWith(u"first"));
    // An empty new password removes the protection, after which the card opens with whatever text
    // is given.
    EXPECT_EQ(change(u"second", u""), kPasswordSetMessage);
    EXPECT_TRUE(opensWith(u"anything"));
    // The controller is released while the card still exists, since the card is destroyed only
    // when the function ends.
    Library().WZ_DelObject_IF(controller);
}

TEST(PasswordChange, ACardThatCannotTakeItIsNamed)
{
    WZCtrl* controller = Library().WZ_GetObject_IF();
    // Old password empty, new one confirmed: the texts themselves are in order, so the answer
    // depends on the card alone.
    const auto answer = [&](const char16_t* drive) {
        const auto outcome = ChangeCardPassword(Library(), controller, drive, {u"", u"new", u"new"});
        return outcome ? outcome->notice.message : 0;
    };
    {
        SCOPED_TRACE("a card the library cannot open");
        // An image of this size without a layout draws kCheckDiskMessage here, whereas a firmware
        // upload to it answers kNotFormattedMessage.
        cardtest::SparseCardImage blank(passwordtest::kFourGiB, "blank.img");
        EXPECT_EQ(answer(blank.Drive()), kCheckDiskMessage);
    }
    {
        SCOPED_TRACE("a card that may only be read");
        ToolCard card;
        ASSERT_TRUE(card.Ok());
        // Set after the card is ready, because preparing it needs to write.
        card.Image().RegisterReadOnly(true);
        EXPECT_EQ(answer(card.Drive()), kCardReadOnlyMessage);
    }
    Library().WZ_DelObject_IF(controller);
}

}  // namespace
