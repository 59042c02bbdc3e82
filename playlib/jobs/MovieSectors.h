#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CardJobDrive;

// The sectors of a card recording's movie data as the repair reads them: in large blocks through
// the card job's drive, since the repair looks at every sector of the movie. A block the drive
// cannot read whole is read sector by sector, so that a damaged sector costs only itself. Two
// blocks are kept, so that looking at a chunk's start and its end, far apart, reads neither again.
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
    uint64_t End() const { return m_end; }

private:
    struct Block {
        std::vector<uint8_t> bytes;
        std::vector<bool> readable;  // by sector
        uint64_t at = 0;
        uint64_t end = 0;
        uint64_t used = 0;  // when it was last looked at
    };

    Block& BlockFor(uint64_t at);
    void ReadBlock(Block& block, uint64_t at);
    bool ReadAt(uint64_t at, uint8_t* bytes, uint64_t count);

    CardJobDrive& m_drive;
    uint64_t m_fileStart;
    uint64_t m_end;
    Block m_blocks[2];
    uint64_t m_uses = 0;
};
