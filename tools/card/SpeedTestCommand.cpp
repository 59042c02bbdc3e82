// ondra-card speedtest CARD: read and write speed near the card's end; the card's content
// stays as it was.

#include <cstdio>

#include "AVICtx/CDiskSystem.h"
#include "CardArgument.h"
#include "CardMessages.h"
#include "Commands.h"
#include "Report.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

namespace {

void PrintSpeeds(const std::u16string& text)
{
    std::printf("%s\n", platform::ToUtf8(text).c_str());
}

}  // namespace

int RunSpeedTest(const std::vector<std::string>& arguments)
{
    const auto drive = ResolveCard(arguments[0]);
    if (!drive) {
        platform::SetLastError(platform::kErrorFileNotFound);
        return ReportFailure("Please select the disk.", kCardToolFailed);
    }
    CDiskSystem::SetSpeedReport(&PrintSpeeds);
    CDiskSystem disk;
    ProgressBar bar{"Speed test"};
    platform::SetLastError(platform::kErrorNone);
    const int result = disk.SDCardSpeedTest(DriveText(*drive).c_str(), DrawProgress, reinterpret_cast<uintptr_t>(&bar));
    if (result != kCardToolOk) {
        if (bar.last >= 0 && bar.last < 100)
            std::fputc('\n', stderr);
        return ReportFailure(CardToolMessage(result, drive->letter).c_str(), result);
    }
    return 0;
}
