#pragma once

#include <cstdint>

namespace platform {

// Where a card's first volume lies, taken from sector 0 alone. The card reader, the layout
// check and the write guard, the volume device of a drive and the writer of the first volume's
// root files all take the place from here, so that no writer puts a file where no reader looks.
//
// Sector 0 is a master boot record when its 32-bit word at byte 32 (a boot sector's total
// sector count) is 0; the first volume's boot sector is then sector 1. Otherwise sector 0 is
// the first volume's own boot sector. A master boot record's first partition entry names the
// volume the system mounts: it agrees when it is in use and starts at sector 1.
struct FirstVolumePlace {
    bool signature = false;         // sector 0 ends with 0x55 0xAA
    bool masterBootRecord = false;  // sector 0 holds a partition table
    bool tableAgrees = true;        // no partition table, or its first entry starts at the volume
    uint64_t offset = 0;            // byte address of the volume's boot sector
    uint64_t length = 0;            // bytes, as the agreeing first entry gives them; 0: to the end
};
FirstVolumePlace LocateFirstVolume(const uint8_t* sector0);

}  // namespace platform
