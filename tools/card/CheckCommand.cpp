// ondra-card check CARD PASSWORD: whether the card opens with that password.

#include <cstdio>

#include "base/WZPlayLib.h"
#include "CardStart.h"
#include "Commands.h"
#include "Report.h"
#include "platform/core/Text.h"

int RunCheck(const std::vector<std::string>& arguments)
{
    const CardToolStart start = StartCardTool(arguments[0]);
    if (!start.library)
        return start.status;
    const std::u16string password = platform::ToUtf16(arguments[1]);
    const int result = (*start.library)->WZ_CheckPassword_IF(start.controller, start.root.c_str(), password.c_str());
    if (result != kCardToolOk)
        return ReportCardToolFailure(result, start.drive);
    std::printf("%s: password accepted\n", arguments[0].c_str());
    return 0;
}
