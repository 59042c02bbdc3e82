#include "jobs/MovieSectors.h"

#include <algorithm>

#include "card/CardLayout.h"
#include "jobs/CardJobDrive.h"

namespace {

constexpr uint64_t kBlockBytes = 1u << 20;

}  // namespace

MovieSectors::MovieSectors(CardJobDrive& drive, uint64_t fileStart, uint64_t end)
    : m_drive(drive), m_fileStart(fileStart), m_end(end)
{
}

const uint8_t* MovieSectors::Sector(uint64_t at)
{
    if (at % kCardSectorSize != 0 || at + kCardSectorSize > m_end)
        return nullptr;
    Block& block = BlockFor(at);
    const uint64_t offset = at - block.at;
    return block.readable[static_cast<size_t>(offset / kCardSectorSize)] ? block.bytes.data() + offset : nullptr;
}

MovieSectors::Block& MovieSectors::BlockFor(uint64_t at)
{
    const auto holds = [at](const Block& block) { return at >= block.at && at + kCardSectorSize <= block.end; };
    Block* block = std::find_if(std::begin(m_blocks), std::end(m_blocks), holds);
    if (block == std::end(m_blocks)) {
        block = std::min_element(std::begin(m_blocks), std::end(m_blocks),
                                 [](const Block& a, const Block& b) { return a.used < b.used; });
        ReadBlock(*block, at);
    }
    block->used = ++m_uses;
    return *block;
}

bool MovieSectors::Bytes(uint64_t at, size_t count, uint8_t* out)
{
    while (count > 0) {
        const uint64_t sectorAt = at / kCardSectorSize * kCardSectorSize;
        const uint8_t* sector = Sector(sectorAt);
        if (!sector)
            return false;
        const size_t inside = static_cast<size_t>(at - sectorAt);
        const size_t taken = std::min(count, static_cast<size_t>(kCardSectorSize) - inside);
        std::copy(sector + inside, sector + inside + taken, out);
        out += taken;
        at += taken;
        count -= taken;
    }
    return true;
}

bool MovieSectors::Readable(uint64_t from, uint64_t to)
{
    for (uint64_t at = from; at < to; at += kCardSectorSize) {
        if (!Sector(at))
            return false;
    }
    return true;
}

void MovieSectors::ReadBlock(Block& block, uint64_t at)
{
    const uint64_t bytes = std::min(kBlockBytes, (m_end - at) / kCardSectorSize * kCardSectorSize);
    block.bytes.resize(static_cast<size_t>(bytes));
    block.at = at;
    block.end = at + bytes;
    const bool whole = ReadAt(at, block.bytes.data(), bytes);
    block.readable.assign(static_cast<size_t>(bytes / kCardSectorSize), whole);
    for (size_t sector = 0; !whole && sector < block.readable.size(); ++sector) {
        const uint64_t offset = static_cast<uint64_t>(sector) * kCardSectorSize;
        block.readable[sector] = ReadAt(at + offset, block.bytes.data() + offset, kCardSectorSize);
    }
}

bool MovieSectors::ReadAt(uint64_t at, uint8_t* bytes, uint64_t count)
{
    return m_drive.SeekDevice(static_cast<int64_t>(m_fileStart + at), kSeekFromBegin) &&
           m_drive.ReadDevice(bytes, static_cast<uint32_t>(count));
}
