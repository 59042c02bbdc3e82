/*
 * Reads a backup back into one plain struct for tests to compare. ReadBackup opens the file
 * through the reader, takes the picture size, walks the index once to count and load entries, then
 * fetches the GPS records and the file header. When the open fails the struct keeps its defaults,
 * so check opened before the other fields.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "recording/WZAVICodec.h"
#include "platform/core/Text.h"

namespace testsupport {

// What a backup file holds, read back through the library's reader.
struct BackupContents {
    bool opened = false;
    int32_t width = 0;
    int32_t height = 0;
    int videoEntries = 0;
    int audioEntries = 0;
    // Holds only the entries whose data could be read, so it can be shorter than videoEntries.
    std::vector<std::vector<uint8_t>> frames;
    std::vector<uint16_t> gpsFrames;  // the frame number of each GPS record
    uint32_t headerFrames = 0;
};

inline BackupContents ReadBackup(const std::string& path)
{
    BackupContents contents;
    WZAVICodec reader;
    const std::u16string wide = platform::ToUtf16(path);
    if (reader.AVIDec::Open(wide.c_str(), true) != 0)
        return contents;
    contents.opened = true;
    if (const video_format_t* format = reader.GetVideoFormat()) {
        contents.width = format->width;
        contents.height = format->height;
    }
    chunk_buf_t* chunk = nullptr;
    const avi_reader_t* context = reader.GetContext();
    for (int32_t i = 0; i < context->IndexCount(); ++i) {
        if (context->index[static_cast<size_t>(i)].id == kFcc01wb) {
            ++contents.audioEntries;
            continue;
        }
        ++contents.videoEntries;
        if (reader.ReadChunkDataByIndex(&chunk, i))
            contents.frames.emplace_back(chunk->data, chunk->data + chunk->length);
    }
    // The loop hands the same chunk pointer to each read, so one release after it is enough.
    reader.FreeChunk(chunk);
    int32_t length = 0;
    uint8_t* gps = reader.ReadGPSData(&length);
    // A record cut off at the end is left out; the frame number is a record's first two bytes.
    for (int32_t at = 0; gps && at + static_cast<int32_t>(kGpsRecordSize) <= length; at += kGpsRecordSize) {
        uint16_t frame;
        std::memcpy(&frame, gps + at, 2);
        contents.gpsFrames.push_back(frame);
    }
    reader.FreeData(gps);
    uint8_t* header = reader.ReadHeaderData(&length);
    // With a header of another size headerFrames stays 0.
    if (header && length == static_cast<int32_t>(kWZAviHeaderSize))
        std::memcpy(&contents.headerFrames, header + offsetof(WZAviHeader, totalFrames), 4);
    reader.FreeData(header);
    return contents;
}

}  // namespace testsupport
