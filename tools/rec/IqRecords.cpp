/*
 * Builds a made-up run of image-quality records as one flat byte vector and, from that vector
 * alone, the header that counts them. IqRecordBytes appends one record for each second, and its
 * pushes must add up to kIqRecordSize (2+2+2+4+4+2+2+2+1+1 = 22), because IqHeaderFor finds the
 * count by dividing by that size. The big-endian helpers keep only the low 16 or 32 bits of what
 * they are given.
 */
#include "IqRecords.h"

namespace {

void PutBig16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void PutBig32(uint8_t* out, uint32_t value)
{
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

void PutBig32(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[4];
    PutBig32(bytes, value);
    out.insert(out.end(), bytes, bytes + 4);
}

}  // namespace

std::vector<uint8_t> IqRecordBytes(const RecordingOptions& options)
{
    std::vector<uint8_t> bytes;
    for (int second = 0; second < options.seconds; ++second) {
        PutBig16(bytes, static_cast<uint32_t>(second * options.fps));                  // video_idx
        // The value runs from -3 to 3 and goes out in two's complement: second 0 gives -3, stored
        // as FF FD.
        PutBig16(bytes, static_cast<uint16_t>(static_cast<int16_t>(second % 7 - 3)));  // IQEvRank
        PutBig16(bytes, 256 + second % 32);                                            // IQGlobeGain
        PutBig32(bytes, 120000 + 500 * static_cast<uint32_t>(second % 20));            // IQRealRawY
        PutBig32(bytes, 4000 + 10 * static_cast<uint32_t>(second % 50));               // IQNightVisionRealRawY
        PutBig16(bytes, 410);                                                          // IQgR
        PutBig16(bytes, 256);                                                          // IQgG
        PutBig16(bytes, 380);                                                          // IQgB
        bytes.push_back(0);                                                            // Reserve1
        bytes.push_back(0);                                                            // Reserve2
    }
    return bytes;
}

std::array<uint8_t, kIqHeaderSize> IqHeaderFor(const std::vector<uint8_t>& records)
{
    std::array<uint8_t, kIqHeaderSize> header{'I', 'Q', 'D', '2'};
    // 66 bytes of records give 66 / 22 = 3, written as 00 00 00 03; an empty vector gives a count
    // of 0.
    PutBig32(header.data() + 4, static_cast<uint32_t>(records.size() / kIqRecordSize));
    PutBig32(header.data() + 8, kIqRecordSize);
    return header;
}
