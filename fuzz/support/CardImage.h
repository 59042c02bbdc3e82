#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// A sparse card image in a scratch folder (shared memory where there is some), registered as a
// drive, so that the library reaches it as it reaches a card. Only the sectors written take
// memory; Clear() makes the whole card zeros again, whatever the library wrote into it.
class CardImage {
public:
    explicit CardImage(uint64_t size);
    ~CardImage();
    CardImage(const CardImage&) = delete;
    CardImage& operator=(const CardImage&) = delete;

    // Whether the image was made and registered.
    bool IsReady() const { return m_fd >= 0 && m_letter != 0; }
    char Letter() const { return m_letter; }
    // The drive's root as the viewer names it ("E:\").
    const char16_t* Drive() const { return m_drive.c_str(); }
    uint64_t Size() const { return m_size; }

    // Writes bytes at a card address; what would lie past the card's end is dropped.
    void Put(uint64_t address, const uint8_t* bytes, size_t count);
    // The card's bytes at an address; zeros past the card's end.
    std::vector<uint8_t> Get(uint64_t address, size_t count) const;
    void Clear();

private:
    std::string m_folder;
    std::string m_path;
    uint64_t m_size;
    int m_fd = -1;
    char m_letter = 0;
    std::u16string m_drive;
};

}  // namespace fuzz
