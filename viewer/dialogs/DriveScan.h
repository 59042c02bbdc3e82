#pragma once

#include "dialogs/SourceRecords.h"

#include <vector>

// The drives a card can be read from: removable and RAM-disk drives (card images count as
// removable) in the system's order, never drive A.
std::vector<STRUCT_SOURCE> ScanRemovableDrives();

// How opening a drive's volume went.
enum class VolumeOpen { Opened, Refused, Failed };
// The outcome of an open that failed with `error` (an errno value): no permission is a refusal.
VolumeOpen VolumeOpenFromError(int error);

struct DeviceNumber {
    VolumeOpen state = VolumeOpen::Failed;
    int device = -1;  // the physical drive number
    int partition = -1;
};
// Opens the volume of the drive with that letter to learn its physical drive number; the volume
// is closed again at once.
DeviceNumber GetDeviceNumber(char16_t letter);
