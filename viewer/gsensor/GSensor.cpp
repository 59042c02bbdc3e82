/*
 * Runs the acceleration graph's window: it takes a recording's samples, follows the played frame
 * and passes events to the map page. The info must arrive before its data block, because its
 * length is used to convert the block into m_converted. UpdateGraph then copies those rows into
 * m_drawRows, where the draw count, not the vector's size, tells how many are in use. SetPosition
 * moves the current row and sends its values to the info panel. Event calls read m_drawRows while
 * GetRowAt reads m_converted, so the two can differ until UpdateGraph runs.
 */
#include "gsensor/GSensor.h"

#include "gsensor/CrashPositions.h"
#include "gsensor/GValueText.h"
#include "gsensor/InfoView.h"

#include "platform/gfx/SystemColors.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowStyles.h"
#include "gsensor/GSensorView.h"
#include "base/WzNotifications.h"

#include <cstdio>

using namespace platform;

namespace {

constexpr int kFontTenths = 80;
constexpr char16_t kFontFace[] = u"Arial";
constexpr int kTooltipTimer = 1;
constexpr uint32_t kTooltipMs = 1000;
// The mouse read-out shows the row under every sixth pixel, a quarter of its values.
constexpr int kTooltipPixelsPerRow = 6;
constexpr double kTooltipScale = 0.25;

// The scale picture of each level.
constexpr int kScalePictures[] = {277, 223, 276, 311};

// Multiplies in 64 bits so that a large product does not overflow before the division, which drops
// the fraction. A zero denominator gives -1, which GetRowAt rejects as a row.
int MulDiv(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    return static_cast<int>(static_cast<int64_t>(value) * numerator / denominator);
}

}  // namespace

CGSensor::CGSensor(GSensorHost& host, const GEventRules& rules) : Dialog(kTemplateId), m_host(host), m_rules(rules)
{
    LoadScale();
}

CGSensor::~CGSensor()
{
    // The window goes first, while the members its messages use still exist.
    if (Handle())
        DestroyWindow(Handle());
}

bool CGSensor::OnInitDialog()
{
    m_font = Font::CreatePointFont(kFontTenths, kFontFace);
    m_nDrawCount = 0;
    m_nConvertedCount = 0;
    // Zeroed rows stand in until data arrives; the draw count of 0 says that none of them is a
    // sample.
    m_drawRows.assign(kInitialRows, GSensorRow{});
    m_back.SetBkMode(TRANSPARENT);
    m_back.SelectFont(m_font);
    m_nViewType = 2;
    return true;
}

void CGSensor::LoadScale()
{
    // Indexed by m_nPrevLevel, so a new level must be stored there before this is called. It must
    // be 0 to 3; level 2 loads picture 276.
    m_scale = LoadBitmapResource(kScalePictures[static_cast<size_t>(m_nPrevLevel)]);
}

void CGSensor::SetBkColor(uint32_t colour)
{
    // kSystemFace is a marker, not a colour: it is replaced by the system's button face colour at
    // the time of the call.
    m_bkColor = colour == kSystemFace ? GetSysColor(COLOR_BTNFACE) : colour;
    m_bBackgroundDirty = true;
    InvalidateRect(Handle(), nullptr, true);
}

void CGSensor::ResetGSensorReady()
{
    m_bInfoReceived = false;
    m_bDataReceived = false;
}

void CGSensor::TakeInfo(const GSensorInfo& info)
{
    m_infoPending = info;
    m_nConvertedCount = info.length > 0 ? info.length / static_cast<int>(sizeof(GSENSOR_VALENTRY)) : 0;
    m_bInfoReceived = true;
    // An empty recording counts as complete at once: its rows are dropped and the graph is cleared
    // without waiting for a data block.
    if (info.length == 0) {
        m_bDataReceived = true;
        m_converted = GraphRows{};
        m_nConvertedCount = 0;
        UpdateGraph();
        InvalidateRect(Handle(), nullptr, true);
    }
}

void CGSensor::OnGSensorInfo(const GSensorInfo& info)
{
    // The flags are cleared before TakeInfo, which sets them again. SetGSensorInfo skips this
    // reset and keeps the current row.
    ResetGSensorReady();
    m_nCurRow = 0;
    TakeInfo(info);
}

void CGSensor::SetGSensorInfo(const GSensorInfo& info)
{
    TakeInfo(info);
}

