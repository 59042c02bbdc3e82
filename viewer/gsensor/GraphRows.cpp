#include "gsensor/GraphRows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr double kRawPerG = 512.0;
constexpr double kMaxG = 16.0;
// The recorder writes five samples a second.
constexpr double kSamplesPerSecond = 5.0;
// Without a frame rate samples are taken as far apart as no recording's are.
constexpr double kUnknownStep = 1000.0;
// A sample up to this many frames later than expected still follows on directly.
constexpr double kLateFrames = 2.0;
constexpr int kRawLevel1 = 256;
constexpr int kRawLevel2 = 512;
constexpr int kRawLevel3 = 768;

GSENSOR_VALENTRY SampleAt(const uint8_t* block, size_t index)
{
    GSENSOR_VALENTRY sample;
    std::memcpy(&sample, block + index * sizeof(GSENSOR_VALENTRY), sizeof(sample));
    return sample;
}

double ToG(int16_t raw)
{
    return std::clamp(raw / kRawPerG, -kMaxG, kMaxG);
}

uint32_t ClampFrame(int64_t frame)
{
    return static_cast<uint32_t>(std::min<int64_t>(frame, std::numeric_limits<uint32_t>::max()));
}

GraphLevel SampleLevel(const GSENSOR_VALENTRY& sample)
{
    return std::max({RawLevel(sample.x), RawLevel(sample.y), RawLevel(sample.z)});
}

// The frames of the samples, read on past the 16-bit stamps; empty slots stay kEmptySlot.
constexpr int64_t kEmptySlot = -1;
constexpr int64_t kStampRange = 0x10000;
constexpr int kWrapDrop = 0x8000;

std::vector<int64_t> SampleFrames(const uint8_t* block, size_t count)
{
    std::vector<int64_t> frames(count, kEmptySlot);
    int64_t wraps = 0;
    int previous = 0;
    for (size_t i = 0; i < count; ++i) {
        const int stamp = SampleAt(block, i).frameNumber;
        if (i > 0 && stamp == 0)
            continue;
        if (previous - stamp > kWrapDrop)
            wraps += kStampRange;
        previous = stamp;
        frames[i] = wraps + stamp;
    }
    return frames;
}

// The sample after `index` that is not an empty slot, or the count when none is left.
size_t NextFilled(const std::vector<int64_t>& frames, size_t index)
{
    size_t next = index + 1;
    while (next < frames.size() && frames[next] == kEmptySlot)
        ++next;
    return next;
}

}  // namespace

GraphLevel RawLevel(int raw)
{
    const int magnitude = std::abs(raw);
    if (magnitude > kRawLevel3)
        return GraphLevel::TwoG;
    if (magnitude > kRawLevel2)
        return GraphLevel::OneAndHalfG;
    if (magnitude > kRawLevel1)
        return GraphLevel::OneG;
    return GraphLevel::HalfG;
}

GraphRows BuildGraphRows(const uint8_t* block, size_t blockLength, int32_t announcedLength, uint8_t frameRate)
{
    GraphRows result;
    const size_t announced = announcedLength > 0 ? static_cast<size_t>(announcedLength) : 0;
    const size_t count = block ? std::min(announced, blockLength) / sizeof(GSENSOR_VALENTRY) : 0;
    if (count == 0)
        return result;
    const double step = frameRate != 0 ? frameRate / kSamplesPerSecond : kUnknownStep;
    const std::vector<int64_t> frames = SampleFrames(block, count);
    result.rows.reserve(count);
    size_t base = 0;
    int repeats = 0;
    size_t walked = 0;
    while (result.rows.size() < count) {
        const GSENSOR_VALENTRY sample = SampleAt(block, base);
        const int64_t frame = frames[base] + static_cast<int64_t>(repeats * step);
        result.rows.push_back(GSensorRow{ToG(sample.x), ToG(sample.y), ToG(sample.z), ClampFrame(frame)});
        result.level = std::max(result.level, SampleLevel(sample));
        walked = NextFilled(frames, walked);
        if (walked >= count)
            break;
        const size_t next = NextFilled(frames, base);
        const double expected = (repeats + 1) * step;
        if (static_cast<double>(frames[next] - frames[base]) > expected + kLateFrames) {
            ++repeats;
        } else {
            base = next;
            repeats = 0;
        }
    }
    return result;
}
