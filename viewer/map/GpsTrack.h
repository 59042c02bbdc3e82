#pragma once

#include "base/WZPlayLib.h"

#include <cstdint>
#include <optional>
#include <vector>

// A stretch of a track without samples: the frame times of two neighbouring samples that lie more
// than three seconds apart.
struct sGPSBLANKAREA {
    uint32_t start;
    uint32_t end;
};

// The GPS samples of one recording (normally the one being played), in the library's order, with
// what the player derives from them: the gaps, a per-frame index and the first fix. Times are frame
// numbers within the recording; a sample is valid when its valid byte is non-zero.
class GpsTrack {
public:
    void Assign(std::vector<_GpsValEntry> samples) { m_samples = std::move(samples); }
    void Clear() { m_samples.clear(); }

    bool HasGpsData() const { return !m_samples.empty(); }
    const std::vector<_GpsValEntry>& Samples() const { return m_samples; }
    // The first valid sample's index; -1 when there is none.
    int GetFirstValidIndex() const;
    // The first fix lies at most six seconds after the frame; never without a current recording.
    bool IsGpsReached(int frame, int fps, bool recordingCurrent) const;

    // Rebuilds the gap list for a frame rate.
    void RebuildGaps(int fps);
    const std::vector<sGPSBLANKAREA>& Gaps() const { return m_vecBlankArea; }
    // The time lies strictly inside a gap.
    bool IsInBlankArea(int time) const;

    // For each frame of a recording of frameCount frames, the first valid sample at exactly that
    // frame; kept as it was when the track holds no samples.
    void BuildFrameIndex(int frameCount);
    const std::vector<int32_t>& FrameIndex() const { return m_frameIndex; }
    // The indexed sample nearest before or at the frame, looking back less than three seconds and
    // never at frame 0; frames beyond the index have no sample.
    std::optional<_GpsValEntry> IndexedSampleBefore(int frame, int fps) const;

    // The sample that stands for a time: the first at or after it (passing over the first fix while
    // a recording is current), else the last; its time set to the time asked for. Nullopt when the
    // track holds no valid sample.
    std::optional<_GpsValEntry> GetGpsAt(int time, bool recordingCurrent) const;

private:
    std::vector<_GpsValEntry> m_samples;
    std::vector<sGPSBLANKAREA> m_vecBlankArea;
    std::vector<int32_t> m_frameIndex;
};
