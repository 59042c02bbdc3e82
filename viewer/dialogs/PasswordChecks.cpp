/*
 * Joins the password rules to the user interface: the rules decide, and this code loads and shows
 * the message for a refusal. CheckCardPassword asks the card once and uses that single answer both
 * for the verdict and for choosing the message.
 */
#include "dialogs/PasswordChecks.h"

#include "dialogs/DialogStringIds.h"
#include "app/ViewerApp.h"

#include "platform/ui/MessageBox.h"

using namespace dialogstrings;

bool IsValidPassword(const ViewerApp& app, const std::u16string& text)
{
    if (IsPasswordTextAllowed(text))
        return true;
    app.DoMessageBoxId(kInvalidPasswordMessage, platform::MB_ICONINFORMATION);
    return false;
}

bool CheckCardPassword(const ViewerApp& app, PasswordCheck check, const LibraryExportTable& library, WZCtrl* controller,
                       const std::u16string& driveRoot, const std::u16string& password)
{
    const int32_t result = AskCardPassword(library, controller, driveRoot, password);
    if (PasswordCheckPasses(check, result))
        return true;
    if (check != PasswordCheck::Verify)
        return false;
    // An answer without a message of its own still fails the check, but silently.
    if (const auto message = PasswordResultMessage(result)) {
        std::u16string text = app.LoadLangString(*message);
        // This message names the drive; the others are shown as loaded. An empty root puts a blank
        // where the letter goes.
        if (*message == kCheckDiskMessage)
            text = NameDrive(text, driveRoot.empty() ? u' ' : driveRoot[0]);
        app.DoMessageBox(text, platform::MB_ICONEXCLAMATION);
    }
    return false;
}

std::u16string NameDrive(std::u16string text, char16_t letter)
{
    // Two characters give way to one: "Check %c:" with 'E' becomes "Check E:". A text without the
    // place is returned as it is.
    const size_t at = text.find(u"%c");
    if (at != std::u16string::npos)
        text.replace(at, 2, 1, letter);
    return text;
}
