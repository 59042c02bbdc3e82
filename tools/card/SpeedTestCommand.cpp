// ondra-card speedtest CARD: read and write speed near the card's end; the card's content
// stays as it was.

#include <cstdio>

#include "base/WZPlayLib.h"
#include "CardStart.h"
#include "Commands.h"
#include "Report.h"

int RunSpeedTest(const std::vector<std::string>& arguments)
{
    const CardToolStart start = StartCardTool(arguments[0]);
    if (!start.library)
        return start.status;
    ProgressBar bar{"Speed test"};
    const int result = (*start.library)
                           ->WZ_SDCardSpeedTest_IF(start.controller, start.root.c_str(), DrawProgress,
                                                   reinterpret_cast<uintptr_t>(&bar));
    if (result != kCardToolOk) {
        bar.Finish(false);
        return ReportCardToolFailure(result, start.drive);
    }
    // The library shows the speeds in a message box.
    start.library->PrintMessageBoxes();
    return 0;
}
