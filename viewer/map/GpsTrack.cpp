/*
 * Answers time questions about one recording's samples. The gap list and the frame index are
 * derived from the samples but do not follow Assign or Clear, so RebuildGaps and BuildFrameIndex
 * have to run after the samples change, and the gaps also after a change of frame rate.
 */
#include "map/GpsTrack.h"

namespace {

// The first fix counts as reached this many seconds ahead of it.
constexpr int64_t kReachSeconds = 6;
// Samples further apart than this many seconds leave a gap; a seek looks back less than this.
constexpr int64_t kGapSeconds = 3;

uint32_t Unsigned(int64_t value)
{
    return static_cast<uint32_t>(value);
}

}  // namespace

int GpsTrack::GetFirstValidIndex() const
{
    for (size_t i = 0; i < m_samples.size(); ++i) {
        if (m_samples[i].valid != 0)
            return static_cast<int>(i);
    }
    return -1;
}

bool GpsTrack::IsGpsReached(int frame, int fps, bool recordingCurrent) const
{
    const int first = GetFirstValidIndex();
    if (!recordingCurrent || first < 0)
        return false;
    // At 30 frames a second, frame 100 reaches a first fix at frame 280 or earlier. The comparison
    // is unsigned, so a negative sample time counts as very late.
    return Unsigned(m_samples[first].time) <= Unsigned(int64_t{frame} + kReachSeconds * fps);
}

void GpsTrack::RebuildGaps(int fps)
{
    m_vecBlankArea.clear();
    for (size_t i = 0; i + 1 < m_samples.size(); ++i) {
        const int64_t from = m_samples[i].time;
        const int64_t to = m_samples[i + 1].time;
        // At 30 frames a second, samples 90 frames apart leave no gap and samples 91 apart do.
        if (to - from > kGapSeconds * fps)
            m_vecBlankArea.push_back({Unsigned(from), Unsigned(to)});
    }
}

bool GpsTrack::IsInBlankArea(int time) const
{
    const uint32_t at = Unsigned(time);
    for (const sGPSBLANKAREA& gap : m_vecBlankArea) {
        if (gap.start < at && at < gap.end)
            return true;
    }
    return false;
}

void GpsTrack::BuildFrameIndex(int frameCount)
{
    if (m_samples.empty())
        return;
    m_frameIndex.assign(frameCount > 0 ? static_cast<size_t>(frameCount) : 0, -1);
    // Walking backwards lets the earliest of several valid samples at one frame write last and
    // win.
    for (size_t i = m_samples.size(); i-- > 0;) {
        const int32_t time = m_samples[i].time;
        if (m_samples[i].valid != 0 && time >= 0 && static_cast<size_t>(time) < m_frameIndex.size())
            m_frameIndex[static_cast<size_t>(time)] = static_cast<int32_t>(i);
    }
}

std::optional<_GpsValEntry> GpsTrack::IndexedSampleBefore(int frame, int fps) const
{
    // At 30 frames a second, frame 100 looks at frames 100 down to 11, and frame 50 stops at frame
    // 1.
    for (int64_t k = 0; frame - k > 0 && k < kGapSeconds * fps; ++k) {
        const auto at = static_cast<size_t>(frame - k);
        if (at >= m_frameIndex.size())
            continue;
        const int32_t entry = m_frameIndex[at];
        // The index may stem from an earlier, longer track, so its entries are checked against the
        // present samples.
        if (entry >= 0 && static_cast<size_t>(entry) < m_samples.size())
            return m_samples[static_cast<size_t>(entry)];
    }
    return std::nullopt;
}

std::optional<_GpsValEntry> GpsTrack::GetGpsAt(int time, bool recordingCurrent) const
{
    const int first = GetFirstValidIndex();
    if (first < 0)
        return std::nullopt;
    // A valid sample was found, so the track is not empty and back() exists. It stands when the
    // loop finds no sample late enough.
    _GpsValEntry chosen = m_samples.back();
    for (size_t i = 0; i < m_samples.size(); ++i) {
        if (recordingCurrent && static_cast<int>(i) == first)
            continue;
        if (Unsigned(m_samples[i].time) >= Unsigned(time)) {
            chosen = m_samples[i];
            break;
        }
    }
    chosen.time = time;
    return chosen;
}
