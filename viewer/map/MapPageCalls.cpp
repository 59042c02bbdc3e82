/*
 * Answers the map page's calls and keeps the state behind them: one state record, the loaded GPS
 * track, and the current recording's place in its group. Recordings, samples and the playing row
 * are asked from the host on each call, while the track and the group position last until
 * replaced. A load fills the track, seeks and position updates read it or write the state, and the
 * state goes to the page as one message or as single numbers. Recording numbers are 1-based but
 * table rows are 0-based, so most methods convert between the two and check the range first.
 */
#include "map/MapPageCalls.h"

#include "map/GpsTrackBuilder.h"
#include "map/MapScriptAddress.h"
#include "map/MapStringIds.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

namespace {

// The event kinds' names by kind: five impact directions, then the other kinds.
constexpr std::array<uint32_t, 12> kMarkNames = {
    MapString::kImpactDetection, MapString::kImpactDetection,    MapString::kImpactDetection,
    MapString::kImpactDetection, MapString::kImpactDetection,    MapString::kManualLock,
    MapString::kEmergencyStop,   MapString::kSpeedOver,          MapString::kParkingWatch,
    MapString::kAbruptSteering,  MapString::kSuddenAcceleration, MapString::kSlamOnTheBrake};

std::u16string Decimal(int64_t value)
{
    return platform::ToUtf16(std::to_string(value));
}

// The leading decimal number of a text (white space and a sign before it allowed), 0 when there
// is none; kept within int.
int LeadingNumber(const std::u16string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Tested after each digit, so the 64-bit value never grows far past INT_MAX and cannot
        // overflow. The text "-2147483648" leaves here too and still comes out right, as INT_MIN;
        // "12ab" stops at the letter and gives 12.
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

// Samples the page draws: latitude, longitude, frame.
void AppendSample(std::vector<PageValue>& values, const _GpsValEntry& sample)
{
    // A sample becomes three entries in one flat list, so n samples take 3n entries before a
    // caller puts a count behind them.
    values.emplace_back(double{sample.latitude});
    values.emplace_back(double{sample.longitude});
    values.emplace_back(static_cast<uint32_t>(sample.time));
}

}  // namespace

// The host is held by reference and must outlive this object.
MapPageCalls::MapPageCalls(MapHost& host, int32_t showInfo) : m_host(host), m_state(showInfo) {}

// Stores the three values unchecked. firstGroupFile is a 0-based row while posInGroup is 1-based;
// FramesBefore relies on that difference.
void MapPageCalls::SetGroupPosition(int32_t firstGroupFile, int32_t groupFiles, int32_t posInGroup)
{
    m_nFirstGroupFile = firstGroupFile;
    m_nGroupFiles = groupFiles;
    m_state.m_nPosInGroup = posInGroup;
}

int MapPageCalls::CurrentFrameRate() const
{
    const int current = m_host.CurrentRecording();
    const std::vector<MapRecording> rows = m_host.Recordings();
    // With five rows the numbers 1 to 5 pass; 0 and below mean that nothing is played.
    if (current < 1 || static_cast<size_t>(current) > rows.size())
        return 0;
    return rows[static_cast<size_t>(current - 1)].frameRate;
}

// The caller passes the size of the table it already holds, which saves fetching the table again
// just for the range check.
std::vector<_GpsValEntry> MapPageCalls::ReadRow(int row, size_t rowCount)
{
    if (row < 0 || static_cast<size_t>(row) >= rowCount)
        return {};
    return m_host.ReadGps(row);
}

int32_t MapPageCalls::FramesBefore(const std::vector<MapRecording>& rows, int32_t posInGroup) const
{
    int64_t frames = 0;
    // Adds up the recordings in front of the place, not the one at it: with first row 4 and place
    // 3, rows 4 and 5 are counted. Places 0 and 1 give 0, and rows outside the table are skipped.
    for (int32_t i = 0; i + 1 < posInGroup; ++i) {
        const int64_t row = int64_t{m_nFirstGroupFile} + i;
        if (row >= 0 && static_cast<size_t>(row) < rows.size())
            frames += rows[static_cast<size_t>(row)].frameCount;
    }
    return static_cast<int32_t>(frames);
}

void MapPageCalls::UpdatePosition(const _GpsValEntry& sample, int32_t showInfo)
{
    m_state.map_valid = sample.valid != 0 ? 1 : 0;
    m_state.map_showInfo = showInfo;
    // Without a fix the last position, speed, heading and frame counters stay as they were; only
    // the validity, show-info and status change.
    if (sample.valid != 0) {
        m_state.map_x = sample.longitude;
        m_state.map_y = sample.latitude;
        m_state.m_dSpeed = sample.speed;
        m_state.map_direction = sample.direction;
        const int current = m_host.CurrentRecording();
        if (m_nFirstGroupFile >= 0 && current >= 0) {
            // A 1-based number minus a 0-based row gives a 1-based place: recording 6 in a group
            // starting at row 4 has place 2.
            m_state.m_nPosInGroup = current - m_nFirstGroupFile;
            // The sample's time is a frame within its recording. At place 2, behind a recording of
            // 900 frames, time 30 becomes frame 930 of the group.
            m_state.m_nFrameInGroup = sample.time + FramesBefore(m_host.Recordings(), m_state.m_nPosInGroup);
        } else {
            m_state.m_nFrameInGroup = 0;
        }
        m_state.m_nFrameInRecording = sample.time;
    }
    // Has to come last: SetReady clears the position, heading and speed stored above and sets
    // map_valid to 1, so the update after a mark reports "ready" at 0,0. The frame counters are
    // kept, and the next update reports "running".
    if (m_state.map_status == MapStatus::SetMark)
        m_state.SetReady();
    else
        m_state.map_status = MapStatus::Running;
}

bool MapPageCalls::LoadGpsData(int recording, bool centre)
{
    // Cleared before the connection test, so a failed load cannot leave the previous recording's
    // track in use. That early return also leaves the map button as it was.
    m_track.Clear();
    if (!m_host.ConnectTest())
        return false;
    m_host.SetTrackLoaded();
    // The page may name any number, down to INT_MIN: only a recording of the table is read.
    const size_t rowCount = m_host.Recordings().size();
    if (recording >= 1 && static_cast<size_t>(recording) <= rowCount)
        m_track.Assign(ReadRow(recording - 1, rowCount));
    const bool loaded = m_track.HasGpsData();
    if (loaded && centre) {
        m_track.RebuildGaps(CurrentFrameRate());
        if (IsGpsReached(0)) {
            const _GpsValEntry& first = m_track.Samples().front();
            m_host.SetPosShown(true);
            m_host.SetCurrentGps(first);
            // The start position and the shown position are both set from the first sample. In the
            // state, map_x is the longitude and map_y the latitude.
            m_state.start_lat = first.latitude;
            m_state.start_lng = first.longitude;
            m_state.map_x = first.longitude;
            m_state.map_y = first.latitude;
        } else {
            m_host.SetPosShown(false);
        }
    }
    m_host.EnableMapButton(loaded);
    return loaded;
}

bool MapPageCalls::IsGpsReached(int frame) const
{
    return m_track.IsGpsReached(frame, CurrentFrameRate(), m_host.CurrentRecording() > 0);
}

bool MapPageCalls::OnSeek(int frame)
{
    if (!IsGpsReached(frame)) {
        m_host.SetPosShown(false);
        return false;
    }
    // The position counts as shown before the map decides between itself and the placeholder, so
    // that the map is shown on this very seek.
    m_host.SetPosShown(true);
    m_host.ShowPosition();
    // The map has already been brought up here, so a false result from this point on means only
    // that the GPS texts were not changed.
    const std::optional<_GpsValEntry> sample = m_track.IndexedSampleBefore(frame, CurrentFrameRate());
    if (!sample)
        return false;
    m_host.SetGpsText(*sample);
    return true;
}

bool MapPageCalls::GetGpsAt(int time, _GpsValEntry* sample) const
{
    const std::optional<_GpsValEntry> found = m_track.GetGpsAt(time, m_host.CurrentRecording() > 0);
    // A null target also answers false, and the target is left untouched whenever the answer is
    // false.
    if (!found || !sample)
        return false;
    *sample = *found;
    return true;
}

bool MapPageCalls::JS2C_ConnectTest()
{
    return m_host.ConnectTest();
}

void MapPageCalls::JS2C_OnInitHtml()
{
    m_host.OnPageReady();
}

void MapPageCalls::FindGroup(const std::vector<MapRecording>& rows)
{
    // Reset before the search, so without a current recording the group reads as "none": row -1,
    // no files, place 0.
    m_nFirstGroupFile = -1;
    m_nGroupFiles = 0;
    m_state.m_nPosInGroup = 0;
    const int current = m_host.CurrentRecording();
    if (current < 1 || static_cast<size_t>(current) > rows.size())
        return;
    const int32_t group = rows[static_cast<size_t>(current - 1)].group;
    // Matches by group value over the whole table. With groups 7, 7, 8, 8, 8 and recording 4
    // playing, the first row is 2, the group has 3 files and the place is 4 - 2 = 2.
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].group != group)
            continue;
        if (m_nFirstGroupFile < 0)
            m_nFirstGroupFile = static_cast<int32_t>(row);
        ++m_nGroupFiles;
    }
    m_state.m_nPosInGroup = current - m_nFirstGroupFile;
}

