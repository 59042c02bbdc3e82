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
    // The library accepts any password for a card without one; no password is never a card's
    // own, so a card that takes it has none.
    const bool noPassword =
        (*start.library)->WZ_CheckPassword_IF(start.controller, start.root.c_str(), u"") == kCardToolOk;
    if (noPassword)
        std::printf("%s: the card has no password; it opens without one\n", arguments[0].c_str());
    else
        std::printf("%s: password accepted\n", arguments[0].c_str());
    return 0;
}
