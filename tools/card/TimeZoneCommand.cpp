// ondra-card timezone CARD HOURS: the recorder's time zone, whole hours east of UTC.

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/WZPlayLib.h"
#include "CardStart.h"
#include "Commands.h"
#include "Report.h"

// Checks HOURS before the card tool is started, so a bad number returns kLineNotTaken with the
// card untouched, and then passes the value to the library's time zone call.
int RunTimeZone(const std::vector<std::string>& arguments)
{
    const std::string& text = arguments[1];
    char* end = nullptr;
    // strtol reports overflow only through errno and never resets it.
    errno = 0;
    const long hours = std::strtol(text.c_str(), &end, 10);
    // Time zones run from UTC-12 to UTC+14.
    if (text.empty() || *end != '\0' || errno != 0 || hours < -12 || hours > 14) {
        std::fprintf(stderr, "ondra-card: HOURS must be a whole number from -12 to 14, not \"%s\"\n", text.c_str());
        return kLineNotTaken;
    }
    const CardToolStart start = StartCardTool(arguments[0]);
    if (!start.library)
        return start.status;
    const int result =
        (*start.library)->WZ_TimeZoneSetting_IF(start.controller, start.root.c_str(), static_cast<int8_t>(hours));
    // Only a negative result is a failure here; zero and above count as success.
    if (result < 0)
        return ReportCardToolFailure(result, start.drive);
    std::printf("%s: time zone UTC%+d\n", arguments[0].c_str(), static_cast<int>(hours));
    return 0;
}
