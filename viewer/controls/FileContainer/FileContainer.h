#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Holds the whole content of one file in memory so that it can be written back to the same
// path later (the viewer keeps a card's settings file across a format of the card). Only a
// content read whole is ever written back.
class CFileContainer {
public:
    CFileContainer() = default;
    CFileContainer(const CFileContainer&) = delete;
    CFileContainer& operator=(const CFileContainer&) = delete;

    // Reads the file whole and answers its length; 0 (and nothing held) when the file is
    // missing, empty, cannot be held in memory or did not read whole.
    uint64_t Load(const std::u16string& path);
    // Writes the content back to the path of the last load (created or cut to zero length) and
    // lets go of it; false when nothing is held or the file cannot be written whole.
    bool Save();

    uint64_t GetLength() const { return m_size; }
    const uint8_t* Data() const { return m_buffer.get(); }

private:
    void Release();

    uint64_t m_size = 0;
    std::unique_ptr<uint8_t[]> m_buffer;
    std::u16string m_path;
};