// Builds the group's track before the current recording (isFormer not 0) or after it (0). The
// group is looked up afresh, so the call also replaces the stored group position and restarts the
// frame counters at the current recording's beginning.
PageArray MapPageCalls::JS2C_GetGPSData(int isFormer)
{
    const std::vector<MapRecording> rows = m_host.Recordings();
    FindGroup(rows);
    const int current = m_host.CurrentRecording();
    CGpsTrackBuilder builder;
    builder.Init(static_cast<uint32_t>(m_nGroupFiles));
    if (m_host.ConnectTest() && m_nGroupFiles > 0) {
        // For the former track, files are taken until the current recording flips this to false;
        // for the later track, it starts false and flips to true there. The loop walks on from the
        // first row, so it relies on a group's recordings standing next to each other in the
        // table.
        bool take = isFormer != 0;
        for (int32_t i = 0; i < m_nGroupFiles; ++i) {
            const int32_t row = m_nFirstGroupFile + i;
            std::vector<_GpsValEntry> samples;
            if (row + 1 == current) {
                // The current recording joins the two tracks with its first or its last sample.
                take = !take;
                const std::vector<_GpsValEntry> all = ReadRow(row, rows.size());
                if (!all.empty())
                    samples.push_back(isFormer != 0 ? all.front() : all.back());
            } else if (take) {
                samples = ReadRow(row, rows.size());
            }
            // Files that are not taken are still set, with no samples but with their frame count,
            // so each file of the group has its slot in the builder.
            builder.SetFile(static_cast<uint32_t>(i), samples, rows[static_cast<size_t>(row)].frameCount);
        }
    }
    builder.Merge();
    std::vector<_GpsValEntry> track;
    builder.AppendTo(track);
    std::vector<PageValue> values;
    for (const _GpsValEntry& sample : track)
        AppendSample(values, sample);
    // The builder takes a 0-based file index, hence the place less one. This entry is added even
    // when no sample was found, so the empty answer below can only occur without a current
    // recording in the table.
    if (m_state.m_nPosInGroup > 0)
        values.emplace_back(builder.CountBefore(static_cast<uint32_t>(m_state.m_nPosInGroup - 1)));
    m_state.m_nFrameInGroup = FramesBefore(rows, m_state.m_nPosInGroup);
    m_state.m_nFrameInRecording = 0;
    if (values.empty())
        return std::nullopt;
    return values;
}

