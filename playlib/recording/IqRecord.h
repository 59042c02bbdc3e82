#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One image-quality record of a recording. The recorder's "iqd1" records (and the card's
// "WZIQ" block) have this layout with every multi-byte field big-endian.
#pragma pack(push, 1)
struct pack_iq_info2 {
    uint16_t video_idx;
    int16_t IQEvRank;
    uint16_t IQGlobeGain;
    uint32_t IQRealRawY;
    uint32_t IQNightVisionRealRawY;
    uint16_t IQgR;
    uint16_t IQgG;
    uint16_t IQgB;
    uint8_t Reserve1;
    uint8_t Reserve2;
};
#pragma pack(pop)
static_assert(sizeof(pack_iq_info2) == 22, "pack_iq_info2: packed 22 bytes");

// The records of every whole 22-byte big-endian record of the data, in order.
std::vector<pack_iq_info2> ParseIqRecords(const uint8_t* data, int32_t length);

// The first line of the image-quality CSV.
extern const char kIqCsvHeader[];
// One line of the CSV for a record, blue before green before red.
std::string IqCsvLine(const pack_iq_info2& record);
