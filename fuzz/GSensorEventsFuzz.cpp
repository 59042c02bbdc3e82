// The G-sensor graph's rows and events as the viewer makes them from what the library hands
// it: the information record, the sample block, and the recording's user data as an index block
// of (chunk, offset, length) triples and a data block. The graph builds its rows from the block
// and the record; the user data are read through the viewer's own reader, the thresholds and the
// Z direction from its first entry, as the main window does; then the classification runs over
// the whole recording (the map's crash points) and row by row (the graph's markers and the RO1
// state).
//
// Input: the 7-byte information record, the frame-rate byte, a byte of switches (bit 0 the
// five-frames-a-second mode, bits 1 to 3 an axis hidden, bits 4 to 7 a ToolBox display switch
// off), then three blocks each led by its 32-bit little-endian length: samples, index, data.
//
// Besides the sanitizers, the target checks what the graph and the map page rely on: no more
// rows than whole samples in the block; every event lies on a row, carries a known type and a
// span only for speed over; every event reaches the page as one well-formed call; a row's
// markers are in the list of their type.
//
// The seeds are made with `ondra-rec make`'s content: G-sensor tracks with peaks, and user data
// with thresholds and tags, passed through the library's sample conversion.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gsensor/CrashPositions.h"
#include "recording/GSensorConvert.h"
#include "gsensor/GSensorEvents.h"
#include "gsensor/GraphRows.h"
#include "GsensorTrack.h"
#include "app/LibraryExportTable.h"
#include "RecordingOptions.h"
#include "gsensor/UserData.h"
#include "UserDataRecord.h"
#include "support/FuzzTarget.h"
#include "tests/viewer/gsensor/PageMap.h"

namespace {

constexpr int32_t kLastType = static_cast<int32_t>(GEventType::kAssistBraking);

void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "GSensorEventsFuzz: %s\n", what);
        std::abort();
    }
}

// ---- The input ----

struct Input {
    GSensorInfo info{};
    uint8_t frameRate = 0;
    uint8_t switches = 0;
    std::vector<uint8_t> samples;
    std::vector<uint8_t> index;
    std::vector<uint8_t> data;
};

// The next block led by its length; a length past the input takes what is left.
std::vector<uint8_t> Block(const uint8_t*& at, const uint8_t* end)
{
    uint32_t length = 0;
    const size_t head = std::min<size_t>(sizeof length, static_cast<size_t>(end - at));
    std::memcpy(&length, at, head);
    at += head;
    const size_t taken = std::min<size_t>(length, static_cast<size_t>(end - at));
    std::vector<uint8_t> block(at, at + taken);
    at += taken;
    return block;
}

bool Parse(const uint8_t* bytes, size_t size, Input* input)
{
    constexpr size_t kHead = sizeof(GSensorInfo) + 2;
    if (size < kHead)
        return false;
    std::memcpy(&input->info, bytes, sizeof(GSensorInfo));
    input->frameRate = bytes[sizeof(GSensorInfo)];
    input->switches = bytes[sizeof(GSensorInfo) + 1];
    const uint8_t* at = bytes + kHead;
    const uint8_t* end = bytes + size;
    input->samples = Block(at, end);
    input->index = Block(at, end);
    input->data = Block(at, end);
    return true;
}

std::vector<uint8_t> Serialize(const Input& input)
{
    std::vector<uint8_t> bytes(sizeof(GSensorInfo));
    std::memcpy(bytes.data(), &input.info, sizeof(GSensorInfo));
    bytes.push_back(input.frameRate);
    bytes.push_back(input.switches);
    for (const std::vector<uint8_t>* block : {&input.samples, &input.index, &input.data}) {
        const auto length = static_cast<uint32_t>(block->size());
        const auto* lengthBytes = reinterpret_cast<const uint8_t*>(&length);
        bytes.insert(bytes.end(), lengthBytes, lengthBytes + sizeof length);
        bytes.insert(bytes.end(), block->begin(), block->end());
    }
    return bytes;
}

// ---- The library's side: the user-data blocks handed out and released ----

struct HandedUserData {
    static const Input* input;

    static uint8_t* Copy(const std::vector<uint8_t>& bytes)
    {
        auto* block = new uint8_t[bytes.size() + 1];
        if (!bytes.empty())
            std::memcpy(block, bytes.data(), bytes.size());
        return block;
    }
    static int32_t Read(MediaPlayCtrl*, int32_t, uint8_t** index, int32_t* indexLength, uint8_t** data,
                        int32_t* dataLength)
    {
        *index = Copy(input->index);
        *indexLength = static_cast<int32_t>(input->index.size());
        *data = Copy(input->data);
        *dataLength = static_cast<int32_t>(input->data.size());
        return 1;
    }
    static void Delete(void* block) { delete[] static_cast<uint8_t*>(block); }
};
const Input* HandedUserData::input = nullptr;

GEventRules Rules(const Input& input, const std::vector<UserDataEntry>& entries)
{
    GEventRules rules;
    if (!entries.empty()) {
        rules.thresholds = ReadGThresholds(entries.front());
        rules.zFlipped = IsUserDataGP2(entries.front());
    }
    const auto bit = [&](int n) { return (input.switches >> n & 1) != 0; };
    rules.fiveFps = bit(0);
    rules.shown = {!bit(1), !bit(2), !bit(3)};
    rules.display = {!bit(4), !bit(5), !bit(6), !bit(7)};
    return rules;
}

// ---- What the graph and the page rely on ----

