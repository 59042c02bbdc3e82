#pragma once

#include "base/WZPlayLib.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The samples one recording of a group gives to the group's track.
struct sGPSFILETRACK {
    std::vector<_GpsValEntry> samples;
    // The recording's place in the group, 0 for the group's first.
    uint32_t index = 0;
    int32_t frameCount = 0;
};

// Joins the tracks of a group's recordings into one, with times counted from the start of the
// group's first recording, and drops the samples without a fix and the isolated jumps. A group
// holds up to 256 recordings, so every count here is 32 bits wide.
class CGpsTrackBuilder {
public:
    // A sample's place: entry (recording) and position within it.
    struct Position {
        size_t entry;
        size_t index;
    };

    // Makes count fresh entries.
    void Init(uint32_t count);
    // Entry [index]: a copy of the samples and the recording's frame count; ignored beyond the entries.
    void SetFile(uint32_t index, const std::vector<_GpsValEntry>& samples, int32_t frameCount);
    // Offsets every time by the frames of the recordings before it, then filters.
    void Merge();
    // The merged samples of all entries, in order, appended to the track.
    void AppendTo(std::vector<_GpsValEntry>& track) const;
    // The merged samples of entries 0 to n - 1.
    uint32_t CountBefore(uint32_t n) const;
    // The neighbouring samples across entries; nullopt when there is none.
    std::optional<Position> PrevSample(size_t entry, size_t index) const;
    std::optional<Position> NextSample(size_t entry, size_t index) const;

    uint32_t EntryCount() const { return static_cast<uint32_t>(m_input.size()); }
    const sGPSFILETRACK& Merged(size_t entry) const { return m_work[entry]; }

private:
    bool Keeps(size_t entry, size_t index) const;
    bool ConsistentWith(const _GpsValEntry& sample, std::optional<Position> neighbour) const;

    std::vector<sGPSFILETRACK> m_input;
    std::vector<sGPSFILETRACK> m_work;
};
