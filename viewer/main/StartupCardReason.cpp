#include "main/StartupCardReason.h"
#include "main/MainStringIds.h"

#include "dialogs/PasswordRules.h"

namespace {

// The card reader's answers to an opening.
enum OpenResult : int32_t {
    kOpened = 0,
    kNoDrive = -1,
    kNotOpened = -2,
    kBadPartitionTable = -3,
    kBadBootSector = -4,
    kBadFileTable = -6,
    kAccessDenied = -8,
};

}  // namespace

uint32_t StartupCardReason(int32_t passwordCheck, int32_t openResult)
{
    switch (openResult) {
    case kBadPartitionTable: return MainString::kDamagedPartitionTable;
    case kBadBootSector: return MainString::kDamagedBootSector;
    case kBadFileTable: return MainString::kDamagedFileTable;
    default: break;
    }
    if (passwordCheck == kPasswordAccepted || passwordCheck == kPasswordWrong)
        return 0;
    if (const std::optional<uint32_t> message = PasswordResultMessage(passwordCheck))
        return *message;
    switch (openResult) {
    case kOpened: return 0;
    case kNoDrive:
    case kNotOpened: return MainString::kCheckDisk;
    case kAccessDenied: return MainString::kNoPrivilege;
    default: return MainString::kDiskNotFormatted;
    }
}
