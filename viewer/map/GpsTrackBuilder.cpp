/*
 * Builds a group's track in steps: Init sizes the entries, SetFile fills them, Merge shifts and
 * filters, and AppendTo and CountBefore read the result. Merge works on a copy of the input, so it
 * can run again after another SetFile without shifting times twice.
 */
#include "map/GpsTrackBuilder.h"

#include <cmath>
#include <cstdlib>

namespace {

// Neighbours this many frames apart or more are not compared.
constexpr int64_t kNeighbourFrames = 300;
// A neighbour further than this, in degrees of latitude or longitude, makes a jump.
constexpr double kJumpDegrees = 0.02;
constexpr double kFullCircle = 360.0;

}  // namespace

void CGpsTrackBuilder::Init(uint32_t count)
{
    m_input.assign(count, sGPSFILETRACK{});
    m_work.assign(count, sGPSFILETRACK{});
}

void CGpsTrackBuilder::SetFile(uint32_t index, const std::vector<_GpsValEntry>& samples, int32_t frameCount)
{
    if (index < m_input.size())
        m_input[index] = {samples, index, frameCount};
}

void CGpsTrackBuilder::Merge()
{
    int64_t offset = 0;
    for (size_t w = 0; w < m_input.size(); ++w) {
        m_work[w] = m_input[w];
        // With two recordings of 1800 frames in front, a sample at frame 10 of the third moves to
        // 3610.
        for (_GpsValEntry& sample : m_work[w].samples)
            sample.time = static_cast<int32_t>(sample.time + offset);
        offset += m_work[w].frameCount;
    }
    // Filtering starts only after every entry is shifted, because neighbours are looked up across
    // entries. Erasing in place means a sample meets the kept samples before it and the unfiltered
    // ones after it.
    for (size_t f = 0; f < m_work.size(); ++f) {
        std::vector<_GpsValEntry>& samples = m_work[f].samples;
        for (size_t j = 0; j < samples.size();) {
            if (Keeps(f, j))
                ++j;
            else
                samples.erase(samples.begin() + static_cast<std::ptrdiff_t>(j));
        }
    }
}

bool CGpsTrackBuilder::Keeps(size_t entry, size_t index) const
{
    // The very first sample stays even without a fix.
    if (entry == 0 && index == 0)
        return true;
    const _GpsValEntry& sample = m_work[entry].samples[index];
    // One agreeing neighbour is enough. With latitudes 10.00, 10.50 and 10.01 at frames 0, 30 and
    // 60, the middle sample agrees with neither and goes; the last is then compared with 10.00 and
    // stays.
    const bool consistent =
        ConsistentWith(sample, PrevSample(entry, index)) || ConsistentWith(sample, NextSample(entry, index));
    return consistent && sample.valid != 0;
}

bool CGpsTrackBuilder::ConsistentWith(const _GpsValEntry& sample, std::optional<Position> neighbour) const
{
    // A missing or distant neighbour proves no jump, so it counts as agreeing.
    if (!neighbour)
        return true;
    const _GpsValEntry& other = m_work[neighbour->entry].samples[neighbour->index];
    if (std::llabs(int64_t{sample.time} - other.time) >= kNeighbourFrames)
        return true;
    // Longitudes differ the short way round: 179.999 and -179.999 lie next to each other.
    return std::fabs(sample.latitude - other.latitude) <= kJumpDegrees &&
           std::fabs(std::remainder(sample.longitude - other.longitude, kFullCircle)) <= kJumpDegrees;
}

std::optional<CGpsTrackBuilder::Position> CGpsTrackBuilder::PrevSample(size_t entry, size_t index) const
{
    if (index > 0)
        return Position{entry, index - 1};
    // Entries with no samples, or none left after filtering, are passed over.
    for (size_t e = entry; e-- > 0;) {
        if (!m_work[e].samples.empty())
            return Position{e, m_work[e].samples.size() - 1};
    }
    return std::nullopt;
}

std::optional<CGpsTrackBuilder::Position> CGpsTrackBuilder::NextSample(size_t entry, size_t index) const
{
    if (index + 1 < m_work[entry].samples.size())
        return Position{entry, index + 1};
    for (size_t e = entry + 1; e < m_work.size(); ++e) {
        if (!m_work[e].samples.empty())
            return Position{e, 0};
    }
    return std::nullopt;
}

void CGpsTrackBuilder::AppendTo(std::vector<_GpsValEntry>& track) const
{
    for (const sGPSFILETRACK& entry : m_work)
        track.insert(track.end(), entry.samples.begin(), entry.samples.end());
}

// With 5, 0 and 7 samples kept, n = 2 gives 5 and n = 3 or more gives 12. This is also the offset
// of entry n's samples in a track that was empty before AppendTo.
uint32_t CGpsTrackBuilder::CountBefore(uint32_t n) const
{
    size_t count = 0;
    for (size_t e = 0; e < n && e < m_work.size(); ++e)
        count += m_work[e].samples.size();
    return static_cast<uint32_t>(count);
}
