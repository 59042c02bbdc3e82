/*
 * Connects the main window to the handlers of its messages, and sets up and releases what the
 * window owns. WindowProc offers a message to the library's notifications first, then to the
 * window messages, and gives the base dialog whatever neither settles. Commands, library
 * notifications and control notices find their handlers in the tables of Routes. The map and the
 * G-sensor graph are made in the constructor through UseViews, so the handlers can count on both.
 * The short queries near the end answer from the source, playback and view state held as members.
 */
#include "main/WZPLAYDlg.h"

#include "gsensor/GSensorGraph.h"
#include "main/MainGSensorHost.h"
#include "gsensor/InfoView.h"
#include "app/LibraryExportTable.h"
#include "app/ViewerApp.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "controls/ColorCStatic/ColorCStatic.h"
#include "controls/ColorCStatic/LabelHyperLink.h"
#include "controls/ColorCStatic/VideoPaneMenu.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "controls/TextProgressCtrl/TextProgressCtrl.h"

#include "platform/controls/Button.h"
#include "platform/controls/listview/ListViewRecords.h"

#include <algorithm>
#include <utility>

using namespace platform;

namespace {

// The graph trace of each of the information panel's axis buttons, by button: the first stands
// by the panel's forward/back line "X", which is the graph's Y; the second by its left/right
// line "Y", the graph's X.
constexpr GSensorAxis kGraphAxisOfButton[] = {GSensorAxis::Y, GSensorAxis::X, GSensorAxis::Z};

using CommandHandler = void (CWZPLAYDlg::*)();
// One control or menu id with the member function its click runs; several ids may share a handler,
// as a button and its menu items do.
struct CommandRoute {
    int id;
    CommandHandler handler;
};
using NotificationHandler = LRESULT (CWZPLAYDlg::*)(WPARAM, LPARAM);
using NotifyHandler = LRESULT (CWZPLAYDlg::*)(const NMHDR&);
// The sender's id and the notice code must both match, so one control can have a different handler
// for each of its notices.
struct NotifyRoute {
    int id;
    int code;
    NotifyHandler handler;
};
// The tool-button range the dispatcher hears (1127 is matched by the command table first); 1128 is heard and
// does nothing.
constexpr int kToolRangeFirst = CWZPLAYDlg::kFirstToolButton;
constexpr int kToolRangeLast = CWZPLAYDlg::kLastToolButton + 1;

// Relies on the colour messages being numbered in one run, from the message box's to the static
// control's.
bool IsCtlColor(uint32_t message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

}  // namespace

// As a nested type it may name the dialog's handlers whatever their access, which a table outside
// the class could not.
struct CWZPLAYDlg::Routes {
    // The buttons and menu items, with the aliases the context menu does not carry.
    static constexpr CommandRoute kCommands[] = {
        {CWZPLAYDlg::kOpenButton, &CWZPLAYDlg::OnBnClickedOpen},
        {ID_PANE_OPEN, &CWZPLAYDlg::OnBnClickedOpen},
        {CWZPLAYDlg::kStopButton, &CWZPLAYDlg::OnBnClickedStop},
        {ID_PANE_STOP, &CWZPLAYDlg::OnBnClickedStop},
        {CWZPLAYDlg::kPlayButton, &CWZPLAYDlg::OnBnClickedPlay},
        {ID_PANE_PAUSE, &CWZPLAYDlg::OnBnClickedPlay},
        {ID_FULL_PAUSE, &CWZPLAYDlg::OnBnClickedPlay},
        {CWZPLAYDlg::kNextButton, &CWZPLAYDlg::OnBnClickedNext},
        {CWZPLAYDlg::kLastButton, &CWZPLAYDlg::OnBnClickedLast},
        {CWZPLAYDlg::kFastButton, &CWZPLAYDlg::OnBnClickedFast},
        {ID_PANE_FAST, &CWZPLAYDlg::OnBnClickedFast},
        {ID_FULL_FAST, &CWZPLAYDlg::OnBnClickedFast},
        {CWZPLAYDlg::kRewindButton, &CWZPLAYDlg::OnBnClickedRewind},
        {CWZPLAYDlg::kSlowButton, &CWZPLAYDlg::OnBnClickedSlow},
        {ID_PANE_SLOW, &CWZPLAYDlg::OnBnClickedSlow},
        {ID_FULL_SLOW, &CWZPLAYDlg::OnBnClickedSlow},
        {CWZPLAYDlg::kFrameBackButton, &CWZPLAYDlg::OnBnClickedFrameBack},
        {CWZPLAYDlg::kSaveButton, &CWZPLAYDlg::OnBnClickedSave},
        {CWZPLAYDlg::kSnapshotButton, &CWZPLAYDlg::OnSnapshot},
        {ID_PANE_SNAPSHOT, &CWZPLAYDlg::OnSnapshot},
        {CWZPLAYDlg::kToolBoxButton, &CWZPLAYDlg::OnToolBox},
        {ID_PANE_TOOLBOX, &CWZPLAYDlg::OnToolBox},
        {CWZPLAYDlg::kExitButton, &CWZPLAYDlg::OnExit},
        {CWZPLAYDlg::kMinimizeButton, &CWZPLAYDlg::OnMinimize},
        {CWZPLAYDlg::kSizeButton, &CWZPLAYDlg::OnToggleViewSize},
        {CWZPLAYDlg::kSelectAll, &CWZPLAYDlg::OnSelectAll},
        {ID_PANE_MAP, &CWZPLAYDlg::OnGoogleMap},
        {ID_PANE_GSENSOR, &CWZPLAYDlg::OnGSensor},
        {ID_PANE_CHANNEL2, &CWZPLAYDlg::OnViewSize0},
        {ID_FULL_CHANNEL2, &CWZPLAYDlg::OnViewSize0},
        {ID_PANE_CHANNEL1, &CWZPLAYDlg::OnViewSize1},
        {ID_FULL_CHANNEL1, &CWZPLAYDlg::OnViewSize1},
        {ID_PANE_CHANNEL12, &CWZPLAYDlg::OnViewSize2},
        {ID_FULL_CHANNEL12, &CWZPLAYDlg::OnViewSize2},
        {ID_FULL_RATIO, &CWZPLAYDlg::OnToggleAspect},
    };
    // Indexed by the message number less WM_WZ_PLAY_STOPPED, so the entries must stand in the
    // order of the message numbers. All have the same type, so two swapped entries would still
    // compile and run the wrong handler.
    static constexpr NotificationHandler kNotifications[] = {
        &CWZPLAYDlg::OnWzPlayStopped,  &CWZPLAYDlg::OnWzJobDone,       &CWZPLAYDlg::OnWzJobProgress,
        &CWZPLAYDlg::OnWzPlayNext,     &CWZPLAYDlg::OnWzTogglePlay,    &CWZPLAYDlg::OnWzUiShow,
        &CWZPLAYDlg::OnWzUiHide,       &CWZPLAYDlg::OnWzGpsData,       &CWZPLAYDlg::OnWzJobError,
        &CWZPLAYDlg::OnWzRepairDone,   &CWZPLAYDlg::OnWzGpsClear,      &CWZPLAYDlg::OnWzGSensorData,
        &CWZPLAYDlg::OnWzGSensorInfo,  &CWZPLAYDlg::OnWzPlayTime,      &CWZPLAYDlg::OnWzFileChanged,
        &CWZPLAYDlg::OnWzRedrawSlider, &CWZPLAYDlg::OnWzGSensorClosed, &CWZPLAYDlg::OnWzMapRefresh,
        &CWZPLAYDlg::OnWzToggleWindow, &CWZPLAYDlg::OnWzDiskChanged,   &CWZPLAYDlg::OnWzMapUpdate,
        &CWZPLAYDlg::OnWzTimedValue,
    };
    static constexpr NotifyRoute kNotifies[] = {
        {CWZPLAYDlg::kGrid, NM_CLICK, &CWZPLAYDlg::OnLButtonDownGrid},
        {CWZPLAYDlg::kGrid, NM_DBLCLK, &CWZPLAYDlg::OnLDButtonDownGrid},
        {CWZPLAYDlg::kGrid, GVN_SELCHANGING, &CWZPLAYDlg::OnGridSelChanging},
        {CWZPLAYDlg::kGrid, GVN_SELCHANGED, &CWZPLAYDlg::OnGridSelChanged},
        {CWZPLAYDlg::kGroupList, NM_CLICK, &CWZPLAYDlg::OnClickList},
        {CWZPLAYDlg::kGroupList, NM_DBLCLK, &CWZPLAYDlg::OnDblClkList},
        {CWZPLAYDlg::kGroupList, LVN_ITEMCHANGED, &CWZPLAYDlg::OnListItemChanged},
    };
    // Catches a handler added or dropped without its message, and so keeps the index in range; it
    // cannot notice a wrong order.
    static_assert(std::size(kNotifications) == WM_WZ_TIMED_VALUE - WM_WZ_PLAY_STOPPED + 1,
                  "one handler per library notification");
};

UiLayoutTable& TheUiLayoutTable()
{
    // Built on the first call and kept until the process ends. Callers get a reference to this one
    // object, so a change made through it is seen by all of them.
    static UiLayoutTable table;
    return table;
}

CWZPLAYDlg::CWZPLAYDlg(ViewerApp& app, const LibraryExportTable& library, HWND parent)
    : CVxSkinDialog(kTemplateId, parent), m_app(app), m_lib(library), m_source(library), m_views(library)
{
    // The slider position is read when the callback runs, not here. It captures this, so no copy
    // of the choice may be called after the dialog is gone.
    m_source.Choice().returnToSliderPosition = [this] { SetPlayPosition(m_playback.SliderPos()); };
    UseViews({});
}

// Takes over the views given and makes the default for each one missing; the empty set the
// constructor passes gives both defaults.
void CWZPLAYDlg::UseViews(ViewSet views)
{
    m_pMapWrap = views.map ? std::move(views.map) : MakeMap(DefaultMapRuntime(m_app.m_settingsPath));
    m_pGSensorDlg = views.gsensor ? std::move(views.gsensor)
                                  : std::make_unique<GSensorGraph>(std::make_unique<MainGSensorHost>(*this));
    // A graph put in here has not been told the switches kept in m_views, so they are handed to it
    // each time the views are set.
    const GEventSwitches& switches = m_views.EventSwitches();
    m_pGSensorDlg->SetEventSwitches(switches.kinds, switches.display);
}

CWZPLAYDlg::~CWZPLAYDlg()
{
    // Destroyed here, while this object still hears its WM_DESTROY and releases the library.
    if (Handle())
        DestroyWindow(Handle());
    // The fonts and pictures go only after the window is destroyed, so no painting of it can still
    // need them.
    for (HFONT font : m_fonts)
        DeleteFontHandle(font);
    if (m_gpsFontHandle)
        DeleteFontHandle(m_gpsFontHandle);
    if (m_mapPicture)
        DeleteBitmapHandle(m_mapPicture);
    for (HBITMAP picture : m_gpsPictureHandles)
        if (picture)
            DeleteBitmapHandle(picture);
}

// The control is looked up by its id at each call and not kept, so no stored pointer can go stale
// when the control is destroyed. The accessors below work the same way, except Video1.
CGridCtrl* CWZPLAYDlg::Grid() const
{
    return Control::Get<CGridCtrl>(GetDlgItem(kGrid));
}
// The pane leaves this window while it fills the screen, so it is kept by handle.
CColorCStatic* CWZPLAYDlg::Video1() const
{
    return Control::Get<CColorCStatic>(m_videoPane);
}
CColorCStatic* CWZPLAYDlg::Video2() const
{
    return Control::Get<CColorCStatic>(GetDlgItem(kVideo2));
}
CTextProgressCtrl* CWZPLAYDlg::Progress() const
{
    return Control::Get<CTextProgressCtrl>(GetDlgItem(kProgressBar));
}
CBitmapSlider* CWZPLAYDlg::PositionSlider() const
{
    return Control::Get<CBitmapSlider>(GetDlgItem(kPositionSlider));
}
CBitmapSlider* CWZPLAYDlg::VolumeSlider() const
{
    return Control::Get<CBitmapSlider>(GetDlgItem(kVolumeSlider));
}
CLabelHyperLink* CWZPLAYDlg::HyperLink() const
{
    return Control::Get<CLabelHyperLink>(GetDlgItem(kHyperLink));
}
CInfoView* CWZPLAYDlg::InfoView() const
{
    return Control::Get<CInfoView>(GetDlgItem(kInfoPanel));
}

// Both routing functions return whether the message is settled and leave the answer in result. On
// false the base dialog gets the message too, even if a handler here has already run, as with
// WM_MOVE and WM_DESTROY.
LRESULT CWZPLAYDlg::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // Handlers that give no answer, such as the timer's, leave this 0 as the window's reply.
    LRESULT result = 0;
    if (RouteLibraryNotification(message, wParam, lParam, &result) ||
        RouteWindowMessage(message, wParam, lParam, &result))
        return result;
    return CVxSkinDialog::WindowProc(message, wParam, lParam);
}

