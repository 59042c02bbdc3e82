/*
 * Owns the graph window and passes the main window's calls on to it. Open creates the CGSensor and
 * Close destroys it; in between, the calls go straight through. With no window, commands to it are
 * dropped and queries answer false, null or kRo1Unknown. The event rules are kept here, so they
 * can be set at any time and a window opened later starts with them.
 */
#include "gsensor/GSensorGraph.h"

#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

using namespace platform;

namespace {

// The graph is a child without a caption of its own.
constexpr intptr_t kCaptionStyle = WS_CAPTION;

}  // namespace

GSensorGraph::GSensorGraph(std::unique_ptr<GSensorHost> host) : m_host(std::move(host)) {}

// Members are destroyed in reverse order of declaration, so the window goes before the rules and
// the host it holds references to.
GSensorGraph::~GSensorGraph() = default;

bool GSensorGraph::Open(void* parent)
{
    if (m_dialog)
        return true;
    auto dialog = std::make_unique<CGSensor>(*m_host, m_rules);
    if (!dialog->Create(static_cast<HWND>(parent)))
        return false;
    const HWND window = dialog->Handle();
    SetWindowLongPtr(window, GWL_STYLE, GetWindowLongPtr(window, GWL_STYLE) & ~kCaptionStyle);
    // The style was changed after creation; SWP_FRAMECHANGED makes the frame be recalculated
    // without the caption.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    dialog->SetBkColor(m_host->GraphBackground());
    ShowWindow(window, SW_SHOW);
    m_dialog = std::move(dialog);
    return true;
}

void GSensorGraph::Close()
{
    if (!m_dialog)
        return;
    ShowWindow(m_dialog->Handle(), SW_HIDE);
    m_dialog.reset();
}

HWND GSensorGraph::Window() const
{
    return m_dialog ? m_dialog->Handle() : nullptr;
}

void GSensorGraph::EnableWindow(bool enable)
{
    if (m_dialog)
        platform::EnableWindow(m_dialog->Handle(), enable);
}

// The graph always stays a child of the main window: there is nothing to dock.
bool GSensorGraph::Dock()
{
    return false;
}

void GSensorGraph::OnGSensorInfo(const GSensorInfo& info)
{
    if (m_dialog)
        m_dialog->OnGSensorInfo(info);
}

void GSensorGraph::SetGSensorData(const std::vector<uint8_t>& block)
{
    if (m_dialog)
        m_dialog->SetGSensorData(block);
}

void GSensorGraph::UpdateGraph()
{
    if (m_dialog)
        m_dialog->UpdateGraph();
}

void GSensorGraph::ResetGSensorReady()
{
    if (m_dialog)
        m_dialog->ResetGSensorReady();
}

bool GSensorGraph::IsGSensorReady() const
{
    return m_dialog && m_dialog->IsGSensorReady();
}

void GSensorGraph::SetPosition(int thumbPixel, int frame)
{
    if (m_dialog)
        m_dialog->SetPosition(thumbPixel, frame);
}

void GSensorGraph::ShowGValues(double x, double y, double z)
{
    if (m_dialog)
        m_dialog->ShowGValues(x, y, z);
}

bool GSensorGraph::ShowValuesAt(int frame, int sliderWidth)
{
    // The two arguments form a fraction of the converted rows: with 101 rows, frame 50 and width
    // 200 give row 25.
    const GSensorRow* row = m_dialog ? m_dialog->GetRowAt(frame, sliderWidth) : nullptr;
    if (!row)
        return false;
    m_dialog->ShowGValues(row->x, row->y, row->z);
    return true;
}

void GSensorGraph::SetViewType(int viewMode)
{
    if (m_dialog)
        m_dialog->SetViewType(viewMode);
}

void GSensorGraph::SetAxisShown(GSensorAxis axis, bool shown)
{
    switch (axis) {
    case GSensorAxis::X: m_rules.shown.x = shown; break;
    case GSensorAxis::Y: m_rules.shown.y = shown; break;
    case GSensorAxis::Z: m_rules.shown.z = shown; break;
    }
    // The window reads m_rules by reference, so a repaint is enough to show the change.
    if (m_dialog)
        InvalidateRect(m_dialog->Handle(), nullptr, true);
}

int GSensorGraph::CurrentEntryRo1() const
{
    return m_dialog ? m_dialog->IsCurrentEntryRO1() : kRo1Unknown;
}

void GSensorGraph::CreateCrashPosList(int recording, bool gps)
{
    if (m_dialog)
        m_dialog->CreateCrashPosList(recording, gps);
}
