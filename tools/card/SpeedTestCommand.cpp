// ondra-card speedtest CARD: read and write speed near the card's end; the card's content
// stays as it was.

#include <cstdio>

#include "AVICtx/CardToolResult.h"
#include "CardArgument.h"
#include "CardLibrary.h"
#include "Commands.h"
#include "Report.h"
#include "platform/core/SystemError.h"

int RunSpeedTest(const std::vector<std::string>& arguments)
{
    const auto drive = ResolveCard(arguments[0]);
    if (!drive)
        return ReportNoCard(arguments[0], kCardToolFailed);
    const auto library = CardLibrary::LoadWithController();
    if (!library)
        return 1;
    const ControllerHandle controller = library->Controller();
    ProgressBar bar{"Speed test"};
    platform::SetLastError(platform::kErrorNone);
    const int result = (*library)->WZ_SDCardSpeedTest_IF(controller, DriveText(*drive).c_str(), DrawProgress,
                                                        reinterpret_cast<uintptr_t>(&bar));
    if (result != kCardToolOk) {
        bar.Finish(false);
        return ReportCardToolFailure(result, *drive);
    }
    // The library shows the speeds in a message box.
    library->PrintMessageBoxes();
    return 0;
}
