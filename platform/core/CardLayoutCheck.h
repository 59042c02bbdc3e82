#pragma once

// The whole layout of a recorder card, checked before the card is accepted: sector 0 and its
// partition table, both boot sectors' fields within their legal ranges and consistent with the
// device's size, the FAT and data areas inside the data partition, and the recorder's file
// table with its lock map, mark and settings sectors where the format puts them (on a card
// larger than the format makes, where its own boot sector puts them), and each recording's
// entry and FAT chain keeping to its own run of clusters. The card reader's own tests come
// first, in its order (both boot sectors' signatures and kinds, then the recorder's label), so
// that every writer refuses a card for the reason the reader gives. A card that fails is
// refused and never written; a card that passes hands its areas to the write guard.

#include <cstdint>

#include "platform/core/CardBootSectors.h"

namespace platform {

// What of the card is damaged, or that it is no recorder card, in the order the reader meets it.
enum class CardLayoutFault {
    None,
    PartitionTable,   // sector 0, its signature or a partition entry
    BootSector,       // the first volume's or the data partition's boot sector
    NotRecorderCard,  // sound boot sectors, but no recorder's label on the first volume
    FileTable,        // the recorder's file table, lock map, mark or settings sector
};

// Byte ranges [begin, end) of a checked card, from the start of the physical drive.
struct CardByteRange {
    uint64_t begin = 0;
    uint64_t end = 0;
    bool Holds(uint64_t address, uint64_t bytes) const
    {
        return address >= begin && bytes <= end - begin && address - begin <= end - begin - bytes;
    }
};

struct CardAreas {
    uint64_t deviceBytes = 0;
    // False on a card checked for reading whose partition table names another first volume:
    // the guard then lets no write through.
    bool partitionTableAgrees = true;
    // False on a card checked for reading whose file table is damaged (see CheckCardFileTable):
    // the guard then lets no write through either.
    bool fileTableSound = true;
    CardByteRange firstVolume;  // from its boot sector to the first firmware slot
    CardByteRange fat;          // the data partition's first FAT
    CardByteRange fileTable;    // root directory, 256 entries
    CardByteRange lockMap;
    CardByteRange markSector;
    CardByteRange settingSector;
    CardByteRange firmwareSlotA;
    CardByteRange firmwareSlotB;
    CardByteRange recordingData;  // clusters 3 on, as far as the partition and its FAT reach
    CardByteRange speedTest;      // the test area before the card's end
    CardByteRange firstSector;    // rewritten as read by the speed test
};

// The sectors the check reads (see CardSectorReader): sector 0, the first volume's boot sector
// (sector 0 or 1), the data partition's boot sector and the mark sector.

// What the checked card is opened for. A card the reader can read is listed and played even
// when its partition table names another first volume than the one the reader takes (see
// LocateFirstVolume) or gives that volume fewer sectors than it holds, and when its file table
// is damaged; it is written only when neither is so.
enum class CardUse {
    Read,
    Write,
};

// Checks the card of `deviceBytes` bytes; on success fills `areas`.
CardLayoutFault CheckCardLayout(const CardSectorReader& read, uint64_t deviceBytes, CardAreas* areas,
                                CardUse use = CardUse::Write);

// A short English name of the damaged part (or "recorder's label"), for traces and the
// command-line tools.
const char* CardLayoutFaultName(CardLayoutFault fault);

}  // namespace platform
