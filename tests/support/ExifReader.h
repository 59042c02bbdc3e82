/*
 * Picks the EXIF tags out of a JPEG held in memory. Read walks the header segments, counts the
 * EXIF blocks and hands the first one to a private ExifReader, whose Parse follows the main
 * directory to the photo and GPS ones. All three share m_ok, which a bounds failure clears for
 * good, so one bad offset makes the whole result invalid, though tags read before it stay in the
 * maps.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// One tag of an EXIF directory as a reader sees it.
struct ExifValue {
    uint16_t type = 0;
    uint32_t count = 0;
    // The value as stored, low byte first.
    std::vector<uint8_t> bytes;

    // ASCII text without its terminating zero.
    std::string Text() const
    {
        std::string text(bytes.begin(), bytes.end());
        return text.substr(0, text.find('\0'));
    }
    std::vector<std::pair<uint32_t, uint32_t>> Rationals() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> values;
        // Eight bytes make one pair, numerator first; a shorter rest is dropped.
        for (size_t at = 0; at + 8 <= bytes.size(); at += 8)
            values.emplace_back(U32(at), U32(at + 4));
        return values;
    }

private:
    uint32_t U32(size_t at) const
    {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
    }
};

using ExifDirectory = std::map<uint16_t, ExifValue>;

// What a JPEG file's header holds of EXIF: how many APP1 "Exif" segments come before the scan,
// and the tags of the first one (little-endian TIFF only, which is what the viewer writes).
// Offsets that point outside the block leave `valid` false.
struct ExifContents {
    int blocks = 0;
    bool valid = false;
    ExifDirectory image;
    ExifDirectory photo;
    ExifDirectory gps;
};

class ExifReader {
public:
    static ExifContents Read(const std::vector<uint8_t>& jpeg)
    {
        ExifContents contents;
        // Skips the two-byte start-of-image marker. The walk ends at 0xDA, the start of scan,
        // after which compressed data follows instead of segments.
        size_t pos = 2;
        while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF && jpeg[pos + 1] != 0xDA) {
            // The length is big-endian and counts its own two bytes but not the marker: a segment
            // at 2 with length 16 is followed by the next at 20.
            const size_t length = size_t(jpeg[pos + 2]) << 8 | jpeg[pos + 3];
            if (pos + 2 + length > jpeg.size())
                break;
            // Eight is the least that holds the length field and the six identifier bytes. The
            // TIFF data follows at pos + 10, and offsets inside it count from there.
            if (jpeg[pos + 1] == 0xE1 && length >= 8 && std::memcmp(&jpeg[pos + 4], "Exif\0\0", 6) == 0) {
                if (contents.blocks++ == 0)
                    ExifReader(
                        std::vector<uint8_t>(jpeg.begin() + long(pos + 10), jpeg.begin() + long(pos + 2 + length)))
                        .Parse(contents);
            }
            pos += 2 + length;
        }
        return contents;
    }

private:
    explicit ExifReader(std::vector<uint8_t> tiff) : m_tiff(std::move(tiff)) {}

    void Parse(ExifContents& contents)
    {
        // The size test comes first because U16 and U32 do not check bounds themselves.
        m_ok = m_tiff.size() >= 8 && m_tiff[0] == 'I' && m_tiff[1] == 'I' && U16(2) == 42;
        if (!m_ok)
            return;
        contents.image = Directory(U32(4));
        // Tag 0x8769 holds the offset of the photo directory and 0x8825 that of the GPS directory.
        if (contents.image.count(0x8769))
            contents.photo = Directory(PointerOf(contents.image.at(0x8769)));
        if (contents.image.count(0x8825))
            contents.gps = Directory(PointerOf(contents.image.at(0x8825)));
        contents.valid = m_ok;
    }

    static uint32_t PointerOf(const ExifValue& value)
    {
        return value.bytes.size() == 4
                   ? value.bytes[0] | value.bytes[1] << 8 | value.bytes[2] << 16 | uint32_t(value.bytes[3]) << 24
                   : 0;
    }

    // Reads a two-byte entry count, then entries of twelve bytes: tag, type, count, and value or
    // offset. It stops at the first thing that does not fit; a repeated tag keeps its last value.
    ExifDirectory Directory(uint32_t offset)
    {
        ExifDirectory directory;
        if (!Fits(offset, 2))
            return directory;
        const uint16_t count = U16(offset);
        for (uint32_t i = 0; i < count && m_ok; ++i) {
            const uint32_t entry = offset + 2 + i * 12;
            if (!Fits(entry, 12))
                break;
            ExifValue value;
            value.type = U16(entry + 2);
            value.count = U32(entry + 4);
            const size_t size = value.count * TypeSize(value.type);
            // Up to four bytes sit in the entry itself, otherwise it holds their offset: one type
            // 3 value takes 2 bytes and stays inline, three rationals take 24 and lie elsewhere.
            const uint32_t at = size <= 4 ? entry + 8 : U32(entry + 8);
            if (!Fits(at, size))
                break;
            value.bytes.assign(m_tiff.begin() + at, m_tiff.begin() + long(at + size));
            directory[U16(entry)] = value;
        }
        return directory;
    }

    static size_t TypeSize(uint16_t type)
    {
        switch (type) {
        case 3: return 2;
        case 4: return 4;
        case 5: return 8;
        default: return 1;
        }
    }

    bool Fits(size_t at, size_t size)
    {
        // Subtracting after the first comparison avoids a sum that could wrap round.
        m_ok = m_ok && at <= m_tiff.size() && size <= m_tiff.size() - at;
        return m_ok;
    }
    uint16_t U16(size_t at) const { return uint16_t(m_tiff[at] | m_tiff[at + 1] << 8); }
    uint32_t U32(size_t at) const
    {
        // The cast keeps a high top byte from being shifted into the sign bit of an int.
        return m_tiff[at] | m_tiff[at + 1] << 8 | m_tiff[at + 2] << 16 | uint32_t(m_tiff[at + 3]) << 24;
    }

    std::vector<uint8_t> m_tiff;
    bool m_ok = false;
};

}  // namespace testsupport
