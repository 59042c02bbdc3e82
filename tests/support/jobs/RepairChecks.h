#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "card/QDiskSystem.h"
#include "recording/AviFormat.h"
#include "recording/WZCardAVICodec.h"
#include "support/jobs/JobCard.h"

// What the repair tests look at after a repair: the index a recording's reader reads, and the
// older recordings a recording may have been laid over.
namespace jobtest {

// An index entry's chunk: id, offset and length, for comparing indexes.
using Named = std::tuple<uint32_t, uint32_t, uint32_t>;

inline std::vector<Named> Chunks(const std::vector<AviIndexEntry>& entries)
{
    std::vector<Named> chunks;
    for (const AviIndexEntry& entry : entries)
        chunks.emplace_back(entry.id, entry.offset, entry.length);
    return chunks;
}

// Opens the recording through the card reader; the index it reads, empty when it cannot open it.
inline std::vector<AviIndexEntry> ReadCardIndex(QDiskSystem& disk, const char16_t* name = u"PICT0001")
{
    WZCardAVICodec reader(&disk);
    if (reader.AVIDec::Open(name, true) != 0 || !reader.GetContext())
        return {};
    return reader.GetContext()->index;
}

// A recording that an older one in the same file could have been: other frames (longer, with
// another pattern) and, unless it is of the same camera, another sound rate, so that its chunks
// lie elsewhere than a newer one's.
inline RecordingShape OlderRecording(int seconds, bool sameCamera = false)
{
    RecordingShape older;
    older.seed = 7;
    older.frameBytes = 300;
    if (!sameCamera) {
        older.audioBytes = 8192;
        older.soundRate = 16160;
    }
    older.seconds = seconds;
    return older;
}

}  // namespace jobtest
