#pragma once

#include <cstdint>

#include "card/FileIOInstance.h"
#include "recording/WZCodecInstance.h"

// The recorder data of a recording on the card: the recorder's fixed header fields and its
// GPS, G-sensor and image-quality blocks near the end of the 128 MiB file, read through the
// codec's reading file.
class CardRecorderData : public WZCodecInstance {
public:
    explicit CardRecorderData(FileIOInstance* readFile) : m_read(readFile) {}

    uint8_t* ReadGPSData(int32_t* length) override;
    // The header's parameter bytes come from AVI_GSENSOR_XYZ_ADDR.
    uint8_t* ReadGSensorData(int32_t* length, GsensorChunkHeader* header) override;
    // The header is the first bytes of the image-quality block at its default address.
    uint8_t* ReadIQData(int32_t* length, uint8_t* header) override;
    // A header built from the recorder's fixed fields, its index checked.
    uint8_t* ReadHeaderData(int32_t* length) override;
    void FreeData(void* buffer) override;
    int32_t ReadCardData(uint8_t** buffer, int32_t length, int32_t type, int32_t frameOffset) override;

private:
    uint8_t* ReadBlock(int32_t type, int32_t* length);
    // Whether the index behind the movie list agrees with the frame count; fills the size.
    bool CheckIndex(uint32_t totalFrames, uint16_t* sizeMiB);

    FileIOInstance* m_read;
};
