/*
 * Reads and appends the GPS, G-sensor, IQ and header chunks of a recording in a host file. The
 * reads go through FindChunk, which returns a heap copy that the caller releases with FreeData.
 * The writes go through WriteChunk, which appends at the current position of the writing file.
 * Neither file object is deleted here.
 */
#include "recording/HostRecorderData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "card/FileReadAt.h"
#include "recording/RecorderChunks.h"
#include "base/LibGlobals.h"

// The length is set only when a buffer is returned; on failure it keeps the caller's value.
uint8_t* HostRecorderData::FindChunk(uint32_t id, int32_t* length)
{
    if (!m_read || !m_read->IsOpen())
        return nullptr;
    // The reader of the same file goes on from where it stood.
    const int64_t back = m_read->Tell();
    uint8_t* found = nullptr;
    uint32_t first = 0;
    if (ReadAt(*m_read, 0, &first, sizeof(first)) && first == kFccRIFF) {
        const std::optional<RecorderChunk> chunk = FindRecorderChunk(*m_read, id);
        // Lengths are handed out as signed 32-bit values, so a larger chunk counts as not found.
        if (chunk && chunk->length <= INT32_MAX) {
            const int32_t size = static_cast<int32_t>(chunk->length);
            found = static_cast<uint8_t*>(std::malloc(chunk->length));
            if (found && !ReadAt(*m_read, chunk->dataPosition, found, size)) {
                std::free(found);
                found = nullptr;
            }
            if (found && length)
                *length = size;
        }
    }
    // Reached whether or not a chunk was found, so that a failed search does not move the shared
    // reader either. A negative position means Tell failed and there is nothing to return to.
    if (back >= 0)
        m_read->Seek(back, kFileSeekSet);
    return found;
}

uint8_t* HostRecorderData::ReadGPSData(int32_t* length)
{
    return FindChunk(kFccGps1, length);
}

uint8_t* HostRecorderData::ReadGSensorData(int32_t* length, GsensorChunkHeader* header)
{
    if (header) {
        // Cleared first, so a recording without the header chunk gives zeros, and a chunk shorter
        // than the structure fills only its front. A longer one is cut to the structure's size.
        std::memset(header, 0, sizeof(*header));
        int32_t headerLength = 0;
        if (uint8_t* chunk = FindChunk(kFccGsrh, &headerLength)) {
            std::memcpy(header, chunk, std::min<size_t>(static_cast<size_t>(headerLength), sizeof(*header)));
            std::free(chunk);
        }
    }
    return FindChunk(kFccGsr1, length);
}

uint8_t* HostRecorderData::ReadIQData(int32_t* length, uint8_t* header)
{
    if (header) {
        // The caller's header area must hold kIqHeaderSize bytes, all of which are cleared even
        // when the file has no header chunk.
        std::memset(header, 0, kIqHeaderSize);
        int32_t headerLength = 0;
        if (uint8_t* chunk = FindChunk(kFccIqdh, &headerLength)) {
            std::memcpy(header, chunk, std::min<size_t>(static_cast<size_t>(headerLength), kIqHeaderSize));
            std::free(chunk);
        }
    }
    return FindChunk(kFccIqd1, length);
}

uint8_t* HostRecorderData::ReadHeaderData(int32_t* length)
{
    if (uint8_t* header = FindChunk(kFccWzh1, length))
        return header;
    const int32_t vendorId = LibGlobals::Get().HeaderVendorId();
    // A vendor id of 0 means none is set, so no second search is made.
    return vendorId != 0 ? FindChunk(VendorHeaderChunkId(static_cast<uint32_t>(vendorId)), length) : nullptr;
}

void HostRecorderData::FreeData(void* buffer)
{
    std::free(buffer);
}

int HostRecorderData::WriteChunk(uint32_t id, const void* data, int32_t length)
{
    // An empty chunk may come with null data; it is written as a header with length 0.
    if (!m_write || length < 0 || (length > 0 && !data))
        return -1;
    const AviChunkHeader header{id, static_cast<uint32_t>(length)};
    if (m_write->Write(&header, sizeof(header)) != static_cast<int32_t>(sizeof(header)))
        return -1;
    // The header is already in the file at this point, so a failure here leaves it there without
    // its full data.
    return m_write->Write(data, length) == length ? 0 : -1;
}

int HostRecorderData::WriteGPSChunk(const void* data, int32_t length)
{
    return WriteChunk(kFccGps1, data, length);
}

int HostRecorderData::WriteGSensorChunk(const void* data, int32_t length, const GsensorChunkHeader* header)
{
    // The header chunk goes ahead of the samples, and when it cannot be written the samples are
    // not written either.
    if (header && WriteChunk(kFccGsrh, header, sizeof(*header)) != 0)
        return -1;
    return WriteChunk(kFccGsr1, data, length);
}

int HostRecorderData::WriteIQChunk(const void* data, int32_t length, const uint8_t* header)
{
    if (header && WriteChunk(kFccIqdh, header, kIqHeaderSize) != 0)
        return -1;
    return WriteChunk(kFccIqd1, data, length);
}

int HostRecorderData::WriteHeaderChunk(const uint32_t values[16], uint64_t last, uint32_t vendorId)
{
    uint8_t header[kWZAviHeaderSize];
    // The sixteen values fill the first 64 bytes and the 64-bit value the next 8, in the host's
    // byte order.
    std::memcpy(header, values, 16 * sizeof(uint32_t));
    std::memcpy(header + 16 * sizeof(uint32_t), &last, sizeof(last));
    return WriteChunk(VendorHeaderChunkId(vendorId), header, sizeof(header));
}
