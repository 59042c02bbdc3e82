#pragma once

#include <cstdint>

// The library's notifications to the window registered with WZ_SetMessageWnd_IF: one block of
// 22 numbers from WM_USER + 7000, and WM_WZ_REPAIR_KEPT just past it. WPARAM is always the
// controller the message goes through. The reserved numbers are never posted by the library; the
// viewer uses two of them between its own windows, and none of the six may take another meaning.
constexpr uint32_t kWmWzBase = 0x0400 + 7000;

enum WzNotification : uint32_t {
    WM_WZ_PLAY_STOPPED = kWmWzBase + 0,     // LPARAM 0: the end of the list was played
    WM_WZ_JOB_DONE = kWmWzBase + 1,         // LPARAM 0: a group job ended
    WM_WZ_JOB_PROGRESS = kWmWzBase + 2,     // LPARAM 0: one step of a group job; see below
    WM_WZ_PLAY_NEXT = kWmWzBase + 3,        // LPARAM the new list index
    WM_WZ_TOGGLE_PLAY = kWmWzBase + 4,      // reserved
    WM_WZ_UI_SHOW = kWmWzBase + 5,          // reserved
    WM_WZ_UI_HIDE = kWmWzBase + 6,          // reserved
    WM_WZ_GPS_DATA = kWmWzBase + 7,         // LPARAM a new _GpsValEntry; the receiver frees it with WZ_Delete
    WM_WZ_JOB_ERROR = kWmWzBase + 8,        // LPARAM -9: the group job did not run or failed; -11, -12 below
    WM_WZ_REPAIR_DONE = kWmWzBase + 9,      // LPARAM 0: the repair job finished its recordings
    WM_WZ_GPS_CLEAR = kWmWzBase + 10,       // reserved: no frame carries a GPS state that clears
    WM_WZ_GSENSOR_DATA = kWmWzBase + 11,    // LPARAM the player's sample block; copy it on arrival
    WM_WZ_GSENSOR_INFO = kWmWzBase + 12,    // LPARAM the player's GSensorInfo; read it on arrival
    WM_WZ_PLAY_TIME = kWmWzBase + 13,       // LPARAM the frame's time value, a frame number, or 0
    WM_WZ_FILE_CHANGED = kWmWzBase + 14,    // LPARAM the recording's number of frames
    WM_WZ_REDRAW_SLIDER = kWmWzBase + 15,   // LPARAM 0, right after WM_WZ_FILE_CHANGED
    WM_WZ_GSENSOR_CLOSED = kWmWzBase + 16,  // reserved for the viewer's own windows
    WM_WZ_MAP_REFRESH = kWmWzBase + 17,     // reserved
    WM_WZ_TOGGLE_WINDOW = kWmWzBase + 18,   // reserved for the viewer's own windows
    WM_WZ_DISK_CHANGED = kWmWzBase + 19,    // LPARAM 0: the open card can no longer be read
    WM_WZ_MAP_UPDATE = kWmWzBase + 20,      // LPARAM 0: a backup job starts
    WM_WZ_TIMED_VALUE = kWmWzBase + 21,     // LPARAM the value of the user-data mark reached
    WM_WZ_REPAIR_KEPT = kWmWzBase + 22,     // LPARAM a new WzRepairKept; the receiver frees it with WZ_Delete
};

static_assert(WM_WZ_PLAY_STOPPED == 8024 && WM_WZ_TIMED_VALUE == 8045, "notification block");
static_assert(WM_WZ_REPAIR_KEPT == 8046, "the repair's record, past the block");

// The value WM_WZ_JOB_ERROR carries.
constexpr intptr_t kWzJobErrorValue = -9;
// The value it carries when a job that writes to the card was refused because the open card
// may only be read; nothing was written.
constexpr intptr_t kWzJobReadOnlyValue = -11;
// The value it carries when the job's own files (a backup, a KML track) could not be made or
// written; the card is not at fault, and the library has named the file and the reason on the
// standard error stream.
constexpr intptr_t kWzJobOutputValue = -12;
// The values it carries when a job that writes to the card found the card damaged and wrote
// nothing, by the damaged part: the partition table, a boot sector, or the file table (its
// entries leave the recordings' clusters or share them).
constexpr intptr_t kWzJobDamagedPartitionTable = -13;
constexpr intptr_t kWzJobDamagedBootSector = -14;
constexpr intptr_t kWzJobDamagedFileTable = -15;
// The value it carries when a job that writes to the card found it no longer in the recorder's
// format (its first volume's label changed) and wrote nothing.
constexpr intptr_t kWzJobNotRecorderCard = -16;

