/*
 * Decides what stands in the map's place and carries calls between the main window and the page.
 * ShowMap chooses between the map window and a picture; ConnectTest, OnInvalidPos and ShowPosition
 * set the placeholder switch and then call it. MapDialog makes the window on first need, and
 * scripts and state messages are dropped while there is none. Once a web view has failed,
 * m_bNoRuntime stays set and only pictures are shown.
 */
#include "map/GoogleMapDlgWrap.h"

#include "map/MapStringIds.h"

#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

#include <string>

namespace {

constexpr char16_t kCreateLineScript[] = u"Createline()";

std::u16string ScriptFlag(bool on)
{
    return on ? u"true" : u"false";
}

}  // namespace

// The connection function and the no-runtime flag are read from m_setup, not from the moved-from
// parameter, so m_setup has to stay declared before them.
CGoogleMapDlgWrap::CGoogleMapDlgWrap(MapOwner& owner, Setup setup)
    : m_owner(owner),
      m_setup(std::move(setup)),
      m_connected(m_setup.runtime.connected),
      m_bNoRuntime(!m_setup.runtime.webView),
      m_calls(*this, m_setup.showInfo)
{
}

// The dialog is declared last and so goes first, while m_calls, the target of its page's calls,
// still exists.
CGoogleMapDlgWrap::~CGoogleMapDlgWrap() = default;

platform::HWND CGoogleMapDlgWrap::Window() const
{
    return m_pMapDlg2 ? m_pMapDlg2->Handle() : nullptr;
}

CGoogleMapDlg2* CGoogleMapDlgWrap::MapDialog()
{
    // With the no-runtime flag set this returns the null pointer and makes no window.
    if (m_pMapDlg2 || m_bNoRuntime)
        return m_pMapDlg2.get();
    auto dialog = std::make_unique<CGoogleMapDlg2>(m_setup.runtime.webView, m_setup.resources);
    // A failed creation leaves the member null and the flag clear, so the next call tries again.
    if (!dialog->Create(m_owner.MapParent()))
        return nullptr;
    dialog->SetTarget(&m_calls);
    m_pMapDlg2 = std::move(dialog);
    return m_pMapDlg2.get();
}

void CGoogleMapDlgWrap::HideDialog()
{
    if (m_pMapDlg2)
        platform::ShowWindow(m_pMapDlg2->Handle(), platform::SW_HIDE);
}

void CGoogleMapDlgWrap::UpdatePosition(const _GpsValEntry& sample, int showInfo)
{
    m_calls.UpdatePosition(sample, showInfo);
}

void CGoogleMapDlgWrap::SetGroupPosition(const MapGroupPosition& position)
{
    m_calls.SetGroupPosition(position.m_nFirstGroupFile, position.m_nGroupFiles, position.m_nPosInGroup);
}

void CGoogleMapDlgWrap::ShowMap()
{
    // In the video-only mode the map keeps whatever it shows.
    if (m_owner.MapViewMode() == 0)
        return;
    // A map switched off hides the window and leaves the picture as it is.
    if (!m_switches.MapShown()) {
        HideDialog();
        return;
    }
    // The map needs all four: no placeholder asked for, a track with samples, a shown position and
    // a web runtime. If one is lacking, the picture below is chosen.
    if (!m_switches.Placeholder() && HasGpsData() && m_switches.PosShown() && !m_bNoRuntime) {
        if (CGoogleMapDlg2* dialog = MapDialog()) {
            m_owner.ShowMapPicture(0);
            // The dialog makes its web view when it is first shown.
            platform::ShowWindow(dialog->Handle(), platform::SW_SHOW);
            if (dialog->Holder().HasWebView())
                return;
            // This destroys the dialog, so the local pointer must not be used afterwards; control
            // falls through to the picture.
            LoseWebView();
        }
    }
    // A recording with GPS that cannot reach the map server shows why; anything else the logo.
    const bool offline = m_switches.GpsPresent() && !Connected();
    m_owner.ShowMapPicture(offline ? MapOwner::kOfflinePicture : MapOwner::kLogoPicture);
    HideDialog();
}

