#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A recorder firmware image as the ToolBox uploads it: read once, for reading only, into a
// buffer padded with zeros to whole 512-byte sectors.
namespace firmware {

// The sizes of a firmware file the recorder's boot loader takes, both inclusive.
constexpr uint32_t kMinImageBytes = 655360;
constexpr uint32_t kMaxImageBytes = 8388096;
// The part of the image that its check word at byte 4092 covers.
constexpr uint32_t kPartialSumOffset = 4096;
constexpr uint32_t kPartialSumBytes = 651264;
constexpr uint32_t kSectorBytes = 512;

enum class ImageRead {
    Ok,
    CannotOpen,  // the file cannot be opened or read
    BadSize,     // its size lies outside kMinImageBytes ... kMaxImageBytes
};

// The two check values that travel with an image to the library.
enum class WordSum {
    Whole,    // every byte of the file
    Partial,  // the kPartialSumBytes from kPartialSumOffset
};

struct Image {
    ImageRead status = ImageRead::CannotOpen;
    uint32_t fileBytes = 0;
    std::vector<uint8_t> sectors;  // the file, zero-padded to a multiple of kSectorBytes
};

Image ReadImage(const std::u16string& path);

// The unsigned 32-bit wrapping sum of the 16-bit little-endian words of the part the mode
// names (zero bytes past the file's end). Meaningful only for an image read Ok: a sum of 0 is
// a real sum, never a sign of a bad file.
uint32_t WordSumOf(const Image& image, WordSum mode);

}  // namespace firmware
