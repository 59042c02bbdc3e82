#pragma once

// The one door through which the system writes to a card. Every write names its purpose and
// goes through only when the card's checked layout gives the whole block range to that purpose;
// a card whose layout was not checked, or failed the check, takes no write but the format's,
// which lays a new layout over the whole device.

#include <cstdint>

#include "platform/core/CardLayoutCheck.h"
#include "platform/core/RawDevice.h"

namespace platform {

enum class CardWritePurpose {
    Settings,  // device settings and time zone: the settings sector
    Password,  // the password digest, kept in the settings sector
    LockMap,
    FirmwareSlot,   // slot A or slot B, the whole write inside one of them
    RecordingData,  // the clusters of the recordings
    SpeedTest,      // the test area before the card's end and sector 0, rewritten as read
    RootFile,       // a file at the first volume's root: its FATs, root directory and clusters
    Format,         // the whole device
};

// Whether `bytes` bytes at `address` lie inside the area `areas` gives `purpose`. Without
// checked areas, or on a card whose partition table names another first volume or whose file
// table is damaged, only the format may write.
bool CardWriteAllowed(const CardAreas* areas, CardWritePurpose purpose, uint64_t address, uint64_t bytes);

// Writes at the device's pointer (a byte address of the physical drive) when the guard allows
// it; a refused write leaves the card untouched and fails with the system's write-fault code.
bool GuardedCardWrite(RawDevice& device, const CardAreas* areas, CardWritePurpose purpose, const void* buffer,
                      uint32_t bytes);

}  // namespace platform