void CGSensor::SetGSensorData(const std::vector<uint8_t>& block)
{
    m_lastShown = {};
    const int current = m_host.CurrentRecording();
    // The samples may belong to the recording after the current one; the frame rate must then come
    // from that one.
    const int owner = m_host.SamplesOfCurrent() ? current : current + 1;
    m_converted = BuildGraphRows(block.data(), block.size(), m_infoPending.length, m_host.FrameRateOf(owner));
    m_nConvertedCount = static_cast<int>(m_converted.rows.size());
    m_nLevel = m_converted.level;
    // The scale picture is loaded again only when the level changes.
    if (m_nLevel != m_nPrevLevel) {
        m_nPrevLevel = m_nLevel;
        LoadScale();
    }
    m_bDataReceived = true;
    m_host.ReadCurrentUserData();
    InvalidateRect(Handle(), nullptr, true);
}

void CGSensor::UpdateGraph()
{
    m_infoInUse = m_infoPending;
    Rect client;
    GetClientRect(Handle(), &client);
    if (m_converted.rows.empty()) {
        m_drawRows.assign(kInitialRows, GSensorRow{});
        m_nDrawCount = 0;
        return;
    }
    m_drawRows = m_converted.rows;
    // One zeroed row follows the samples; the draw count below leaves it out.
    m_drawRows.push_back(GSensorRow{});
    m_nDrawCount = static_cast<int>(m_converted.rows.size());
    // Spreads the samples over the width right of the left edge: 300 samples on 600 pixels give a
    // step of 2.0. The empty case has returned above, so this never divides by 0.
    m_dXStep = static_cast<double>(client.Width() - kLeftEdge) / m_nDrawCount;
    const GSensorRow& first = m_drawRows.front();
    ShowGValues(first.x, first.y, first.z);
}

void CGSensor::SetPosition(double cursorX, int frame)
{
    m_nCursorX = static_cast<int>(cursorX);
    // The cursor is stored even when there are too few rows to follow.
    if (m_nDrawCount < 2)
        return;
    MoveCurrentRow(frame);
    if (IsGSensorReady()) {
        const GSensorRow& row = m_drawRows[static_cast<size_t>(m_nCurRow)];
        ShowGValues(row.x, row.y, row.z);
    }
    InvalidateRect(Handle(), nullptr, false);
}

// The current row follows the frame one row at a time while playing, and runs to it after a jump.
void CGSensor::MoveCurrentRow(int frame)
{
    const auto timeOf = [this](int row) { return static_cast<int64_t>(m_drawRows[static_cast<size_t>(row)].time); };
    const int rows = m_nDrawCount;
    if (frame < timeOf(0))
        m_nCurRow = 0;
    // The row may be left over from a longer recording, so it is brought into range before it is
    // used as an index.
    m_nCurRow = std::clamp(m_nCurRow, 0, rows - 1);
    if (!IsGSensorReady())
        return;
    if (m_nCurRow < rows - 2 && timeOf(m_nCurRow + 1) == frame) {
        ++m_nCurRow;
    } else if (m_nCurRow + 1 < rows && timeOf(m_nCurRow + 1) < frame) {
        // Stops at the last row not later than the frame: with times 0, 10, 20, 30, 40, frame 35
        // takes row 1 to row 3.
        while (m_nCurRow + 1 < rows && frame >= timeOf(m_nCurRow + 1))
            ++m_nCurRow;
    } else if (m_nCurRow > 1 && frame < timeOf(m_nCurRow - 1)) {
        // Going back stops at the earliest row not before the frame: with the same times, frame 15
        // takes row 4 to row 2, whose time is 20.
        while (m_nCurRow > 0 && frame <= timeOf(m_nCurRow - 1))
            --m_nCurRow;
    }
}

