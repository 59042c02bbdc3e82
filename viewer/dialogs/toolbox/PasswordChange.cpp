/*
 * Turns the password edits and the card's answer into notices for the user. RefusePasswordTexts
 * runs before the card is asked, ChangeCardPassword passes the texts on, and
 * PasswordChangeOutcomeOf maps the result code to a message and to what happens to the edits.
 */
#include "dialogs/toolbox/PasswordChange.h"

#include "dialogs/DialogStringIds.h"

#include "base/WZPlayLib.h"
#include "platform/ui/MessageBox.h"

using namespace dialogstrings;

std::optional<ToolNotice> RefusePasswordTexts(const PasswordTexts& texts, bool cardPasswordAccepted, bool driveSelected)
{
    const bool newMissing = texts.newPassword.empty() || texts.confirmation.empty();
    // With an old password typed and both new ones empty, this test and the next let the texts
    // through, since two empty texts are equal.
    if (cardPasswordAccepted && texts.oldPassword.empty() && newMissing)
        return ToolNotice{kEnterNewPasswordMessage, platform::MB_ICONINFORMATION};
    if (texts.newPassword != texts.confirmation)
        return ToolNotice{kPasswordsDifferMessage, platform::MB_ICONINFORMATION};
    if (!driveSelected)
        return ToolNotice{kSelectDiskMessage, platform::MB_ICONEXCLAMATION};
    return std::nullopt;
}

// The confirmation is not sent, so it must have been compared with the new password beforehand.
std::optional<PasswordChangeOutcome> ChangeCardPassword(const LibraryExportTable& library, WZCtrl* controller,
                                                        const std::u16string& driveRoot, const PasswordTexts& texts)
{
    return PasswordChangeOutcomeOf(
        library.WZ_SetPasswd_IF(controller, driveRoot.c_str(), texts.oldPassword.c_str(), texts.newPassword.c_str()));
}

std::optional<PasswordChangeOutcome> PasswordChangeOutcomeOf(int32_t result)
{
    // Refusals common to the card tools come first; the switch sees only the codes
    // CardRefusalNotice leaves open.
    if (const auto refusal = CardRefusalNotice(result))
        return PasswordChangeOutcome{*refusal};
    switch (result) {
    case kCardToolOk:
        return PasswordChangeOutcome{
            {kPasswordSetMessage, platform::MB_ICONINFORMATION}, PasswordEditsCleared::All, true};
    case kCardToolFailed:
    case kCardToolDigestNotWritten: return PasswordChangeOutcome{{kCheckDiskMessage, platform::MB_ICONEXCLAMATION}};
    case kCardToolEmptyOldMismatch:
        // The edits keep their texts here, unlike after a wrong old password, which empties all
        // three.
        return PasswordChangeOutcome{{kEnterOldPasswordMessage, platform::MB_ICONINFORMATION}};
    case kCardToolOldMismatch:
        return PasswordChangeOutcome{{kOldPasswordWrongMessage, platform::MB_ICONINFORMATION},
                                     PasswordEditsCleared::All};
    case kCardToolTooSmall: return PasswordChangeOutcome{{kCardTooSmallMessage, platform::MB_ICONEXCLAMATION}};
    case kCardToolAccessRefused: return PasswordChangeOutcome{{kNoPrivilegeMessage, platform::MB_ICONEXCLAMATION}};
    default: return std::nullopt;
    }
}
