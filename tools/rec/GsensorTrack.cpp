/*
 * Computes an acceleration track from the options and events alone, with no random part, so equal
 * input gives equal records. Periodic waves supply the base value of every sample, and one sample
 * in each second can also take an event and then the peaks. The byte copy and the header must be
 * made from the same records, or the header's length will not match the data.
 */
#include "GsensorTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

void ApplyPeaks(const std::vector<GsensorPeak>& peaks, int second, RecorderGsensorRecord* record)
{
    // Peaks are applied in list order, so the last one for the same second and axis wins.
    for (const GsensorPeak& peak : peaks) {
        if (peak.second != second)
            continue;
        int16_t* axis = peak.axis == 'x' ? &record->x : peak.axis == 'y' ? &record->y : &record->z;
        *axis = peak.raw;
    }
}

}  // namespace

std::vector<RecorderGsensorRecord> GsensorRecords(const RecordingOptions& options,
                                                  const std::vector<MarkedEvent>& events)
{
    // At zero fps the inner loop does not run, so nothing is divided by perSecond.
    const int perSecond = std::min(kGsensorSamplesPerSecond, options.fps);
    std::vector<RecorderGsensorRecord> records;
    for (int second = 0; second < options.seconds; ++second) {
        const auto event =
            std::find_if(events.begin(), events.end(), [second](const MarkedEvent& e) { return e.second == second; });
        for (int k = 0; k < perSecond; ++k) {
            const double t = second + static_cast<double>(k) / perSecond;
            RecorderGsensorRecord r{};
            // Multiplies before dividing to spread samples over the frames: at 25 fps, sample 3 of
            // second 2 falls on frame 50 + 75 / 10 = 57.
            r.frame = static_cast<uint16_t>(second * options.fps + k * options.fps / perSecond);
            r.x = static_cast<int16_t>(std::lround(20 * std::sin(2 * M_PI * t / 4)));
            r.y = static_cast<int16_t>(std::lround(15 * std::cos(2 * M_PI * t / 3)));
            r.z = static_cast<int16_t>(std::lround(10 * std::sin(2 * M_PI * t)));
            if (k == perSecond / 2) {
                if (event != events.end()) {
                    r.x = static_cast<int16_t>(r.x + event->x);
                    r.y = static_cast<int16_t>(r.y + event->y);
                    r.z = static_cast<int16_t>(r.z + event->z);
                }
                // Must follow the event's addition, otherwise the jolt would be added on top of
                // the requested raw value.
                ApplyPeaks(options.peaks, second, &r);
            }
            records.push_back(r);
        }
    }
    return records;
}

std::vector<uint8_t> GsensorRecordBytes(const std::vector<RecorderGsensorRecord>& records)
{
    std::vector<uint8_t> bytes(records.size() * sizeof(RecorderGsensorRecord));
    if (!records.empty())
        std::memcpy(bytes.data(), records.data(), bytes.size());
    return bytes;
}

GsensorChunkHeader GsensorHeaderFor(const std::vector<RecorderGsensorRecord>& records)
{
    GsensorChunkHeader header{};
    header.dataLength = static_cast<uint32_t>(records.size() * sizeof(RecorderGsensorRecord));
    std::fill(std::begin(header.params), std::end(header.params), kGsensorGain);
    return header;
}
