/*
 * Rebuilds a JPEG file around a new EXIF block without decoding the picture. ReplaceJpegExif runs
 * an ExifReplacer, which walks the segments from the start-of-image marker, copies or drops each
 * one, and hands over to CopyPicture at the start of the scan. The output grows in a local vector
 * and reaches the caller only if the whole walk succeeds.
 */
#include "platform/gfx/JpegExifSegment.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kSOI = 0xD8;
constexpr uint8_t kEOI = 0xD9;
constexpr uint8_t kSOS = 0xDA;
constexpr uint8_t kTEM = 0x01;
constexpr uint8_t kAPP0 = 0xE0;
constexpr uint8_t kAPP1 = 0xE1;
constexpr uint8_t kExifName[] = {'E', 'x', 'i', 'f', 0, 0};
// A segment's length counts its own two bytes and what follows them, at most 65535.
constexpr size_t kLengthSize = 2;
constexpr size_t kMarkerSize = 2;
constexpr size_t kMaxSegmentLength = 0xFFFF;

bool IsRestart(uint8_t marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// Markers that stand alone, without a length, are out of place before the scan.
bool IsStandalone(uint8_t marker)
{
    return marker == 0x00 || marker == kTEM || marker == kSOI || marker == kEOI || IsRestart(marker);
}

// Start-of-frame markers: C0 to CF except DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameHeader(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Holds references to the caller's block and output, so both must outlive it. m_written records
// that the new block is out, so that it is written once; m_seenFrame records that a frame header
// came before the scan.
class ExifReplacer {
public:
    ExifReplacer(const uint8_t* data, size_t size, const std::vector<uint8_t>& tiff, std::vector<uint8_t>& out)
        : m_data(data), m_size(size), m_tiff(tiff), m_out(out)
    {
    }

    JpegExifResult Run()
    {
        if (!m_data || m_size < kMarkerSize || m_data[0] != kMarkerPrefix || m_data[1] != kSOI)
            return JpegExifResult::NotJpeg;
        // The length field covers itself and the 6-byte name too, which leaves 65535 - 8 = 65527
        // bytes for the block.
        if (kLengthSize + sizeof kExifName + m_tiff.size() > kMaxSegmentLength)
            return JpegExifResult::BlockTooLarge;
        m_out.assign(m_data, m_data + kMarkerSize);
        size_t pos = kMarkerSize;
        // At the top of each turn pos is just past the last segment. An accepted segment takes at
        // least 4 bytes, so the walk moves forward until one of the returns ends it.
        for (;;) {
            JpegExifResult failure = JpegExifResult::Truncated;
            if (!NextMarker(pos, &failure))
                return failure;
            const uint8_t marker = m_data[pos + 1];
            if (IsStandalone(marker))
                return JpegExifResult::BadMarker;
            size_t length = 0;
            if (!SegmentLength(pos, &length))
                return JpegExifResult::Truncated;
            // The walk by lengths has to stop here, because the coded picture data after the scan
            // header carries no length.
            if (marker == kSOS)
                return CopyPicture(pos, length);
            Segment(pos, marker, length);
            m_seenFrame = m_seenFrame || IsFrameHeader(marker);
            pos += kMarkerSize + length;
        }
    }

private:
    // Moves pos over fill bytes to the marker's last prefix byte; false, with the reason, when
    // no marker is there.
    bool NextMarker(size_t& pos, JpegExifResult* failure) const
    {
        // With pos at the end of the data there is no byte to judge, so that case falls through
        // and is reported as Truncated.
        if (pos < m_size && m_data[pos] != kMarkerPrefix) {
            *failure = JpegExifResult::BadMarker;
            return false;
        }
        // For FF FF FF E1 pos stops at the third FF, so the marker code is at pos + 1.
        while (pos + 1 < m_size && m_data[pos + 1] == kMarkerPrefix)
            ++pos;
        *failure = JpegExifResult::Truncated;
        return pos + 1 < m_size;
    }

    // The length is stored high byte first: 00 10 means 16, and with its marker the segment takes
    // 18 bytes. NextMarker must have succeeded for pos, which keeps m_size - pos from wrapping.
    bool SegmentLength(size_t pos, size_t* length) const
    {
        if (m_size - pos < kMarkerSize + kLengthSize)
            return false;
        *length = static_cast<size_t>(m_data[pos + 2]) << 8 | m_data[pos + 3];
        return *length >= kLengthSize && *length <= m_size - pos - kMarkerSize;
    }

    bool IsExif(uint8_t marker, size_t pos, size_t length) const
    {
        // The length is tested first so that the comparison stays inside the segment. APP1
        // segments with another name, such as XMP, do not match and are kept.
        return marker == kAPP1 && length >= kLengthSize + sizeof kExifName &&
               std::memcmp(m_data + pos + kMarkerSize + kLengthSize, kExifName, sizeof kExifName) == 0;
    }

    void Segment(size_t pos, uint8_t marker, size_t length)
    {
        // The first segment that is not APP0 triggers the new block, even if it is an old EXIF
        // segment that is then dropped. Fill bytes passed by NextMarker are not copied.
        if (!m_written && marker != kAPP0)
            WriteBlock();
        if (!IsExif(marker, pos, length))
            m_out.insert(m_out.end(), m_data + pos, m_data + pos + kMarkerSize + length);
    }

    void WriteBlock()
    {
        // Run has checked that this fits 16 bits. A block of 1000 bytes gives 1008, written as 03
        // F0.
        const size_t length = kLengthSize + sizeof kExifName + m_tiff.size();
        m_out.insert(m_out.end(),
                     {kMarkerPrefix, kAPP1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF)});
        m_out.insert(m_out.end(), std::begin(kExifName), std::end(kExifName));
        m_out.insert(m_out.end(), m_tiff.begin(), m_tiff.end());
        m_written = true;
    }

    // The scan's header is there whole and an end-of-image marker follows somewhere after it.
    JpegExifResult CopyPicture(size_t pos, size_t length)
    {
        if (!m_seenFrame)
            return JpegExifResult::NoFrameHeader;
        const uint8_t end[] = {kMarkerPrefix, kEOI};
        const uint8_t* scan = m_data + pos + kMarkerSize + length;
        if (std::search(scan, m_data + m_size, std::begin(end), std::end(end)) == m_data + m_size)
            return JpegExifResult::Truncated;
        if (!m_written)
            WriteBlock();
        // Copies to the end of the data and not just to the end marker, so later scans and
        // trailing bytes are kept.
        m_out.insert(m_out.end(), m_data + pos, m_data + m_size);
        return JpegExifResult::Replaced;
    }

    const uint8_t* m_data;
    size_t m_size;
    const std::vector<uint8_t>& m_tiff;
    std::vector<uint8_t>& m_out;
    bool m_written = false;
    bool m_seenFrame = false;
};

}  // namespace

JpegExifResult ReplaceJpegExif(const uint8_t* data, size_t size, const std::vector<uint8_t>& tiff,
                               std::vector<uint8_t>* out)
{
    // The output is touched only after Run has finished reading, so data and tiff may lie in the
    // vector that out points to.
    std::vector<uint8_t> written;
    const JpegExifResult result = ExifReplacer(data, size, tiff, written).Run();
    out->clear();
    if (result == JpegExifResult::Replaced)
        out->swap(written);
    return result;
}

}  // namespace platform
