// ondra-card passwd CARD OLD NEW: set, change or (with an empty NEW) remove the card password.

#include <cstdio>

#include "base/WZPlayLib.h"
#include "CardStart.h"
#include "Commands.h"
#include "Report.h"
#include "platform/core/Text.h"

// Converts both passwords to UTF-16 and hands them to the library's password call on the drive
// that StartCardTool prepared. The same call serves to set, change and remove.
int RunPasswd(const std::vector<std::string>& arguments)
{
    const CardToolStart start = StartCardTool(arguments[0]);
    if (!start.library)
        return start.status;
    const std::u16string oldPassword = platform::ToUtf16(arguments[1]);
    const std::u16string newPassword = platform::ToUtf16(arguments[2]);
    const int result =
        (*start.library)
            ->WZ_SetPasswd_IF(start.controller, start.root.c_str(), oldPassword.c_str(), newPassword.c_str());
    if (result != kCardToolOk)
        return ReportCardToolFailure(result, start.drive);
    // An empty new password means removal, so only the wording of the success line differs.
    std::printf("%s: %s\n", arguments[0].c_str(), newPassword.empty() ? "password removed" : "password set");
    return 0;
}
