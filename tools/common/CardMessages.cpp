#include "CardMessages.h"

#include <cstdio>

#include "AVICtx/CardToolResult.h"
#include "AVICtx/QDiskSystem.h"

namespace {

std::string MakeSureOfDisk(char letter)
{
    char text[64];
    std::snprintf(text, sizeof(text), "Please make sure your disk is %c:\\ .", letter);
    return text;
}

const char kNoPrivilege[] = "No Privilege, Request Administrator Privilege!!!";
const char kNotFormatted[] = "Disk not formatted !!";
const char kReadOnly[] =
    "The card is read-only: its recordings can be listed and played, but nothing can be written to it.";

}  // namespace

std::string CardToolMessage(int code, char letter)
{
    switch (code) {
    case kCardToolEmptyOldMismatch:
        return "Please enter the old password!!";
    case kCardToolOldMismatch:
        return "The old password is not correct !!";
    case kCardToolWrongPassword:
        return "Wrong password !!";
    case kCardToolBadImage:
        return "This is not a valid file !!";
    case kCardToolNoMemory:
        return "Memory alloc failed !!";
    case kCardToolNotInitialised:
        return kNotFormatted;
    case kCardToolTooSmall:
        return "The card capacity can't be less than 2G !!";
    case kCardToolAccessRefused:
        return kNoPrivilege;
    case kCardToolReadOnly:
        return kReadOnly;
    default:
        return MakeSureOfDisk(letter);
    }
}

std::string CardReadOnlyMessage()
{
    return kReadOnly;
}

std::string CardOpenMessage(int code, char letter)
{
    if (code >= kDiskInitBadMBR)
        return MakeSureOfDisk(letter);
    if (code == kDiskInitAccessDenied)
        return kNoPrivilege;
    return kNotFormatted;
}
