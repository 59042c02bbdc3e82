#pragma once

#include <cstdint>

#include "recording/AviFormat.h"

// Types of the recorder's data blocks in card recordings.
constexpr int32_t kCardDataGps = 103;      // "WZGI"
constexpr int32_t kCardDataGsensor = 114;  // "WZGS"
constexpr int32_t kCardDataIq = 113;       // "WZIQ"

// The recorder's own data of a recording: header, GPS, G-sensor and image-quality records.
// Every buffer handed out is a new allocation that the caller gives back through FreeData.
class WZCodecInstance {
public:
    // GPS records (kGpsRecordSize bytes each), or null.
    virtual uint8_t* ReadGPSData(int32_t* length) = 0;
    // G-sensor records (kGsensorRecordSize bytes each), or null; the header, when asked for, is
    // {data length, 3 parameter bytes}.
    virtual uint8_t* ReadGSensorData(int32_t* length, GsensorChunkHeader* header) = 0;
    // Image-quality records, or null; the header, when asked for, has kIqHeaderSize bytes.
    virtual uint8_t* ReadIQData(int32_t* length, uint8_t* header) = 0;
    // The recorder header (kWZAviHeaderSize bytes, kWZAviHeaderOldSize in old files), or null.
    virtual uint8_t* ReadHeaderData(int32_t* length) = 0;
    virtual void FreeData(void* buffer) = 0;
    // Appends the data of one card data block to the buffer (grown, or allocated when the
    // length so far is 0), raising the records' frame indexes by frameOffset; the new length.
    virtual int32_t ReadCardData(uint8_t** buffer, int32_t length, int32_t type, int32_t frameOffset) = 0;

protected:
    ~WZCodecInstance() = default;
};
