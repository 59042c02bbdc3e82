/*
 * Hands out zeroed, page-aligned memory and wraps it in an owner that can be moved but not copied.
 * The size a buffer reports is rounded to sectors, while the allocation behind it is rounded
 * further to pages.
 */
#include "platform/core/PageBuffer.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {

void* AllocPages(size_t bytes)
{
    const size_t sectors = (bytes + kSectorSize - 1) / kSectorSize;
    // A request so large that the sum above wraps also ends up as 0 sectors.
    if (sectors == 0 || sectors > (SIZE_MAX - kPageSize) / kSectorSize)
        return nullptr;
    // aligned_alloc wants a multiple of the alignment: 513 bytes make 2 sectors, which take one
    // page of 4096.
    const size_t rounded = (sectors * kSectorSize + kPageSize - 1) / kPageSize * kPageSize;
    void* block = std::aligned_alloc(kPageSize, rounded);
    if (block)
        std::memset(block, 0, rounded);
    return block;
}

void FreePages(void* block)
{
    std::free(block);
}

PageBuffer::PageBuffer(size_t bytes)
    : m_data(static_cast<uint8_t*>(AllocPages(bytes))),
      m_size(m_data ? (bytes + kSectorSize - 1) / kSectorSize * kSectorSize : 0)
{
}

PageBuffer::~PageBuffer()
{
    FreePages(m_data);
}

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept
{
    if (this != &other) {
        FreePages(m_data);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

}  // namespace platform
