#include "Report.h"

#include <cstdio>

#include "CardArgument.h"
#include "CardDamage.h"
#include "CardMessages.h"
#include "base/WZPlayLib.h"
#include "platform/core/SystemError.h"

int ReportFailure(const char* message, int code)
{
    const uint32_t system = platform::LastError();
    if (system != platform::kErrorNone)
        std::fprintf(stderr, "ondra-card: %s (code %d, system error %u)\n", message, code, system);
    else
        std::fprintf(stderr, "ondra-card: %s (code %d)\n", message, code);
    return 1;
}

int ReportNoCard(const std::string& path, int code)
{
    const std::string reason = NoCardReason(path);
    ReportFailure("Please select the disk.", code);
    std::fprintf(stderr, "ondra-card: %s\n", reason.c_str());
    return 1;
}

int ReportCardFailure(const std::string& message, int code, const platform::DriveInfo& drive)
{
    ReportFailure(message.c_str(), code);
    std::fprintf(stderr, "ondra-card: %s\n", DriveFacts(drive).c_str());
    return 1;
}

int ReportCardToolFailure(int code, const platform::DriveInfo& drive)
{
    // The tools say only that they failed, or that the card is not formatted, for a damaged card.
    const bool mayBeDamage = code == kCardToolFailed || code == kCardToolNotInitialised;
    const std::string damage = mayBeDamage ? CardDamageMessage(drive) : std::string();
    return ReportCardFailure(damage.empty() ? CardToolMessage(code, drive.letter) : damage, code, drive);
}
