#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string_view>
#include <vector>

namespace platform {

// An unsigned EXIF fraction.
struct ExifRational {
    uint32_t numerator;
    uint32_t denominator;
};

// The tags of an EXIF block, laid out as the little-endian TIFF structure that an APP1 "Exif"
// segment carries: the image directory (IFD0), which points to the photo directory and the GPS
// directory when they hold tags. Each directory keeps its tags sorted by number, as readers
// expect; setting a tag twice keeps the last value.
class ExifBlock {
public:
    enum class Directory { Image, Photo, Gps };

    // Directory pointers of the image directory.
    static constexpr uint16_t kPhotoPointerTag = 0x8769;
    static constexpr uint16_t kGpsPointerTag = 0x8825;

    // Text with its terminating zero.
    void SetAscii(Directory directory, uint16_t tag, std::string_view text);
    void SetBytes(Directory directory, uint16_t tag, std::initializer_list<uint8_t> bytes);
    void SetUndefined(Directory directory, uint16_t tag, std::string_view bytes);
    void SetRationals(Directory directory, uint16_t tag, std::initializer_list<ExifRational> values);

    // The TIFF structure: header, image directory, photo directory, GPS directory, each
    // directory followed by the values that do not fit into its entries.
    std::vector<uint8_t> Tiff() const;

private:
    enum class Type : uint16_t { Byte = 1, Ascii = 2, Long = 4, Rational = 5, Undefined = 7 };
    struct Entry {
        Type type;
        uint32_t count;
        std::vector<uint8_t> value;
    };
    using Entries = std::map<uint16_t, Entry>;

    static size_t DirectorySize(const Entries& entries);
    static void WriteDirectory(std::vector<uint8_t>& out, const Entries& entries);

    std::array<Entries, 3> m_directories;
};

}  // namespace platform
