#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr size_t kSectorSize = 512;
constexpr size_t kPageSize = 4096;

// Page-aligned memory for raw sector transfers, zero-filled, rounded up to whole sectors.
// Null when the memory cannot be had.
void* AllocPages(size_t bytes);
void FreePages(void* block);

class PageBuffer {
public:
    PageBuffer() = default;
    explicit PageBuffer(size_t bytes);
    ~PageBuffer();
    PageBuffer(PageBuffer&& other) noexcept;
    PageBuffer& operator=(PageBuffer&& other) noexcept;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

}  // namespace platform
