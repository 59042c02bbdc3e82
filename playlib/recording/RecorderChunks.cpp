/*
 * Walks the chunks behind a recording's first RIFF until one carries the wanted id.
 */
#include "recording/RecorderChunks.h"

#include "recording/AviFormat.h"

std::optional<RecorderChunk> FindRecorderChunk(FileIOInstance& file, uint32_t id)
{
    const int64_t fileSize = file.Position(kFileQuerySize);
    uint32_t riffLength = 0;
    if (fileSize < 8 || file.Seek(4, kFileSeekSet) != 4 || file.Read(&riffLength, 4) != 4)
        return std::nullopt;
    // A RIFF length leaves out its own 8 header bytes: with length 1000 the first chunk starts at
    // 1008, and if that holds 24 bytes the next starts at 1040, with no padding added.
    for (int64_t position = 8 + static_cast<int64_t>(riffLength); position + 8 <= fileSize;) {
        AviChunkHeader header;
        if (file.Seek(position, kFileSeekSet) != position || file.Read(&header, sizeof(header)) != sizeof(header) ||
            header.length == 0)
            return std::nullopt;
        const int64_t data = position + 8;
        if (data + header.length > fileSize)
            return std::nullopt;
        if (header.id == id)
            return RecorderChunk{data, header.length};
        position = data + header.length;
    }
    return std::nullopt;
}
