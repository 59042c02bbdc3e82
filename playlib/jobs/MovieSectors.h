#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class CardJobDrive;

// The sectors of a card recording's movie data as the repair reads them, through the card job's
// drive. A worn card's failing read may take seconds with the reader's retries, so the sectors
// are read in blocks of 1 MiB; where one fails, in pieces of 32 KiB, and where a piece fails,
// one by one; every sector found unreadable is remembered, and no read touches one again. A run of unreadable sectors
// is measured by skipping ahead in growing steps to readable ground and searching back for where the run ends: failing
// reads in proportion to the logarithm of its length. A few blocks are kept, so that looking at a chunk's start and its
// end, far apart, reads neither again.
class MovieSectors {
public:
    // The recording starts at byte `fileStart` of the drive; sectors from `end` (a file offset)
    // on are not read.
    MovieSectors(CardJobDrive& drive, uint64_t fileStart, uint64_t end);
    // The 512 bytes at file offset `at` (a sector boundary before the end); null when the drive
    // cannot read them.
    const uint8_t* Sector(uint64_t at);
    // Copies `count` bytes from file offset `at` on; false when they pass the end or a sector
    // the drive cannot read.
    bool Bytes(uint64_t at, size_t count, uint8_t* out);
    // Whether the drive reads every sector of [from, to) (sector boundaries before the end).
    bool Readable(uint64_t from, uint64_t to);
    // The sectors of [from, to) the drive cannot read; a run of them counts up to where the
    // search for its end found readable ground.
    uint64_t UnreadableIn(uint64_t from, uint64_t to);
    // The first sector from `at` (one the drive cannot read) on that it reads, before `limit`;
    // `limit` when there is none. The sectors between are taken as unreadable.
    uint64_t ReadableFrom(uint64_t at, uint64_t limit);
    uint64_t End() const { return m_end; }

private:
    struct Block {
        std::vector<uint8_t> bytes;
        uint64_t at = 0;
        uint64_t end = 0;
        uint64_t used = 0;  // when it was last looked at
    };

    const uint8_t* Cached(uint64_t at);
    bool KnownUnreadable(uint64_t at) const;
    void MarkUnreadable(uint64_t from, uint64_t to);
    // Reads from `at` on in a block as large as the reads that failed around it allow.
    const uint8_t* Load(uint64_t at);
    uint64_t ReadSpan(uint64_t at) const;
    // Whether the drive reads the sector at `at`, read alone unless it is known.
    bool Probe(uint64_t at);
    uint64_t UnknownUpTo(uint64_t at, uint64_t span) const;
    bool ReadInto(uint64_t at, uint64_t bytes);
    bool ReadAt(uint64_t at, uint8_t* bytes, uint64_t count);

    CardJobDrive& m_drive;
    uint64_t m_fileStart;
    uint64_t m_end;
    Block m_blocks[4];
    uint64_t m_uses = 0;
    // Runs of sectors by their first, to their end: those the drive cannot read, and those a
    // large read or a piece's read failed in.
    std::map<uint64_t, uint64_t> m_unreadable;
    std::map<uint64_t, uint64_t> m_failedReads;
    std::map<uint64_t, uint64_t> m_failedPieces;
};
