// ondra-card check CARD PASSWORD: whether the card opens with that password.

#include <cstdio>

#include "AVICtx/CardToolResult.h"
#include "CardArgument.h"
#include "CardLibrary.h"
#include "Commands.h"
#include "Report.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

int RunCheck(const std::vector<std::string>& arguments)
{
    const auto drive = ResolveCard(arguments[0]);
    if (!drive)
        return ReportNoCard(arguments[0], kCardToolFailed);
    const auto library = CardLibrary::LoadWithController();
    if (!library)
        return 1;
    const ControllerHandle controller = library->Controller();
    const std::u16string password = platform::ToUtf16(arguments[1]);
    platform::SetLastError(platform::kErrorNone);
    const int result = (*library)->WZ_CheckPassword_IF(controller, DriveText(*drive).c_str(), password.c_str());
    if (result != kCardToolOk)
        return ReportCardToolFailure(result, *drive);
    std::printf("%s: password accepted\n", arguments[0].c_str());
    return 0;
}