bool CWZPLAYDlg::RouteLibraryNotification(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Matched by itself because the table has no entry for it.
    if (message == WM_WZ_REPAIR_KEPT) {
        *result = OnWzRepairKept(wParam, lParam);
        return true;
    }
    // Keeps the index below inside the table; both end messages belong to it.
    if (message < WM_WZ_PLAY_STOPPED || message > WM_WZ_TIMED_VALUE)
        return false;
    // WM_WZ_PLAY_STOPPED + 2, for example, gives entry 2, OnWzJobProgress.
    const NotificationHandler handler = Routes::kNotifications[message - WM_WZ_PLAY_STOPPED];
    *result = (this->*handler)(wParam, lParam);
    return true;
}

bool CWZPLAYDlg::RouteWindowMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_TIMER: OnTimer(wParam); return true;
    // A notice without a route comes back false and so reaches the base dialog.
    case WM_NOTIFY: return RouteNotify(*reinterpret_cast<const NMHDR*>(lParam), result);
    case WM_SLIDER_PRESSED: *result = OnSliderPressed(wParam, lParam); return true;
    case WM_SLIDER_MOVING: *result = OnSliderMoving(wParam, lParam); return true;
    case WM_SLIDER_MOVED: *result = OnSliderMoved(wParam, lParam); return true;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return true;
    case WM_APP: *result = OnInfoViewButton(wParam, lParam); return true;
    case WM_MOVE:
        // Each half of lParam is a signed 16-bit coordinate. Without the casts a window left of or
        // above the main screen would get a large positive position: 0xFFF6 must read as -10, not
        // 65526.
        OnMove(static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF));
        return false;
    case WM_EXITSIZEMOVE: OnExitSizeMove(); return true;
    case WM_DISPLAYCHANGE: *result = OnDisplayChange(wParam, lParam); return true;
    // wParam carries a pointer to the device context here, as it does for the colour messages
    // below.
    case WM_ERASEBKGND: *result = OnEraseBkgnd(*reinterpret_cast<DeviceContext*>(wParam)) ? 1 : 0; return true;
    case WM_PAINT: PaintMainWindow(); return true;
    case WM_QUERYDRAGICON: *result = reinterpret_cast<LRESULT>(m_hIcon); return true;
    // The handler runs first, then the base dialog sees the message as well.
    case WM_DESTROY: OnDestroy(); return false;
    case WM_SYSCOMMAND: return OnSysCommand(wParam);
    default:
        if (!IsCtlColor(message))
            return false;
        *result = reinterpret_cast<LRESULT>(
            OnCtlColor(*reinterpret_cast<DeviceContext*>(wParam), reinterpret_cast<HWND>(lParam), message));
        // A zero answer means this window has no colour of its own for the control, so the base
        // dialog is asked.
        return *result != 0;
    }
}

