#pragma once

#include <cstdint>

#include "card/FileIOInstance.h"
#include "recording/WZCodecInstance.h"

// The recorder data of a recording in a host file: the chunks that follow its RIFF, read
// through the codec's reading file and appended through its writing file.
class HostRecorderData : public WZCodecInstance {
public:
    HostRecorderData(FileIOInstance* readFile, FileIOInstance* writeFile) : m_read(readFile), m_write(writeFile) {}

    uint8_t* ReadGPSData(int32_t* length) override;
    uint8_t* ReadGSensorData(int32_t* length, GsensorChunkHeader* header) override;
    uint8_t* ReadIQData(int32_t* length, uint8_t* header) override;
    // "wzh1", else the variant of the library's vendor id when one is set.
    uint8_t* ReadHeaderData(int32_t* length) override;
    void FreeData(void* buffer) override;
    // Host files have no card data blocks: the length given.
    int32_t ReadCardData(uint8_t**, int32_t length, int32_t, int32_t) override { return length; }

    // Recorder chunks appended at the writing file's position after the movie data is
    // finished; 0, or -1 when not everything was written.
    int WriteGPSChunk(const void* data, int32_t length);
    int WriteGSensorChunk(const void* data, int32_t length, const GsensorChunkHeader* header);
    int WriteIQChunk(const void* data, int32_t length, const uint8_t* header);
    // The recorder header from sixteen 32-bit values and one 64-bit value, under the chunk id
    // of the vendor ("wzh1" for vendor 0).
    int WriteHeaderChunk(const uint32_t values[16], uint64_t last, uint32_t vendorId);

private:
    // The data of the first chunk with that id after the RIFF, or null. Only files that begin
    // with "RIFF" have recorder chunks.
    uint8_t* FindChunk(uint32_t id, int32_t* length);
    int WriteChunk(uint32_t id, const void* data, int32_t length);

    FileIOInstance* m_read;
    FileIOInstance* m_write;
};
