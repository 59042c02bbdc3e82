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
    if (at < m_blockAt || at + kCardSectorSize > m_blockEnd) {
        const uint64_t bytes = std::min(kBlockBytes, (m_end - at) / kCardSectorSize * kCardSectorSize);
        m_block.resize(static_cast<size_t>(bytes));
        m_blockAt = m_blockEnd = 0;
        if (!m_drive.SeekDevice(static_cast<int64_t>(m_fileStart + at), kSeekFromBegin) ||
            !m_drive.ReadDevice(m_block.data(), static_cast<uint32_t>(bytes)))
            return nullptr;
        m_blockAt = at;
        m_blockEnd = at + bytes;
    }
    return m_block.data() + (at - m_blockAt);
}
