/*
 * Decides about card passwords without showing anything: which characters are allowed, whether a
 * card's answer passes a kind of check, and which string id explains a refusal. The answer from
 * AskCardPassword goes to PasswordCheckPasses first and to PasswordResultMessage when it fails.
 */
#include "dialogs/PasswordRules.h"

#include "dialogs/DialogStringIds.h"

#include "base/WZPlayLib.h"

#include <algorithm>

namespace {

// Compares plain ranges, so the locale has no influence and look-alikes such as the full-width
// digit U+FF11 are refused.
bool IsAsciiLetterOrDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace

bool IsPasswordCharacterAllowed(char16_t c)
{
    return IsAsciiLetterOrDigit(c) || c == u'-' || c == u'.' || c == u'_';
}

bool IsPasswordTextAllowed(const std::u16string& text)
{
    return std::all_of(text.begin(), text.end(), IsPasswordCharacterAllowed);
}

bool PasswordCheckPasses(PasswordCheck check, int32_t result)
{
    if (result == kCardToolOk)
        return true;
    // kCardToolFailed thus passes Usable but not Verify or Valid, while kCardToolWrongPassword
    // fails all three.
    return check == PasswordCheck::Usable && (result == kCardToolFailed || result == kCardToolNotInitialised);
}

std::optional<uint32_t> PasswordResultMessage(int32_t result)
{
    switch (result) {
    case kCardToolAccessRefused: return dialogstrings::kNoPrivilegeMessage;
    case kCardToolTooSmall: return dialogstrings::kCardTooSmallMessage;
    case kCardToolWrongPassword: return dialogstrings::kWrongPasswordMessage;
    case kCardToolFailed: return dialogstrings::kCheckDiskMessage;
    case kCardToolNotInitialised: return dialogstrings::kNotFormattedMessage;
    // Success lands here too, as does any answer not listed, so none does not by itself mean that
    // the card opened.
    default: return std::nullopt;
    }
}

int32_t AskCardPassword(const LibraryExportTable& library, WZCtrl* controller, const std::u16string& driveRoot,
                        const std::u16string& password)
{
    return library.WZ_CheckPassword_IF(controller, driveRoot.c_str(), password.c_str());
}