void CGSensor::ShowGValues(double x, double y, double z)
{
    if (m_host.RecordingCount() < 1)
        return;
    CInfoView* panel = m_host.InfoPanel();
    const double values[3] = {x, y, z};
    // The graph's first axis is the panel's left/right line, its second forward/back.
    constexpr InfoLine kLineOfAxis[3] = {InfoLine::LeftRight, InfoLine::ForwardBack, InfoLine::UpDown};
    for (size_t axis = 0; axis < 3; ++axis) {
        if (values[axis] == GSensorView::kNoGValue) {
            if (panel)
                panel->SetLineText(kLineOfAxis[axis], std::u16string());
            // A missing value also empties the draw count, so SetPosition stops moving the row and
            // event sources carry no rows until UpdateGraph sets it again.
            m_nDrawCount = 0;
            continue;
        }
        // The magnitude last shown on this axis goes into the formatting, and the new one is kept
        // for the next call, even without a panel.
        const GValueText shown = FormatGValue(values[axis], m_lastShown[axis]);
        if (panel)
            panel->SetLineText(kLineOfAxis[axis], shown.text);
        m_lastShown[axis] = shown.magnitude;
    }
    if (panel)
        RedrawWindow(panel->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

const GSensorRow* CGSensor::GetRowAt(int numerator, int denominator) const
{
    if (m_converted.rows.empty())
        return nullptr;
    // Scales the fraction to the last index, so 1/2 of 101 rows gives row 50 and 1/1 gives row
    // 100.
    const int row = MulDiv(static_cast<int>(m_converted.rows.size()) - 1, numerator, denominator);
    if (row < 0 || static_cast<size_t>(row) >= m_converted.rows.size())
        return nullptr;
    return &m_converted.rows[static_cast<size_t>(row)];
}

GEventSource CGSensor::EventSource(const std::vector<UserDataEntry>& entries) const
{
    // The source only points to the drawn rows and the caller's entries. Both must outlive it, and
    // the rows must not be replaced while it is in use.
    GEventSource source;
    source.rows = m_drawRows.data();
    source.rowCount = static_cast<size_t>(std::max(m_nDrawCount, 0));
    source.entries = &entries;
    source.frameRate = m_host.FrameRateOf(m_host.CurrentRecording());
    return source;
}

int CGSensor::IsCurrentEntryRO1() const
{
    const std::vector<UserDataEntry> entries = m_host.UserDataEntries();
    return EntryRo1(EventSource(entries), m_nCurRow);
}

void CGSensor::CreateCrashPosList(int recording, bool gps) const
{
    const std::vector<UserDataEntry> entries = m_host.UserDataEntries();
    ::CreateCrashPosList(m_host.Map(), EventSource(entries), m_rules, {m_host.CurrentListRow(), recording, gps});
}

// The read-out under the mouse needs the tip's window, which the graph does not make: without it
// every move goes on to the default handling. True when the move is swallowed (no rows yet).
bool CGSensor::OnMouseMove(Point point)
{
    if (!m_tooltip.Handle())
        return false;
    if (m_tooltip.IsShown())
        m_tooltip.Hide();
    if (m_dXStep == kNoStep)
        return true;
    // A repeated message for the same point does not show the tip again, though the lines above
    // have already hidden it.
    if (point.x == m_lastMouse.x && point.y == m_lastMouse.y)
        return false;
    char text[32];
    std::snprintf(text, sizeof text, "(%d,%d)", point.x, point.y);
    m_tooltip.SetText(std::u16string(text, text + std::char_traits<char>::length(text)));
    // Pixel 65 gives row 10; points left of the window give row 0 and points past the end give the
    // last element.
    const size_t row = std::min(static_cast<size_t>(std::max(point.x, 0) / kTooltipPixelsPerRow),
                                m_drawRows.empty() ? 0 : m_drawRows.size() - 1);
    if (!m_drawRows.empty()) {
        const GSensorRow& shown = m_drawRows[row];
        m_tooltip.SetValues(shown.x * kTooltipScale, shown.y * kTooltipScale, shown.z * kTooltipScale);
    }
    m_tooltip.ShowAt(point);
    // Setting the same timer again restarts its second, so the tip stays while the mouse keeps
    // moving.
    SetTimer(Handle(), kTooltipTimer, kTooltipMs);
    m_lastMouse = point;
    return false;
}

LRESULT CGSensor::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, so Windows does not blank the window before OnPaint draws.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: RequestCrashPos(m_host.Map(), m_host.SliderPosition(), CrashPosButton::kLeft); return 0;
    case WM_RBUTTONDOWN: RequestCrashPos(m_host.Map(), m_host.SliderPosition(), CrashPosButton::kRight); return 0;
    case WM_LBUTTONDBLCLK: return 0;
    case WM_MOUSEMOVE:
        // Both coordinates are signed 16-bit halves of lParam; the casts keep negative ones
        // negative.
        if (OnMouseMove({static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF)}))
            return 0;
        break;
    case WM_TIMER:
        if (m_tooltip.IsShown())
            m_tooltip.Hide();
        return 0;
    case WM_CLOSE:
        // The main window's graph switch closes the graph; the window only tells it.
        SendMessage(GetParent(Handle()), WM_WZ_GSENSOR_CLOSED, 0, 0);
        return 0;
    default: break;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}
