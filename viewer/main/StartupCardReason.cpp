/*
 * Settles two results into one string id by precedence: damage to the card comes first, then the
 * password check, then the opening.
 */
#include "main/StartupCardReason.h"
#include "main/MainStringIds.h"

#include "dialogs/PasswordRules.h"

#include "base/WZPlayLib.h"

uint32_t DamagedCardMessage(int32_t openResult)
{
    switch (openResult) {
    case kDiskInitBadMBR: return MainString::kDamagedPartitionTable;
    case kDiskInitBadVBR: return MainString::kDamagedBootSector;
    case kDiskInitNoFileTable: return MainString::kDamagedFileTable;
    default: return 0;
    }
}

uint32_t StartupCardReason(int32_t passwordCheck, int32_t openResult)
{
    if (const uint32_t damaged = DamagedCardMessage(openResult))
        return damaged;
    // Both answers end the search, so a wrong password gives 0 even when openResult is
    // kDiskInitNoDrive.
    if (passwordCheck == kCardToolOk || passwordCheck == kCardToolWrongPassword)
        return 0;
    // An empty optional leaves the decision to the opening's result.
    if (const std::optional<uint32_t> message = PasswordResultMessage(passwordCheck))
        return *message;
    switch (openResult) {
    case kDiskInitOk: return 0;
    case kDiskInitNoDrive:
    case kDiskInitNotOpened: return MainString::kCheckDisk;
    case kDiskInitAccessDenied: return MainString::kNoPrivilege;
    default: return MainString::kDiskNotFormatted;
    }
}