PageArray MapPageCalls::JS2C_GetGridData(const std::u16string& recording)
{
    std::vector<PageValue> values;
    // Loading here replaces the track that seeks and GetGpsAt use as well. The centre flag is off,
    // so neither the gaps nor the start position are touched.
    if (LoadGpsData(LeadingNumber(recording), false)) {
        for (const _GpsValEntry& sample : m_track.Samples()) {
            if (sample.valid == 1)
                AppendSample(values, sample);
        }
    }
    // Counts all samples, also those left out above: three samples, one without a fix, give 2 * 3
    // + 1 = 7 entries, the last being 3.
    values.emplace_back(static_cast<uint32_t>(m_track.Samples().size()));
    return values;
}

std::u16string MapPageCalls::JS2C_GetMarkName(int index)
{
    // Valid kinds are 0 to 11; others get an empty name.
    if (index < 0 || static_cast<size_t>(index) >= kMarkNames.size())
        return {};
    return m_host.LoadLangString(kMarkNames[static_cast<size_t>(index)]);
}

std::u16string MapPageCalls::JS2C_GetRcString(int id)
{
    return id < 0 ? std::u16string() : m_host.LoadLangString(static_cast<uint32_t>(id));
}

std::u16string MapPageCalls::JS2C_GetRelJpgNum()
{
    return Decimal(m_state.m_nFrameInRecording);
}

