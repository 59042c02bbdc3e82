#include "Report.h"

#include <cstdio>

#include "CardArgument.h"
#include "CardDamage.h"
#include "CardMessages.h"
#include "base/WZPlayLib.h"
#include "platform/core/SystemError.h"

namespace {

// "ondra-card: MESSAGE (code N): REASON", the reason in the system's words where there is one.
int PrintFailure(const std::string& message, int code, const std::string& reason)
{
    if (!reason.empty())
        std::fprintf(stderr, "ondra-card: %s (code %d): %s\n", message.c_str(), code, reason.c_str());
    else
        std::fprintf(stderr, "ondra-card: %s (code %d)\n", message.c_str(), code);
    return 1;
}

}  // namespace

int ReportFailure(const char* message, int code)
{
    return PrintFailure(message, code, platform::LastErrorText());
}

int ReportNoCard(const std::string& path, int code)
{
    // The first line names the path and the cause; the line after, the library's message.
    std::fprintf(stderr, "ondra-card: %s\n", NoCardReason(path).c_str());
    return PrintFailure("Please select the disk.", code, std::string());
}

int ReportCardFailure(const std::string& message, int code, const platform::DriveInfo& drive)
{
    ReportFailure(message.c_str(), code);
    std::fprintf(stderr, "ondra-card: %s\n", DriveFacts(drive).c_str());
    return 1;
}

int ReportCardToolFailure(int code, const platform::DriveInfo& drive)
{
    // The reason of the step that failed, taken before the damage probe reads the card again and
    // leaves its own last error.
    const std::string reason = platform::LastErrorText();
    // The tools say only that they failed, or that the card is not formatted, for a damaged card.
    const bool mayBeDamage = code == kCardToolFailed || code == kCardToolNotInitialised;
    const std::string damage = mayBeDamage ? CardDamageMessage(drive) : std::string();
    PrintFailure(damage.empty() ? CardToolMessage(code, drive.letter) : damage, code, reason);
    std::fprintf(stderr, "ondra-card: %s\n", DriveFacts(drive).c_str());
    return 1;
}
