#pragma once

// The card reader's test of a card's two boot sectors, in its order. The reader runs it when it
// opens a card, and the layout check every card writer passes runs the same test, so that a
// writer refuses a card for the reason the reader gives.

#include <cstdint>
#include <functional>

#include "platform/core/CardRegions.h"

namespace platform {

// Reads one sector at a byte address.
using CardSectorReader = std::function<bool(uint64_t address, uint8_t* sector)>;

// The first test a card's boot sectors fail, in the order the reader makes them.
enum class CardBootFault {
    None,
    Sector0Unreadable,      // sector 0, read afresh as the first volume's boot sector
    Sector0Signature,       // sector 0 does not end with 0x55 0xAA
    FirstVolumeUnreadable,  // the first volume's boot sector behind a master boot record
    FirstVolumeKind,        // neither FAT12/16 nor FAT32
    FirstVolumeSignature,
    DataPartitionUnreadable,
    DataPartitionKind,  // neither FAT12/16, FAT32 nor the recorder's own texts
    DataPartitionSignature,
};

// The boot sectors the test reads, 512 bytes each, and their kinds. A kind is set as soon as
// its sector has been read, even when a later test fails; until then it keeps its value.
struct CardBootSectors {
    uint8_t* firstVolume = nullptr;
    uint8_t* dataPartition = nullptr;
    FatKind firstVolumeKind = FatKind::Unknown;
    FatKind dataPartitionKind = FatKind::Unknown;
};

// Tests the boot sectors of the card whose sector 0 is `sector0`: the first volume's where
// LocateFirstVolume puts it, then the data partition's, each for a kind the reader knows and
// for its signature.
CardBootFault TestCardBootSectors(const CardSectorReader& read, const uint8_t* sector0, CardBootSectors* sectors);

}  // namespace platform
