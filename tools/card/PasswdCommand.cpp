// ondra-card passwd CARD OLD NEW: set, change or (with an empty NEW) remove the card password.

#include <cstdio>

#include "AVICtx/CardToolResult.h"
#include "CardArgument.h"
#include "CardLibrary.h"
#include "Commands.h"
#include "Report.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

int RunPasswd(const std::vector<std::string>& arguments)
{
    const auto drive = ResolveCard(arguments[0]);
    if (!drive)
        return ReportNoCard(arguments[0], kCardToolFailed);
    const auto library = CardLibrary::LoadWithController();
    if (!library)
        return 1;
    const ControllerHandle controller = library->Controller();
    const std::u16string oldPassword = platform::ToUtf16(arguments[1]);
    const std::u16string newPassword = platform::ToUtf16(arguments[2]);
    platform::SetLastError(platform::kErrorNone);
    const int result = (*library)->WZ_SetPasswd_IF(controller, DriveText(*drive).c_str(), oldPassword.c_str(),
                                                     newPassword.c_str());
    if (result != kCardToolOk)
        return ReportCardToolFailure(result, *drive);
    std::printf("%s: %s\n", arguments[0].c_str(), newPassword.empty() ? "password removed" : "password set");
    return 0;
}
