/*
 * Maps the numeric results of the card tools and of opening a card to sentences for a person.
 * Damage codes name the damaged part, some others have a fixed text, and the rest fall back to a
 * general line. No state is kept between calls.
 */
#include "CardMessages.h"

#include <cstdio>

#include "base/WZPlayLib.h"
#include "card/QDiskSystem.h"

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

// The reader's codes for a damaged layout, with the part that is damaged.
const char* DamagedPart(int code)
{
    // Null means the code is not about damage, and CardOpenMessage then goes on to its other
    // tests.
    switch (code) {
    case kDiskInitBadMBR: return "partition table";
    case kDiskInitBadVBR: return "boot sector";
    case kDiskInitNoFileTable: return "file table";
    default: return nullptr;
    }
}

}  // namespace

std::string CardToolMessage(int code, char letter)
{
    switch (code) {
    case kCardToolEmptyOldMismatch: return "Please enter the old password!!";
    case kCardToolOldMismatch: return "The old password is not correct !!";
    case kCardToolWrongPassword: return "Wrong password !!";
    case kCardToolBadImage: return "This is not a valid file !!";
    case kCardToolNoMemory: return "Memory alloc failed !!";
    case kCardToolNotInitialised: return kNotFormatted;
    case kCardToolTooSmall: return "The card capacity can't be less than 2G !!";
    case kCardToolAccessRefused: return kNoPrivilege;
    case kCardToolReadOnly: return kReadOnly;
    // A code with no case of its own gets the general advice, so the caller has to rule out
    // success first.
    default: return MakeSureOfDisk(letter);
    }
}

std::string DamagedCardMessage(const char* part)
{
    return std::string("The card could not be read: its ") + part + " is damaged; nothing was written to it.";
}

std::string CardReadOnlyMessage()
{
    return kReadOnly;
}

std::string CardOpenMessage(int code, char letter)
{
    if (const char* part = DamagedPart(code))
        return DamagedCardMessage(part);
    // The damage codes go first because this range starts at one of them and would give it the
    // general advice.
    if (code >= kDiskInitBadMBR)
        return MakeSureOfDisk(letter);
    if (code == kDiskInitAccessDenied)
        return kNoPrivilege;
    return kNotFormatted;
}
