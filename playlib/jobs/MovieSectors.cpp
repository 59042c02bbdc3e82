/*
 * Reads a recording's sectors through a few cached blocks and remembers which ones the drive could
 * not read, so that damaged places cost few failing reads. Sector looks in the cache, then in the
 * known unreadable runs, and only then has Load read ahead; Bytes, Readable and UnreadableIn build
 * on it. ReadableFrom finds the end of a damaged run with single-sector probes. Offsets count from
 * the recording's start until ReadAt adds m_fileStart.
 */
#include "jobs/MovieSectors.h"

#include <algorithm>
#include <iterator>

#include "card/CardLayout.h"
#include "jobs/CardJobDrive.h"

namespace {

constexpr uint64_t kLargestRead = 1u << 20;
// Where a large read failed, the sectors are read in pieces of this size, and where a piece
// failed, one by one: a scattered damaged sector costs about two failing reads, not the dozen
// a halving search takes.
constexpr uint64_t kPieceRead = 32u << 10;

// Runs map a start to the end behind it and do not overlap, so only the last run starting at or
// before `at` can hold it. In a run from 10 to 20, 19 is inside and 20 is not.
bool Inside(const std::map<uint64_t, uint64_t>& runs, uint64_t at)
{
    const auto after = runs.upper_bound(at);
    return after != runs.begin() && std::prev(after)->second > at;
}

// Merges runs that overlap or touch, which keeps them disjoint for Inside: adding 10 to 20 between
// 0 to 10 and 20 to 30 leaves one run, 0 to 30.
void AddRun(std::map<uint64_t, uint64_t>& runs, uint64_t from, uint64_t to)
{
    auto next = runs.upper_bound(from);
    if (next != runs.begin() && std::prev(next)->second >= from) {
        --next;
        from = next->first;
    }
    while (next != runs.end() && next->first <= to) {
        to = std::max(to, next->second);
        next = runs.erase(next);
    }
    runs[from] = to;
}

}  // namespace

MovieSectors::MovieSectors(CardJobDrive& drive, uint64_t fileStart, uint64_t end)
    : m_drive(drive), m_fileStart(fileStart), m_end(end)
{
}

// Null for an offset off the sector boundary, a sector not wholly inside the file, or one that
// cannot be read. The pointer leads into a cached block that a later read may overwrite, so use or
// copy the bytes before asking for another sector.
const uint8_t* MovieSectors::Sector(uint64_t at)
{
    if (at % kCardSectorSize != 0 || at + kCardSectorSize > m_end)
        return nullptr;
    if (const uint8_t* cached = Cached(at))
        return cached;
    return KnownUnreadable(at) ? nullptr : Load(at);
}

const uint8_t* MovieSectors::Cached(uint64_t at)
{
    for (Block& block : m_blocks) {
        if (at >= block.at && at + kCardSectorSize <= block.end) {
            block.used = ++m_uses;
            return block.bytes.data() + (at - block.at);
        }
    }
    return nullptr;
}

bool MovieSectors::KnownUnreadable(uint64_t at) const
{
    return Inside(m_unreadable, at);
}

void MovieSectors::MarkUnreadable(uint64_t from, uint64_t to)
{
    AddRun(m_unreadable, from, to);
}

uint64_t MovieSectors::UnknownUpTo(uint64_t at, uint64_t span) const
{
    // Ends at the last whole sector and before the next unreadable run, so that reading ahead does
    // not touch a sector known to fail.
    uint64_t end = std::min(at + span, m_end / kCardSectorSize * kCardSectorSize);
    const auto next = m_unreadable.upper_bound(at);
    if (next != m_unreadable.end())
        end = std::min(end, next->first);
    return end;
}

uint64_t MovieSectors::ReadSpan(uint64_t at) const
{
    if (Inside(m_failedPieces, at))
        return kCardSectorSize;
    return Inside(m_failedReads, at) ? kPieceRead : kLargestRead;
}

const uint8_t* MovieSectors::Load(uint64_t at)
{
    // A failed span is recorded, which makes ReadSpan choose the next smaller one, so a sector
    // costs at most three reads. The record also spares its neighbours the larger read.
    for (;;) {
        const uint64_t span = ReadSpan(at);
        const uint64_t end = UnknownUpTo(at, span);
        if (ReadInto(at, end - at))
            return Cached(at);
        if (span == kCardSectorSize) {
            MarkUnreadable(at, at + kCardSectorSize);
            return nullptr;
        }
        AddRun(span == kLargestRead ? m_failedReads : m_failedPieces, at, end);
    }
}

