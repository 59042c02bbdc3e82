/*
 * Picks the notice for a card's refusal and shows notices with the drive's letter filled in.
 */
#include "dialogs/toolbox/ToolNotice.h"

#include "dialogs/DialogStringIds.h"
#include "dialogs/PasswordChecks.h"
#include "app/ViewerApp.h"

#include "base/WZPlayLib.h"
#include "platform/ui/MessageBox.h"

std::optional<ToolNotice> CardRefusalNotice(int32_t result)
{
    // Other results, success included, give no notice, so the caller must handle them itself.
    switch (result) {
    case kCardToolNotInitialised: return ToolNotice{dialogstrings::kNotFormattedMessage, platform::MB_ICONERROR};
    case kCardToolReadOnly: return ToolNotice{dialogstrings::kCardReadOnlyMessage, platform::MB_ICONEXCLAMATION};
    default: return std::nullopt;
    }
}

void ShowToolNotice(const ViewerApp& app, const ToolNotice& notice, const std::u16string& driveRoot)
{
    // Only the root's first character is used: "E:\" gives E, an empty root a space.
    app.DoMessageBox(NameDrive(app.LoadLangString(notice.message), driveRoot.empty() ? u' ' : driveRoot[0]),
                     notice.icon);
}