// The page's debug texts have no reader.
void MapPageCalls::DebugView(const std::u16string&) {}

// An event point the page may hand on: its group row is one of the table, and its frame lies
// within its recording when the table has that recording (a recording outside the table the main
// window refuses itself). The main window keeps the row for the names and positions it counts from
// it, so a row or frame that no recording has never reaches it.
bool MapPageCalls::IsEventPointOfTable(int file, int grid, int pos) const
{
    const std::vector<MapRecording> rows = m_host.Recordings();
    const bool groupKnown =
        std::any_of(rows.begin(), rows.end(), [file](const MapRecording& row) { return row.group == file; });
    if (!groupKnown)
        return false;
    if (grid < 1 || static_cast<size_t>(grid) > rows.size())
        return true;
    return pos < rows[static_cast<size_t>(grid - 1)].frameCount;
}

void MapPageCalls::JS2C_OnClickCrashPoint(int file, int grid, int pos, int valid, double lat, double lng, double speed,
                                          double direction)
{
    // The order matters: the player is moved only for a point that passed the table check, and the
    // read-out changes only once the player has moved.
    if (!IsEventPointOfTable(file, grid, pos) || !m_host.GoToCrashPoint(file, grid, pos))
        return;
    _GpsValEntry sample{};
    sample.time = pos;
    // Anything but 1 from the page counts as no fix.
    sample.valid = valid == 1 ? 1 : 0;
    sample.latitude = lat;
    sample.longitude = lng;
    sample.speed = speed;
    sample.direction = direction;
    m_host.UpdateGpsDisplay(sample);
}

std::u16string MapPageCalls::JS2C_GetMapURL()
{
    return MapScriptAddress();
}

void MapPageCalls::JS2C_SetSend()
{
    m_host.PostState(m_state.StateMessage());
}

std::u16string MapPageCalls::JS2C_GetData()
{
    return u"こんにちは！";
}

PageArray MapPageCalls::JS2C_GetDataList()
{
    return std::vector<PageValue>{u"hello", u"world"};
}

std::u16string MapPageCalls::JS2C_GetJpgNum()
{
    // The value left by the last valid position update or by JS2C_GetGPSData, whichever came
    // later.
    return Decimal(m_state.m_nFrameInGroup);
}

std::u16string MapPageCalls::JS2C_GetrecMidindx()
{
    // Worked out again and stored, so the place follows a change of recording since the group was
    // last set.
    m_state.m_nPosInGroup = m_host.CurrentRecording() - m_nFirstGroupFile;
    return Decimal(m_state.m_nPosInGroup);
}

// The page announces its connection and tests the bridge; neither asks anything of the viewer.
void MapPageCalls::JS2C_OnInitConnect() {}

void MapPageCalls::JS2C_OnTest(const std::u16string&) {}

bool MapPageCalls::JS2C_IsData()
{
    // Speaks of the track loaded last, which may be one the page asked for through
    // JS2C_GetGridData.
    return m_track.HasGpsData();
}

void MapPageCalls::JS2C_OnInvalidPos(int isValid)
{
    m_host.OnInvalidPos(isValid != 0);
}

bool MapPageCalls::JS2C_IsShow()
{
    return m_host.PosShown();
}