bool InItsList(const RowMarker& marker)
{
    const auto type = static_cast<int32_t>(marker.type);
    switch (marker.list) {
    case MarkerList::kSpeedOver: return marker.type == GEventType::kSpeedOver;
    case MarkerList::kThreshold: return type >= 0 && type <= static_cast<int32_t>(GEventType::kRise);
    case MarkerList::kManualLock: return marker.type == GEventType::kManualLock;
    case MarkerList::kEmergency: return marker.type == GEventType::kEmergency;
    case MarkerList::kParking: return marker.type == GEventType::kParking;
    case MarkerList::kDriveAssist:
        return type >= static_cast<int32_t>(GEventType::kAssistSteering) && type <= kLastType;
    }
    return false;
}

void CheckPoints(const std::vector<CrashPoint>& points, size_t rowCount)
{
    for (const CrashPoint& p : points) {
        const auto type = static_cast<int32_t>(p.type);
        Check(p.row >= 0 && static_cast<size_t>(p.row) < rowCount, "an event lies past the rows");
        Check(type >= 0 && type <= kLastType, "an event has no known type");
        Check(p.type == GEventType::kSpeedOver ? p.span >= 1 : p.span == kNoSpan, "an event has a wrong span");
    }
}

void CheckScripts(const std::vector<std::string>& scripts, size_t points)
{
    Check(scripts.size() == points, "not one page call per event");
    for (const std::string& script : scripts) {
        Check(script.rfind("AddCrashPos(", 0) == 0 && script.back() == ')', "a page call is cut short");
        Check(std::count(script.begin(), script.end(), ',') == 12, "a page call has not its thirteen values");
    }
}

}  // namespace

bool fuzz::MakeSeeds(const std::string& directory)
{
    struct Seed {
        const char* name;
        RecordingOptions options;
        uint8_t switches;
    };
    RecordingOptions tagged;
    tagged.seconds = 6;
    tagged.fps = 10;
    tagged.peaks = {{1, 'x', 800}, {3, 'y', -400}, {4, 'z', 100}};
    tagged.tags = {{1, "SO", 0, 0, 0}, {2, "SO", 0, 0, 0}, {3, "SO", 0, 0, 0}, {2, "DA", 0, 0, 0}, {2, "DB", 0, 0, 0},
                   {4, "ML", 0, 0, 0}, {4, "EL", 0, 0, 0}, {5, "PL", 0, 0, 0}, {5, "DH", 0, 0, 0}, {0, "RO", 0, 0, 0}};
    RecordingOptions fiveFps = tagged;
    fiveFps.fps = 5;
    RecordingOptions bare;
    bare.seconds = 3;
    bare.fps = 30;
    bare.peaks = {{1, 'z', -600}};
    bare.userData.thresholdsWritten = false;
    bare.userData.zFlipped = true;
    const Seed seeds[] = {{"tagged", tagged, 0}, {"five-fps", fiveFps, 1}, {"bare", bare, 0x52}};
    for (const Seed& seed : seeds) {
        Input input;
        const std::vector<uint8_t> records = GsensorRecordBytes(GsensorRecords(seed.options, seed.options.tags));
        std::vector<GSENSOR_VALENTRY> samples;
        const uint8_t gains[3] = {kGsensorGain, kGsensorGain, kGsensorGain};
        AppendGSensorSamples(records.data(), static_cast<int32_t>(records.size()), gains, &samples);
        input.samples.resize(samples.size() * sizeof(GSENSOR_VALENTRY));
        std::memcpy(input.samples.data(), samples.data(), input.samples.size());
        input.info.length = static_cast<int32_t>(input.samples.size());
        input.frameRate = static_cast<uint8_t>(seed.options.fps);
        input.switches = seed.switches;
        for (int second = 0; second < seed.options.seconds; ++second) {
            const std::vector<uint8_t> record = UserDataRecord(second, seed.options.tags, seed.options.userData);
            const UserDataIndexEntry entry{second, static_cast<int32_t>(input.data.size()),
                                           static_cast<int32_t>(record.size())};
            const auto* entryBytes = reinterpret_cast<const uint8_t*>(&entry);
            input.index.insert(input.index.end(), entryBytes, entryBytes + sizeof entry);
            input.data.insert(input.data.end(), record.begin(), record.end());
        }
        if (!fuzz::WriteSeed(directory, seed.name, Serialize(input)))
            return false;
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input;
    if (!Parse(data, size, &input))
        return 0;
    HandedUserData::input = &input;
    LibraryExportTable library;
    library.WZ_Media_ReadUserData_IF = &HandedUserData::Read;
    library.WZ_DeleteArr = &HandedUserData::Delete;
    CUserData userData(library);
    userData.ReadUserData(nullptr, 0);
    const std::vector<UserDataEntry> entries = userData.Entries();

    // The rows as the graph builds them from the block, as long as the information record says.
    const std::vector<GSensorRow> rows =
        BuildGraphRows(input.samples.data(), input.samples.size(), input.info.length, input.frameRate).rows;
    Check(rows.size() <= input.samples.size() / sizeof(GSENSOR_VALENTRY), "more rows than samples in the block");
    const GEventSource source{rows.data(), rows.size(), &entries, input.frameRate};
    const GEventRules rules = Rules(input, entries);

    const std::vector<CrashPoint> points = CrashPointList(source, rules);
    CheckPoints(points, rows.size());
    gsensortest::PageMap page;
    CreateCrashPosList(&page, source, rules, {0, 1, false});
    CheckScripts(page.scripts, rows.empty() ? 0 : points.size());

    // The rows, and one before and one past them.
    for (int64_t row = -1; row <= static_cast<int64_t>(rows.size()); ++row) {
        for (const RowMarker& marker : MarkRow(source, rules, static_cast<int32_t>(row)).markers)
            Check(InItsList(marker), "a marker is in another type's list");
        const int32_t ro1 = EntryRo1(source, static_cast<int32_t>(row));
        Check(ro1 >= -1 && ro1 <= 1, "the RO1 state is none of on, off and unknown");
    }
    return 0;
}
