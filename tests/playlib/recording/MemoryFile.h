#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "card/FileIOInstance.h"

namespace rectest {

// A file held in memory, so that writer and codec tests can look at every byte written, make
// writes fail from a chosen size on (a full disk) and write files of gigabytes: writes of at
// least `dropWritesFrom` bytes only grow the file and read back as zeros.
class MemoryFile final : public FileIOInstance {
public:
    // Writes that would make the file larger than this fail.
    int64_t capacity = INT64_MAX;
    int64_t dropWritesFrom = INT64_MAX;

    int64_t Size() const { return m_size; }
    std::vector<uint8_t> Bytes(int64_t offset, int64_t count) const;
    std::vector<uint8_t> Contents() const { return Bytes(0, m_size); }
    void SetContents(const std::vector<uint8_t>& bytes);

    void* Open(const char16_t* path, const char16_t* mode) override;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;
    int64_t Position(int query) override;
    int32_t Close() override;
    bool IsOpen() override { return m_open; }
    int64_t Tell() override { return m_open ? m_position : -1; }
    int32_t Error() override { return 0; }
    int32_t Eof() override { return 0; }
    bool SetCipher(int, const char*) override { return false; }
    CryptoI* GetCipher() override { return nullptr; }
    int32_t SetDecryptWindow1(int64_t, int32_t, int32_t) override { return 0; }
    int32_t SetDecryptWindow2(int64_t, int32_t, int32_t) override { return 0; }
    int32_t EncryptRegion(int64_t, int32_t, int32_t) override { return 0; }
    uint8_t* GetWindow1() override { return nullptr; }
    uint8_t* GetWindow2() override { return nullptr; }

private:
    static constexpr int64_t kPage = 4096;

    bool m_open = false;
    int64_t m_position = 0;
    int64_t m_size = 0;
    std::map<int64_t, std::vector<uint8_t>> m_pages;
};

}  // namespace rectest