bool CWZPLAYDlg::RouteNotify(const NMHDR& header, LRESULT* result)
{
    const int id = static_cast<int>(header.idFrom);
    for (const NotifyRoute& route : Routes::kNotifies) {
        if (route.id == id && route.code == header.code) {
            *result = (this->*route.handler)(header);
            return true;
        }
    }
    // An unlisted pair of id and code leaves result untouched.
    return false;
}

// Only clicks are routed here; other codes go straight to the base dialog. The table is searched
// before the tool-button range, so an id that has its own entry never reaches OnToolButton, even
// if it lies in that range.
bool CWZPLAYDlg::OnCommand(int id, unsigned code, HWND control)
{
    if (code != BN_CLICKED)
        return CVxSkinDialog::OnCommand(id, code, control);
    for (const CommandRoute& route : Routes::kCommands) {
        if (route.id == id) {
            (this->*route.handler)();
            return true;
        }
    }
    if (id >= kToolRangeFirst && id <= kToolRangeLast) {
        OnToolButton(id);
        return true;
    }
    return CVxSkinDialog::OnCommand(id, code, control);
}

HWND CWZPLAYDlg::OwnerWindow() const
{
    return Handle();
}
void CWZPLAYDlg::RefreshVideo()
{
    // The export is looked at before the call, so a library without it leaves the video as it is.
    if (ExportTable().WZ_Media_Refresh_IF)
        ExportTable().WZ_Media_Refresh_IF(m_source.Media());
}
bool CWZPLAYDlg::IsFullScreen() const
{
    return m_viewState.FullScreen();
}
void CWZPLAYDlg::SetFullScreen(bool fullScreen)
{
    m_viewState.SetFullScreen(fullScreen);
}
int CWZPLAYDlg::FileCount() const
{
    return m_source.FileCount();
}
int CWZPLAYDlg::PreviousViewMode() const
{
    return m_viewState.PrevViewMode();
}
int CWZPLAYDlg::UiState() const
{
    return m_nUiState;
}
bool CWZPLAYDlg::IsPaused() const
{
    return m_playback.Paused();
}
bool CWZPLAYDlg::KeepsAspect() const
{
    return m_viewState.KeepAspect();
}
std::u16string CWZPLAYDlg::LangString(uint32_t id) const
{
    return m_app.LoadLangString(id);
}

// The axis buttons switch the G-sensor graph's traces; without a graph window they change
// nothing here.
LRESULT CWZPLAYDlg::OnInfoViewButton(WPARAM wParam, LPARAM lParam)
{
    if (m_pGSensorDlg->IsOpen()) {
        // Checked before the table is indexed. While the graph is open, a button number of 3 or
        // more ends here and ClearCrashPos is not called.
        if (wParam >= std::size(kGraphAxisOfButton))
            return 0;
        // Button 0 switches the graph's Y trace, 1 its X and 2 its Z; a nonzero lParam shows the
        // trace, 0 hides it.
        m_pGSensorDlg->SetAxisShown(kGraphAxisOfButton[wParam], lParam != 0);
    }
    ClearCrashPos(false, true, false, false);
    return 0;
}
