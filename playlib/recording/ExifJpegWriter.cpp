#include "recording/ExifJpegWriter.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "recording/JpegHuffmanTables.h"
#include "recording/JpegSegments.h"
#include "recording/FrameRecord.h"
#include "platform/core/ErrorLine.h"
#include "platform/core/MadeFile.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/gfx/ExifCoordinate.h"

namespace {

// The offsets of the EXIF block: from the TIFF header, as EXIF counts them.
constexpr uint32_t kIfd0Offset = 8;
constexpr uint32_t kGpsIfdOffset = 26;
constexpr uint32_t kLatitudeOffset = 116;
constexpr uint32_t kLongitudeOffset = 140;
constexpr uint32_t kSpeedOffset = 164;
// The APP1 segment's length: its own two bytes, "Exif" 00 00, and the TIFF data.
constexpr uint16_t kApp1Length = 180;
// SOI, APP0, APP1 and the tables come before the picture's own segments.
constexpr size_t kHeaderSize = 622;

constexpr uint16_t kTypeByte = 1;
constexpr uint16_t kTypeAscii = 2;
constexpr uint16_t kTypeLong = 4;
constexpr uint16_t kTypeRational = 5;

class ExifBlock {
public:
    explicit ExifBlock(std::vector<uint8_t>& out) : m_out(out) {}

    void Bytes(std::initializer_list<uint8_t> bytes) { m_out.insert(m_out.end(), bytes); }
    void U16(uint16_t value) { Bytes({uint8_t(value), uint8_t(value >> 8)}); }
    void U32(uint32_t value)
    {
        Bytes({uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)});
    }
    void Entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
    {
        U16(tag);
        U16(type);
        U32(count);
        U32(value);
    }
    // A one-letter ASCII value (the letter and its terminator) sits in the entry itself.
    void Letter(uint16_t tag, char letter) { Entry(tag, kTypeAscii, 2, static_cast<uint8_t>(letter)); }
    void Rational(uint32_t numerator, uint32_t denominator)
    {
        U32(numerator);
        U32(denominator);
    }

private:
    std::vector<uint8_t>& m_out;
};

// A value that a 32-bit unsigned rational numerator can hold, truncated; 0 for anything else
// (negative, not a number, out of range), which a damaged GPS sample may hold.
uint32_t Truncated(double value)
{
    return value >= 0 && value < 4294967296.0 ? static_cast<uint32_t>(value) : 0;
}

void AppendDegreesMinutesSeconds(ExifBlock& exif, double coordinate)
{
    for (const platform::ExifRational& part : platform::ExifDegreesMinutesSeconds(coordinate))
        exif.Rational(part.numerator, part.denominator);
}

void AppendHeader(std::vector<uint8_t>& out, const _frame_t& frame)
{
    ExifBlock exif(out);
    exif.Bytes({0xFF, 0xD8});
    exif.Bytes(
        {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x02, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    exif.Bytes({0xFF, 0xE1, kApp1Length >> 8, kApp1Length & 0xFF, 'E', 'x', 'i', 'f', 0x00, 0x00});
    exif.Bytes({'I', 'I', 0x2A, 0x00});
    exif.U32(kIfd0Offset);

    exif.U16(1);
    exif.Entry(0x8825, kTypeLong, 1, kGpsIfdOffset);
    exif.U32(0);

    exif.U16(7);
    exif.Entry(0x0000, kTypeByte, 4, 0x00000202);
    exif.Letter(0x0001, frame.flatitude > 0 ? 'N' : 'S');
    exif.Entry(0x0002, kTypeRational, 3, kLatitudeOffset);
    exif.Letter(0x0003, frame.flongitude > 0 ? 'E' : 'W');
    exif.Entry(0x0004, kTypeRational, 3, kLongitudeOffset);
    exif.Letter(0x000C, 'K');
    exif.Entry(0x000D, kTypeRational, 1, kSpeedOffset);
    exif.U32(0);

    AppendDegreesMinutesSeconds(exif, frame.flatitude);
    AppendDegreesMinutesSeconds(exif, frame.flongitude);
    exif.Rational(Truncated(frame.fspeed * 10), 10);

    AppendStandardHuffmanTables(out);
}

}  // namespace

int SaveJPEGWithExif(const _frame_t& frame, const char16_t* path)
{
    const std::string name = platform::ToUtf8(path ? std::u16string_view(path) : std::u16string_view());
    std::vector<JpegSpan> spans;
    if (!frame.fdata || frame.fsize <= 0 ||
        !FindJpegPictureSegments(frame.fdata, static_cast<size_t>(frame.fsize), spans)) {
        platform::PrintErrorLine("Not a complete JPEG picture for file %s", name.c_str());
        return -1;
    }

    std::vector<uint8_t> file;
    file.reserve(kHeaderSize + static_cast<size_t>(frame.fsize));
    AppendHeader(file, frame);
    for (const JpegSpan& span : spans)
        file.insert(file.end(), frame.fdata + span.offset, frame.fdata + span.offset + span.length);

    platform::MadeFile made;
    FILE* out = path && made.Make(name) ? made.Open("wb") : nullptr;
    if (!out) {
        const int error = path ? errno : EINVAL;
        platform::PrintErrorLine("Error creating file %s", name.c_str());
        if (path)
            platform::PrintFileFailureLine(name, error);
        platform::SetLastErrorFromErrno(error);
        return -1;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    const int writeError = errno;
    const bool closed = std::fclose(out) == 0;
    // A picture cut short is no picture: it never takes the name, and what was there stays.
    if (!written || !closed || !made.Commit()) {
        const int error = written ? errno : writeError;
        made.Discard();
        platform::PrintErrorLine("Error writing to file %s", name.c_str());
        platform::PrintFileFailureLine(name, error);
        platform::SetLastErrorFromErrno(error);
        return written ? 1 : -1;
    }
    std::printf("Wrote file %s\n", name.c_str());
    return 0;
}