// Reads one sector without reading ahead, since a large read inside a damaged run would likely
// fail.
bool MovieSectors::Probe(uint64_t at)
{
    if (Cached(at))
        return true;
    if (KnownUnreadable(at))
        return false;
    if (ReadInto(at, kCardSectorSize))
        return true;
    MarkUnreadable(at, at + kCardSectorSize);
    return false;
}

bool MovieSectors::ReadInto(uint64_t at, uint64_t bytes)
{
    // The block unused for longest gives way.
    Block& block = *std::min_element(std::begin(m_blocks), std::end(m_blocks),
                                     [](const Block& a, const Block& b) { return a.used < b.used; });
    block.bytes.resize(static_cast<size_t>(bytes));
    if (!ReadAt(at, block.bytes.data(), bytes)) {
        // The failed read may have overwritten part of the block, so its old contents are dropped
        // too.
        block = Block{};
        return false;
    }
    block.at = at;
    block.end = at + bytes;
    block.used = ++m_uses;
    return true;
}

bool MovieSectors::Bytes(uint64_t at, size_t count, uint8_t* out)
{
    while (count > 0) {
        const uint64_t sectorAt = at / kCardSectorSize * kCardSectorSize;
        const uint8_t* sector = Sector(sectorAt);
        if (!sector)
            return false;
        const size_t inside = static_cast<size_t>(at - sectorAt);
        // Ten bytes starting 4 before a sector boundary are copied as 4 and then 6. If the second
        // sector fails, `out` already holds the first 4.
        const size_t taken = std::min(count, static_cast<size_t>(kCardSectorSize) - inside);
        std::copy(sector + inside, sector + inside + taken, out);
        out += taken;
        at += taken;
        count -= taken;
    }
    return true;
}

bool MovieSectors::Readable(uint64_t from, uint64_t to)
{
    for (uint64_t at = from; at < to; at += kCardSectorSize) {
        if (!Sector(at))
            return false;
    }
    return true;
}

uint64_t MovieSectors::UnreadableIn(uint64_t from, uint64_t to)
{
    uint64_t sectors = 0;
    for (uint64_t at = from; at < to;) {
        if (Sector(at)) {
            at += kCardSectorSize;
            continue;
        }
        const uint64_t readable = ReadableFrom(at, to);
        // The run counts by its length, without reading its sectors one by one.
        sectors += (readable - at) / kCardSectorSize;
        at = readable;
    }
    return sectors;
}

uint64_t MovieSectors::ReadableFrom(uint64_t at, uint64_t limit)
{
    limit = std::min(limit, m_end / kCardSectorSize * kCardSectorSize);
    if (limit <= at)
        return at;
    // Ahead in growing steps to a sector the drive reads...
    uint64_t unreadable = at;
    uint64_t readable = limit;
    // The sector at `at` is taken as unreadable. If the drive reads again from sector at + 5, the
    // probes at +1, +2 and +4 fail and +8 succeeds; halving then tries +6 and +5, and +5 is
    // returned. If no probe succeeds, the limit serves as the upper bound.
    for (uint64_t step = kCardSectorSize; at + step < limit; step *= 2) {
        if (Probe(at + step)) {
            readable = at + step;
            break;
        }
        unreadable = at + step;
    }
    // ...then back to where the run ends between the last step that failed and that one.
    while (readable - unreadable > kCardSectorSize) {
        const uint64_t middle = unreadable + (readable - unreadable) / kCardSectorSize / 2 * kCardSectorSize;
        (Probe(middle) ? readable : unreadable) = middle;
    }
    // Marks the whole stretch, including sectors the steps jumped over, so they are not tried
    // again.
    MarkUnreadable(at, readable);
    return readable;
}

bool MovieSectors::ReadAt(uint64_t at, uint8_t* bytes, uint64_t count)
{
    // The count fits 32 bits because the spans end at kLargestRead.
    return m_drive.SeekDevice(static_cast<int64_t>(m_fileStart + at), kSeekFromBegin) &&
           m_drive.ReadDevice(bytes, static_cast<uint32_t>(count));
}
