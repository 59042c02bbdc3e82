/*
 * Splits a JPEG picture into the byte runs to keep by stepping from marker to marker, without
 * decoding picture data. One SegmentWalker runs over the data: Walk deals with bare markers and
 * scan bytes and passes each marker segment to Segment, which opens a run through Keep or ends it
 * through Close. Adjoining kept segments share one span, so a new span starts only after a dropped
 * segment. Spans are stored as the walk goes on, so FindJpegPictureSegments clears them when the
 * walk fails late.
 */
#include "recording/JpegSegments.h"

#include <cstring>

namespace {

constexpr uint8_t kSOI = 0xD8;
constexpr uint8_t kEOI = 0xD9;
constexpr uint8_t kSOS = 0xDA;
constexpr uint8_t kAPP0 = 0xE0;
constexpr uint8_t kAPP1 = 0xE1;
constexpr uint8_t kCOM = 0xFE;

bool IsRestart(uint8_t marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// Start-of-frame markers: C0 to CF except DHT (C4), JPG (C8) and DAC (CC).
bool IsFrameHeader(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

class SegmentWalker {
public:
    SegmentWalker(const uint8_t* data, size_t length, std::vector<JpegSpan>& spans)
        : m_data(data), m_length(length), m_spans(spans)
    {
    }

    bool Walk()
    {
        if (!m_data || m_length < 4 || m_data[0] != 0xFF || m_data[1] != kSOI)
            return false;
        size_t pos = 2;
        while (pos < m_length) {
            if (m_data[pos] != 0xFF) {
                // Outside a scan only markers may follow one another.
                if (!m_inScan)
                    return false;
                // Scan data has no structure until the next 0xFF, so the search jumps there.
                // Without one there can be no end-of-image marker, and the walk fails.
                const void* next = std::memchr(m_data + pos, 0xFF, m_length - pos);
                if (!next)
                    return false;
                pos = static_cast<size_t>(static_cast<const uint8_t*>(next) - m_data);
                continue;
            }
            if (pos + 1 >= m_length)
                return false;
            const uint8_t marker = m_data[pos + 1];
            if (marker == 0xFF) {
                ++pos;  // fill byte
                continue;
            }
            if (m_inScan && (marker == 0x00 || IsRestart(marker))) {
                pos += 2;  // stuffed byte or restart marker inside entropy-coded data
                continue;
            }
            if (marker == kEOI) {
                if (!m_seenScan)
                    return false;
                Keep(pos);
                // The two marker bytes belong to the last span, hence pos + 2.
                Close(pos + 2);
                return true;
            }
            if (marker == 0x00 || marker == kSOI || marker == 0x01 || IsRestart(marker))
                return false;
            if (!Segment(pos, marker))
                return false;
        }
        return false;
    }

private:
    // A marker segment at pos: its length counts itself but not the marker.
    bool Segment(size_t& pos, uint8_t marker)
    {
        if (pos + 4 > m_length)
            return false;
        const size_t length = static_cast<size_t>(m_data[pos + 2]) << 8 | m_data[pos + 3];
        // The check above ensures that the subtraction cannot wrap. With 20 bytes in all and pos
        // 2, a length of 16 just fits and moves pos to 20.
        if (length < 2 || length > m_length - pos - 2)
            return false;
        if (IsFrameHeader(marker))
            m_seenFrame = true;
        if (marker == kSOS && !m_seenFrame)
            return false;
        // A dropped segment ends the open run at its own first byte; with no run open, Close
        // stores nothing.
        if (marker == kAPP0 || marker == kAPP1 || marker == kCOM)
            Close(pos);
        else
            Keep(pos);
        // A table segment between two scans ends scan mode, while m_seenScan stays set for the
        // end-of-image check.
        m_inScan = marker == kSOS;
        m_seenScan = m_seenScan || m_inScan;
        pos += 2 + length;
        return true;
    }

    void Keep(size_t pos)
    {
        if (!m_open) {
            m_start = pos;
            m_open = true;
        }
    }

    void Close(size_t end)
    {
        if (m_open)
            m_spans.push_back(JpegSpan{m_start, end - m_start});
        m_open = false;
    }

    const uint8_t* m_data;
    size_t m_length;
    std::vector<JpegSpan>& m_spans;
    size_t m_start = 0;
    bool m_open = false;
    bool m_inScan = false;
    bool m_seenFrame = false;
    bool m_seenScan = false;
};

}  // namespace

bool FindJpegPictureSegments(const uint8_t* data, size_t length, std::vector<JpegSpan>& spans)
{
    spans.clear();
    if (SegmentWalker(data, length, spans).Walk())
        return true;
    spans.clear();
    return false;
}
