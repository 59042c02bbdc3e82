/*
 * Builds the GPS sample list of a recording and matches it to video frames. WalkGpsCursor is
 * called with rising frame numbers and keeps its place in the caller's cursor; GpsCursorAt sets
 * that cursor anew after a seek. Both expect samples in ascending frame order.
 */
#include "recording/GpsSamples.h"

#include <cstring>

#include "recording/GpsRecord.h"
#include "recording/FrameRecord.h"

std::vector<_GpsValEntry> ConvertGpsRecords(const uint8_t* data, int32_t length, std::string_view types)
{
    std::vector<_GpsValEntry> samples;
    if (!data || length <= 0)
        return samples;
    const size_t count = static_cast<size_t>(length) / kGpsRecordSize;
    samples.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        GpsRecord record;
        std::memcpy(&record, data + i * kGpsRecordSize, sizeof(record));
        if (types.find(record.type) != std::string_view::npos)
            samples.push_back(ConvertGpsRecord(record));
    }
    return samples;
}

GpsFrameSample WalkGpsCursor(const std::vector<_GpsValEntry>& samples, size_t* cursor, int32_t frameNumber)
{
    GpsFrameSample frame;
    if (samples.empty()) {
        frame.state = kFrameGpsNoFix;
        return frame;
    }
    if (*cursor >= samples.size())
        *cursor = samples.size() - 1;
    // Several samples may be passed in one call, and the latest wins. With samples at 0, 30 and
    // 60, frame 30 reports the second and leaves the cursor on the third, so frame 31 gets state
    // 0.
    while (samples[*cursor].time <= frameNumber) {
        const _GpsValEntry& sample = samples[*cursor];
        frame.state = sample.valid ? kFrameGpsFix : kFrameGpsNoFix;
        frame.sample = sample;
        // The cursor stays on the last sample, which is therefore reported again for later frames:
        // a last sample at 100 still counts at frame 160 but not at 161.
        if (*cursor + 1 == samples.size()) {
            if (static_cast<int64_t>(frameNumber) - sample.time > kGpsLastSampleReach)
                frame.state = kFrameGpsNoFix;
            break;
        }
        ++*cursor;
    }
    return frame;
}

size_t GpsCursorAt(const std::vector<_GpsValEntry>& samples, int32_t frameNumber)
{
    // The cursor rests on the sample already reached, so the next walk reports it at once.
    size_t cursor = 0;
    for (size_t i = 0; i < samples.size() && samples[i].time <= frameNumber; ++i)
        cursor = i;
    return cursor;
}
