#pragma once

#include "base/WZPlayLib.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// One loaded recording as the main window keeps it (packed, in this order).
#pragma pack(push, 1)
struct RecordEntry {
    int64_t start;          // seconds since 1970, local time of the recorder's date
    int64_t end;            // start + whole seconds of the frames; 0 without frames
    int64_t timelineStart;  // where the recording sits on its group's time line
    int64_t timelineEnd;
    double fraction;    // the part of a second the frames run past their whole seconds
    int32_t groupMark;  // its own index for a group's first record and the table's last, else 0
    int32_t group;      // row of the group list, from 0
    uint8_t lockFlags;  // 0x02 manual lock, 0x08 event lock, 0x10 parking
    uint8_t attribute;
    double duration;
    uint8_t repairable;  // 1: a broken recording
    uint8_t resolution;  // 1 HD, 2 VGA, 3 NTSC, 4 PAL, 5 2CH, 6 SD
    uint16_t sizeMiB;
    uint8_t segment;
    int32_t frameCount;
    uint8_t frameRate;  // 5 marks a parking recording
};
#pragma pack(pop)
static_assert(sizeof(RecordEntry) == 68, "RecordEntry: packed");

constexpr uint8_t kLockedFlags = 0x0A;
inline bool IsLocked(const RecordEntry& record)
{
    return (record.lockFlags & kLockedFlags) != 0;
}

// The recordings of the open source, in the library's list order, joined into groups of
// recordings that follow each other closely.
class RecordTable {
public:
    static constexpr int kCapacity = 256;
    enum class LoadResult { Loaded, NoRecords, TooMany };
    // The library's record after the one given, or none at the end.
    using NextRecord = std::function<const WZFileInfo*(const WZFileInfo*)>;

    struct GroupTotal {
        double duration = 0.0;  // first recording's start to the last one's end, seconds
        double sizeMiB = 0.0;
    };

    // Reads the whole list; a list longer than the table's capacity is refused as a whole and
    // leaves the table empty.
    LoadResult Load(const WZFileInfo* first, const NextRecord& next);
    void Clear();

    int Count() const { return m_count; }
    int GroupCount() const { return m_groups; }
    const RecordEntry& operator[](int index) const { return m_records[static_cast<size_t>(index)]; }
    // Duration and size of each group, by group index.
    std::vector<GroupTotal> GroupTotals() const;
    // The group's recordings are no longer locked.
    void ClearLockFlags(int group);

private:
    void Fill(RecordEntry& record, const WZFileInfo& info) const;
    void StartGroup(int index);
    bool Joins(const RecordEntry& record, const RecordEntry& previous) const;

    std::array<RecordEntry, kCapacity> m_records{};
    int m_count = 0;
    int m_groups = 0;
};