void CGoogleMapDlgWrap::LoseWebView()
{
    m_pMapDlg2.reset();
    // Set before the message box opens, so a ShowMap call arriving while it is up neither makes
    // another window nor shows a second message.
    m_bNoRuntime = true;
    std::u16string text = m_owner.MapLoadString(MapString::kNoWebViewText);
    const std::string reason = m_setup.runtime.webViewError ? m_setup.runtime.webViewError() : std::string();
    if (!reason.empty())
        text += u"\n\n" + platform::ToUtf16(reason);
    platform::MessageBox(nullptr, text, m_owner.MapLoadString(MapString::kNoWebViewCaption),
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

void CGoogleMapDlgWrap::ShowWindow(bool show)
{
    if (!show) {
        HideDialog();
        return;
    }
    // The video-only mode shows the video alone; the map shows again in the other modes.
    if (m_owner.MapViewMode() == 0)
        return;
    if (CGoogleMapDlg2* dialog = MapDialog())
        platform::ShowWindow(dialog->Handle(), platform::SW_SHOW);
}

void CGoogleMapDlgWrap::EnableWindow(bool enable)
{
    if (m_pMapDlg2)
        platform::EnableWindow(m_pMapDlg2->Handle(), enable);
}

// The main window's layout makes the map window its child and places it; there is something to
// dock only once the window exists.
bool CGoogleMapDlgWrap::Dock()
{
    return Window() != nullptr;
}

void CGoogleMapDlgWrap::CallPageFunction(const std::u16string& name)
{
    ExecScript(name + u"()");
}

void CGoogleMapDlgWrap::ExecScript(const std::u16string& script)
{
    if (m_pMapDlg2)
        m_pMapDlg2->ExecuteScript(script);
}

// Returns whether the map server answers, and when it does not, also takes the map down.
bool CGoogleMapDlgWrap::ConnectTest()
{
    if (Connected())
        return true;
    // Offline: a shown position gives way to the placeholder, and the page counts as not started.
    if (m_switches.PosShown()) {
        m_switches.SetPlaceholder(true);
        ShowMap();
        // Clearing this means that further offline tests do not call ShowMap again until a
        // position has been shown.
        m_switches.SetPosShown(false);
    }
    m_switches.SetPageReady(false);
    return false;
}

bool CGoogleMapDlgWrap::FirstGpsSample(_GpsValEntry* sample) const
{
    const std::vector<_GpsValEntry>& samples = m_calls.Track().Samples();
    if (samples.empty() || !sample)
        return false;
    *sample = samples.front();
    return true;
}

void CGoogleMapDlgWrap::CreateGridLine(bool reset, bool freePos)
{
    if (!m_switches.MapShown())
        return;
    // The state's frame goes back to -1, so no frame of the recording counts as current.
    if (reset)
        m_calls.State().m_nFrameInRecording = -1;
    ExecScript(kCreateLineScript);
    // For recording 3 with reset on and freePos off the page runs CreateGridLine(3, true, false).
    ExecScript(u"CreateGridLine(" + platform::ToUtf16(std::to_string(m_owner.MapCurrentRecording())) + u", " +
               ScriptFlag(reset) + u", " + ScriptFlag(freePos) + u")");
}

void CGoogleMapDlgWrap::OnPageReady()
{
    m_switches.SetPageReady(true);
    m_owner.MapPageStarted();
}

void CGoogleMapDlgWrap::OnInvalidPos(bool valid)
{
    if (!m_switches.MapShown())
        return;
    // The argument is true for a usable position, so the placeholder switch takes its opposite.
    m_switches.SetPlaceholder(!valid);
    ShowMap();
    if (m_switches.Placeholder())
        m_owner.MapSetGpsTextHighlight(false);
}

void CGoogleMapDlgWrap::ShowPosition()
{
    m_switches.SetPlaceholder(false);
    ShowMap();
}

void CGoogleMapDlgWrap::PostState(const std::string& json)
{
    if (m_pMapDlg2)
        m_pMapDlg2->SendState(json);
}
