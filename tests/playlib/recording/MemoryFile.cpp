/*
 * Keeps a file's bytes in a map of 4096-byte pages, made when a write first touches them. Size and
 * position are kept apart from the pages, so a range without a page costs no memory and reads back
 * as zeros. Read, Write and Seek need Open first, while Bytes and SetContents work on a closed
 * file too.
 */
#include "MemoryFile.h"

#include <algorithm>
#include <cstring>

namespace rectest {

std::vector<uint8_t> MemoryFile::Bytes(int64_t offset, int64_t count) const
{
    // The count is cut at the end of the file, and an offset past it gives an empty result. With
    // size 5000, offset 4000 and count 2000, 1000 bytes come back: 96 from page 0 and 904 from
    // page 1.
    std::vector<uint8_t> out(static_cast<size_t>(std::max<int64_t>(0, std::min(count, m_size - offset))));
    for (size_t i = 0; i < out.size();) {
        const int64_t at = offset + static_cast<int64_t>(i);
        const int64_t inPage = at % kPage;
        const size_t run = static_cast<size_t>(std::min<int64_t>(kPage - inPage, static_cast<int64_t>(out.size() - i)));
        const auto page = m_pages.find(at / kPage);
        if (page != m_pages.end())
            std::memcpy(out.data() + i, page->second.data() + inPage, run);
        i += run;
    }
    return out;
}

void MemoryFile::SetContents(const std::vector<uint8_t>& bytes)
{
    m_pages.clear();
    m_size = 0;
    // Write needs an open file and starts at the position, so both are set for the call and put
    // back after it. The capacity limit applies here too.
    const bool wasOpen = m_open;
    const int64_t position = m_position;
    m_open = true;
    m_position = 0;
    Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    m_open = wasOpen;
    m_position = position;
}

void* MemoryFile::Open(const char16_t* path, const char16_t* mode)
{
    if (!path || !mode)
        return nullptr;
    // "w..." starts an empty file; reading keeps what the test put there.
    if (mode[0] == u'w') {
        m_pages.clear();
        m_size = 0;
    }
    m_open = true;
    m_position = 0;
    return this;
}

int32_t MemoryFile::Read(void* buffer, int32_t count)
{
    // A read is all or nothing: 4 bytes at position 8 of a 10-byte file give 0 and leave the
    // position alone.
    if (!m_open || count <= 0 || m_position + count > m_size)
        return 0;
    const std::vector<uint8_t> bytes = Bytes(m_position, count);
    std::memcpy(buffer, bytes.data(), bytes.size());
    m_position += count;
    return count;
}

int32_t MemoryFile::Write(const void* buffer, int32_t count)
{
    if (!m_open || count == 0)
        return 0;
    // The check comes before any change, so a refused write leaves pages, size and position as
    // they were.
    if (count < 0 || m_position + count > capacity)
        return -1;
    if (count < dropWritesFrom) {
        const uint8_t* from = static_cast<const uint8_t*>(buffer);
        for (int64_t i = 0; i < count;) {
            const int64_t at = m_position + i;
            const int64_t inPage = at % kPage;
            const int64_t run = std::min<int64_t>(kPage - inPage, count - i);
            std::vector<uint8_t>& page = m_pages[at / kPage];
            // Fills a new page with zeros and does nothing to one already there.
            page.resize(kPage);
            std::memcpy(page.data() + inPage, from + i, static_cast<size_t>(run));
            i += run;
        }
    }
    m_position += count;
    m_size = std::max(m_size, m_position);
    return count;
}

int64_t MemoryFile::Seek(int64_t offset, int origin)
{
    if (!m_open)
        return -1;
    int64_t target = offset;
    if (origin == kFileSeekCur)
        target += m_position;
    else if (origin == kFileSeekEnd)
        target += m_size;
    // A target past the end is allowed; a later write there leaves a gap that reads as zeros.
    if (target < 0)
        return -1;
    m_position = target;
    return m_position;
}

int64_t MemoryFile::Position(int query)
{
    if (!m_open)
        return -1;
    return query == kFileQuerySize ? m_size : m_position;
}

int32_t MemoryFile::Close()
{
    m_open = false;
    m_position = 0;
    return 0;
}

}  // namespace rectest