// Why a repair wrote nothing of a recording it did not refuse.
enum class WzRepairNotNeeded : int {
    IndexWhole = 0,      // its index was there and agreed with its movie list
    NothingToWrite = 1,  // its index names a damaged chunk, yet the rebuilt index and header are the ones it has
};
constexpr int kWzRepairNotNeededSlots = 2;

// WM_WZ_JOB_PROGRESS carries 0 for a plain step: a repair sends one as it begins and one for
// each recording it repaired. Its step over a recording it wrote nothing of carries a positive
// value naming the recording (its index in the player's list) and why.
constexpr intptr_t WzRepairNotNeededValue(int listIndex, WzRepairNotNeeded why = WzRepairNotNeeded::IndexWhole)
{
    return static_cast<intptr_t>(listIndex) * kWzRepairNotNeededSlots + static_cast<int>(why) + 1;
}

struct WzRepairUnneeded {
    int listIndex;
    WzRepairNotNeeded why;
};

// The recording and the reason a positive progress value names.
constexpr WzRepairUnneeded WzDecodeRepairNotNeeded(intptr_t value)
{
    return {static_cast<int>((value - 1) / kWzRepairNotNeededSlots),
            static_cast<WzRepairNotNeeded>((value - 1) % kWzRepairNotNeededSlots)};
}

// The value WM_WZ_JOB_ERROR carries when a repair went through its recordings but left some as
// they were, unwritten; its progress notes have named each of them and why (below).
constexpr intptr_t kWzJobNotRepairedValue = -17;

// Why a repair left a recording as it was.
enum class WzRepairRefusal : int {
    NoFrameRate = 1,       // its header gives no frame rate
    MovieOutsideFile = 2,  // its header places the movie data or the index beyond the file or onto its data blocks
    ShortOfIndex = 3,      // its movie data reach less far than its own index: frames or sound would go
    Unreadable = 4,        // the library's reader does not open it whole even with a new index
    NoWholeFrame = 5,      // its own chunks hold no whole video frame
    ChunksPastIndex = 6,   // its own chunks run on past its movie list's length, where the index goes
};
constexpr int kWzRepairRefusalSlots = 8;

// A repair's step over a recording it left as it was carries a negative value naming the
// recording (its index in the player's list) and why.
constexpr intptr_t WzRepairRefusedValue(int listIndex, WzRepairRefusal why)
{
    return -(static_cast<intptr_t>(listIndex) * kWzRepairRefusalSlots + static_cast<int>(why));
}

struct WzRepairRefused {
    int listIndex;
    WzRepairRefusal why;
    constexpr bool operator==(const WzRepairRefused& other) const
    {
        return listIndex == other.listIndex && why == other.why;
    }
};

// The recording and the reason a negative progress value names.
constexpr WzRepairRefused WzDecodeRepairRefused(intptr_t value)
{
    return {static_cast<int>(-value / kWzRepairRefusalSlots),
            static_cast<WzRepairRefusal>(-value % kWzRepairRefusalSlots)};
}

// What a repair kept of one recording it wrote a new index for: WM_WZ_REPAIR_KEPT carries one,
// posted right before that recording's plain progress step.
struct WzRepairKept {
    int32_t listIndex;           // the recording, by its index in the player's list
    uint32_t frames;             // the frames the new index names, each once (not the repeats that pad a second)
    uint32_t framesPerSecond;    // the recording's frame rate
    double seconds;              // what the new index plays: its video entries, repeats included, at the frame rate
    uint32_t soundSeconds;       // the sound it names, a second for each sound chunk
    uint32_t unreadableSectors;  // sectors the card could not read that the repair crossed
    uint32_t lostFrames;         // the frames that stood in them
    uint32_t lostSoundSeconds;   // and the seconds of sound
    uint64_t chainEnd;       // the file offset where its own chunks end, behind the last one's user data or log block
    uint32_t sectorsBehind;  // the sectors from there to where its movie list closes, not added to the index
};
