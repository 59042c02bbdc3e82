#include "Report.h"

#include <cstdio>

#include "CardArgument.h"
#include "CardDamage.h"
#include "CardMessages.h"
#include "base/WZPlayLib.h"
#include "platform/core/SystemError.h"

namespace {

// "ondra-card: MESSAGE (CODE): REASON", the reason where there is one.
int PrintFailure(const std::string& message, const std::string& code, const std::string& reason)
{
    if (!reason.empty())
        std::fprintf(stderr, "ondra-card: %s (%s): %s\n", message.c_str(), code.c_str(), reason.c_str());
    else
        std::fprintf(stderr, "ondra-card: %s (%s)\n", message.c_str(), code.c_str());
    return 1;
}

std::string CodeText(int code)
{
    return "code " + std::to_string(code);
}

bool NamesDrive(const std::string& message, const platform::DriveInfo& drive)
{
    return message.find(std::string(1, drive.letter) + ":\\") != std::string::npos;
}

// The failure's line, with what the drive stands for after the code where the message names it
// or the system's reason is about it; a card or an image refused for what it holds is named by
// the person's own line.
int PrintCardFailure(const std::string& message, int code, const std::string& reason, const platform::DriveInfo& drive)
{
    const bool facts = NamesDrive(message, drive) || !reason.empty();
    return PrintFailure(message, facts ? CodeText(code) + "; " + DriveFacts(drive) : CodeText(code), reason);
}

}  // namespace

int ReportFailure(const std::string& message, int code)
{
    return PrintFailure(message, CodeText(code), platform::LastErrorText());
}

int ReportFailureBecause(const std::string& message, int code, const std::string& reason)
{
    return PrintFailure(message, CodeText(code), reason);
}

int ReportNoCard(const std::string& path)
{
    std::fprintf(stderr, "ondra-card: %s\n", NoCardReason(path).c_str());
    return 1;
}

int ReportCardFailure(const std::string& message, int code, const platform::DriveInfo& drive)
{
    return PrintCardFailure(message, code, platform::LastErrorText(), drive);
}

int ReportCardToolFailure(int code, const platform::DriveInfo& drive)
{
    // The reason of the step that failed, taken before the reader's probe reads the card again
    // and leaves its own last error.
    const std::string reason = platform::LastErrorText();
    // The tools say only that they failed, or that the card is not formatted, for a card the
    // reader refuses.
    const bool mayBeRefused = code == kCardToolFailed || code == kCardToolNotInitialised;
    const int refused = mayBeRefused ? CardReaderRefusal(drive) : kDiskInitOk;
    if (refused != kDiskInitOk)
        return PrintCardFailure(CardOpenMessage(refused, drive.letter), refused, reason, drive);
    return PrintCardFailure(CardToolMessage(code, drive.letter), code, reason, drive);
}
