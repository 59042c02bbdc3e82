/*
 * Parses big-endian IQ records and formats them as CSV. ParseIqRecords turns raw chunk data into
 * host-order records, leaving out a partial one at the end, and IqCsvLine prints one record in the
 * column order of kIqCsvHeader.
 */
#include "recording/IqRecord.h"

#include <cstdio>

namespace {

uint16_t Big16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint32_t Big32(const uint8_t* p)
{
    // Each byte is widened to unsigned before shifting, because a top byte of 0x80 or more would
    // otherwise reach the sign bit of an int.
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

}  // namespace

const char kIqCsvHeader[] =
    "video_idx,IQEvRank,IQGlobeGain,IQRealRawY,IQNightVisionRealRawY,IQgB,IQgG,IQgR,Reserve1,Reserve2\n";

std::vector<pack_iq_info2> ParseIqRecords(const uint8_t* data, int32_t length)
{
    std::vector<pack_iq_info2> records;
    if (!data || length <= 0)
        return records;
    const size_t count = static_cast<size_t>(length) / sizeof(pack_iq_info2);
    records.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * sizeof(pack_iq_info2);
        pack_iq_info2 record{};
        record.video_idx = Big16(p);
        // The only signed field: bytes FF FE give -2.
        record.IQEvRank = static_cast<int16_t>(Big16(p + 2));
        record.IQGlobeGain = Big16(p + 4);
        record.IQRealRawY = Big32(p + 6);
        record.IQNightVisionRealRawY = Big32(p + 10);
        // The record stores red, green, blue, while the CSV columns run blue, green, red; changing
        // either order means checking the other.
        record.IQgR = Big16(p + 14);
        record.IQgG = Big16(p + 16);
        record.IQgB = Big16(p + 18);
        record.Reserve1 = p[20];
        record.Reserve2 = p[21];
        records.push_back(record);
    }
    return records;
}

std::string IqCsvLine(const pack_iq_info2& record)
{
    char line[160];
    // The column order must match kIqCsvHeader. Ten 32-bit numbers of at most 11 characters and
    // ten separators need 120 characters, so the line always fits.
    const int length = std::snprintf(
        line, sizeof(line), "%u,%d,%u,%u,%u,%u,%u,%u,%u,%u\n", static_cast<unsigned>(record.video_idx),
        static_cast<int>(record.IQEvRank), static_cast<unsigned>(record.IQGlobeGain),
        static_cast<unsigned>(record.IQRealRawY), static_cast<unsigned>(record.IQNightVisionRealRawY),
        static_cast<unsigned>(record.IQgB), static_cast<unsigned>(record.IQgG), static_cast<unsigned>(record.IQgR),
        static_cast<unsigned>(record.Reserve1), static_cast<unsigned>(record.Reserve2));
    // A negative result means formatting failed and gives an empty string.
    return std::string(line, length > 0 ? static_cast<size_t>(length) : 0);
}
