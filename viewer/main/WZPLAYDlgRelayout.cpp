/*
 * Places the window's controls and the map and graph views, and gives the buttons their pictures.
 * A pass measures the present state into LayoutInputs, lets m_layout turn that into a list of
 * moves, applies the moves one by one, and then refreshes pictures, grid and views. The layout has
 * to be built before the first pass, which is why BuildLayout ends with a full Relayout. View mode
 * and overflow are shared through m_viewState, so a change there takes effect with the next pass.
 */
#include "main/WZPLAYDlg.h"

#include "gsensor/InfoView.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "controls/TextProgressCtrl/TextProgressCtrl.h"

#include "platform/controls/Static.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/BitmapHandles.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowStyles.h"

#include <algorithm>

using namespace platform;

namespace {

// Pairs a control id with the bitmap resource loaded into it; LoadButtonPictures skips an id that
// SkinButton does not find.
struct ButtonPicture {
    int id;
    int bitmap;
};
// The strips of the skinned buttons and of the tool buttons 1112-1127.
constexpr ButtonPicture kButtonPictures[] = {
    {32786, 162}, {1001, 149}, {1002, 152}, {1095, 160}, {1096, 159}, {1004, 1005}, {1003, 154}, {1014, 161},
    {1031, 292},  {1012, 226}, {1013, 225}, {1015, 155}, {1011, 151}, {1112, 189},  {1113, 198}, {1114, 196},
    {1115, 195},  {1116, 177}, {1117, 178}, {1118, 179}, {1119, 202}, {1120, 203},  {1121, 204}, {1122, 224},
    {1123, 224},  {1124, 246}, {1125, 304}, {1126, 256}, {1127, 257},
};
constexpr int kPausedPicture = 153;
// The size button shows where it leads: back to the small window from the large one, else to
// the large one.
constexpr int kSizeButtonToSmall = 281;
constexpr int kSizeButtonToLarge = 280;
constexpr int kLargeViewMode = 0;
constexpr int kRepeatOnPicture = 258;
constexpr int kRepeatOffPicture = 257;
constexpr char16_t kWindowTitle[] = u"OndraViewer";
constexpr COLORREF kGridLineColour = 0xC0C0C0;
constexpr COLORREF kGridBackground = 0xFFFFFF;
// The position slider's channel as the layout gives it each pass.
constexpr int kLaidOutChannel = 343;
constexpr int kLaidOutChannelActive = 346;
// A docked view's window keeps none of a floating window's frame.
constexpr uint32_t kFloatingStyles = WS_POPUP | WS_CAPTION | WS_THICKFRAME;

}  // namespace

void CWZPLAYDlg::CreateMapPlaceholder()
{
    // Until the map decides, its place shows the logo.
    SetMapPicture(MapOwner::kLogoPicture);
}

// The fixed skin buttons are searched first, then the tool buttons by their offset from the first
// tool id. An id in neither gives null, so callers test the result.
CVxSkinButton* CWZPLAYDlg::SkinButton(int id)
{
    for (size_t i = 0; i < kSkinButtonIds.size(); ++i)
        if (kSkinButtonIds[i] == id)
            return m_skinButtons[i];
    if (id >= kFirstToolButton && id <= kLastToolButton)
        return m_toolButtons[static_cast<size_t>(id - kFirstToolButton)];
    return nullptr;
}

// The table gives the buttons their normal pictures, and the state-dependent ones are loaded over
// them afterwards. Run the other way round, the table would put the normal picture back on a
// paused play button or a repeat button that is on.
void CWZPLAYDlg::LoadButtonPictures()
{
    for (const ButtonPicture& picture : kButtonPictures) {
        if (CVxSkinButton* button = SkinButton(picture.id))
            button->LoadBitmaps(picture.bitmap, 0, 0, 0, false);
    }
    if (CVxSkinButton* size = SkinButton(kSizeButton))
        size->LoadBitmaps(m_viewState.ViewMode() == kLargeViewMode ? kSizeButtonToSmall : kSizeButtonToLarge, 0, 0, 0,
                          false);
    if (m_playback.Paused())
        if (CVxSkinButton* play = SkinButton(kPlayButton))
            play->LoadBitmaps(kPausedPicture, 0, 0, 0, false);
    if (m_playback.Repeat())
        if (CVxSkinButton* repeat = SkinButton(kFrameBackButton))
            repeat->LoadBitmaps(kRepeatOnPicture, 0, 0, 0, false);
}

void CWZPLAYDlg::BuildLayout()
{
    LayoutInputs inputs = LayoutInputsNow();
    // Only the build gets the screen size; the passes that Relayout makes leave this field at its
    // default.
    inputs.screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    m_layout.Build(inputs);
    SetWindowText(Handle(), kWindowTitle);
    if (CTextProgressCtrl* bar = Progress()) {
        const UiLayoutTable& table = m_viewState.Table();
        bar->SetForeColour(table.m_clrProgressBar);
        bar->SetBkColour(table.m_clrProgressBk);
        bar->SetTextForeColour(table.m_clrProgressText);
        bar->SetTextBkColour(table.m_clrProgressTextBar);
    }
    if (CGridCtrl* grid = Grid()) {
        grid->SetGridLineColor(kGridLineColour);
        grid->SetGridBkColor(kGridBackground);
    }
    Relayout(true);
}

LayoutInputs CWZPLAYDlg::LayoutInputsNow() const
{
    LayoutInputs inputs;
    inputs.viewMode = m_viewState.ViewMode();
    inputs.overWidth = m_viewState.OverWidth();
    inputs.overHeight = m_viewState.OverHeight();
    GetWindowRect(Handle(), &inputs.window);
    inputs.scrollArrow = GetSystemMetrics(SM_CXHSCROLL);
    inputs.mapShown = m_pMapWrap->Switches().MapShown();
    inputs.mapWindow = ViewWindowNow(m_pMapWrap->Window());
    inputs.graphWindow = ViewWindowNow(m_pGSensorDlg->Window());
    return inputs;
}

LayoutViewWindow CWZPLAYDlg::ViewWindowNow(HWND window) const
{
    LayoutViewWindow view;
    // A view that was never created or is already destroyed is reported with the default values.
    if (!window || !IsWindow(window))
        return view;
    view.exists = true;
    view.framed = (static_cast<uint32_t>(GetWindowLongPtr(window, GWL_STYLE)) & WS_THICKFRAME) != 0;
    Rect place;
    GetWindowRect(window, &place);
    Point corners[2] = {{place.left, place.top}, {place.right, place.bottom}};
    // The layout works in this window's client coordinates, so both corners are converted from
    // screen coordinates. With the client area starting at (100, 80), a view at (150, 200)-(450,
    // 400) becomes (50, 120)-(350, 320).
    MapWindowPoints(nullptr, Handle(), corners, 2);
    view.place = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return view;
}

// The body, map and graph have layout ids of their own because they are not looked up as dialog
// items. The result can be null, and ApplyLayoutMove then drops the move.
HWND CWZPLAYDlg::LayoutWindow(int id) const
{
    switch (id) {
    case kLayoutBodyId: return Handle();
    case kLayoutMapWindowId: return m_pMapWrap->Window();
    case kLayoutGraphWindowId: return m_pGSensorDlg->Window();
    default: return GetDlgItem(id);
    }
}

void CWZPLAYDlg::DockViewWindow(HWND window)
{
    const uint32_t style = static_cast<uint32_t>(GetWindowLongPtr(window, GWL_STYLE));
    // A window that is already a plain child here is left alone, so repeated passes do not hide
    // and show it again. WS_CAPTION includes the border bit, so a border alone also counts as
    // floating.
    if (GetParent(window) == Handle() && (style & kFloatingStyles) == 0 && (style & WS_CHILD) != 0)
        return;
    // A floating window becomes a child where it stands, and is shown again if it was.
    Rect place;
    GetWindowRect(window, &place);
    const bool visible = IsWindowVisible(window);
    ShowWindow(window, SW_HIDE);
    // The style changes before the parent does: SetParent does not touch WS_POPUP or WS_CHILD
    // itself, and Windows wants them right before a window becomes a child.
    SetWindowLongPtr(window, GWL_STYLE, static_cast<intptr_t>((style & ~kFloatingStyles) | WS_CHILD));
    SetParent(window, Handle());
    // Windows caches the frame, so the new style takes effect only with SWP_FRAMECHANGED.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // The place was measured on the screen before the change of parent; a child is positioned in
    // its parent's client coordinates.
    Point origin{place.left, place.top};
    ScreenToClient(Handle(), &origin);
    MoveWindow(window, origin.x, origin.y, place.Width(), place.Height(), true);
    if (visible)
        ShowWindow(window, SW_SHOW);
}

void CWZPLAYDlg::ApplyLayoutMove(const LayoutMove& move)
{
    const HWND window = LayoutWindow(move.id);
    if (!window)
        return;
    const Rect& rect = move.rect;
    if (move.placing == Placing::Dock)
        DockViewWindow(window);
    else if (move.placing == Placing::Rect)
        MoveWindow(window, rect.left, rect.top, rect.Width(), rect.Height(), true);
    else if (move.placing == Placing::Origin)
        SetWindowPos(window, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Visibility comes after placing, so a window that is to appear does so in its new place.
    if (move.shown != Shown::Keep)
        ShowWindow(window, move.shown == Shown::Show ? SW_SHOW : SW_HIDE);
}

void CWZPLAYDlg::Relayout(bool full)
{
    const LayoutPass pass = m_layout.Relayout(LayoutInputsNow(), full);
    // Windows can lock only one window at a time, so the unlock below must be reached whenever
    // this lock was taken; an early return between the two would leave the window frozen.
    if (pass.lockDrawing)
        LockWindowUpdate(Handle());
    for (const LayoutMove& move : pass.moves)
        ApplyLayoutMove(move);
    if (ListViewControl* list = GroupList())
        for (size_t column = 0; column < pass.columnWidths.size(); ++column)
            list->SetColumnWidth(static_cast<int>(column), pass.columnWidths[column]);
    // The channel pictures are set again on each pass and replace those SetUpSliders chose; the
    // width follows the layout.
    if (CBitmapSlider* slider = PositionSlider()) {
        slider->SetBitmapChannel(kLaidOutChannel, kLaidOutChannelActive, false);
        slider->SetWidth(pass.slider.Width());
    }
    LoadButtonPictures();
    if (pass.ShownOf(kGrid) == Shown::Show && !m_lists.GridRowLayout()) {
        // The first time the grid is shown it takes its row layout, and a loaded table is shown.
        m_lists.SetGridRowLayout(true);
        if (m_lists.LastRecord() != -1)
            SetGridDate();
    } else if (pass.refillGrid && m_lists.LastRecord() != -1) {
        SetGridDate();
    }
    if (pass.lockDrawing)
        LockWindowUpdate(nullptr);
    // Runs after the unlock, so the views can repaint at once.
    RefreshViewWindows(full);
}

void CWZPLAYDlg::RefreshViewWindows(bool full)
{
    if (const HWND graph = m_pGSensorDlg->Window()) {
        ShowWindow(graph, SW_SHOW);
        InvalidateRect(graph, nullptr, true);
    }
    // A partial pass stops here, which keeps the connection test to full passes.
    if (!full)
        return;
    // Without a connection, or without a recording, the map has nothing to show: its place shows
    // the placeholder picture.
    const bool connected = m_pMapWrap->ConnectTest();
    if (!connected || m_lists.LastRecord() < 0) {
        m_pMapWrap->Switches().SetPlaceholder(true);
        m_pMapWrap->ShowMap();
    }
    if (const HWND map = m_pMapWrap->Window())
        InvalidateRect(map, nullptr, true);
}

void CWZPLAYDlg::ShowRepeatPicture(bool on)
{
    if (CVxSkinButton* repeat = SkinButton(kFrameBackButton))
        repeat->LoadBitmaps(on ? kRepeatOnPicture : kRepeatOffPicture, 0, 0, 0, false);
    InvalidateRect(GetDlgItem(kFrameBackButton), nullptr, true);
}

void CWZPLAYDlg::FitToScreen()
{
    Rect client;
    GetClientRect(Handle(), &client);
    const int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    const int width = std::min(client.Width(), screenWidth);
    const int height = std::min(client.Height(), screenHeight);
    // A client area of 1280 x 1000 on a usable screen of 1920 x 900 gives an overflow of 0 and
    // 100. It is stored even when it is zero, which clears an earlier one, and before Relayout,
    // which reads it through LayoutInputsNow.
    m_viewState.SetOverflow(client.Width() - width, client.Height() - height);
    if (!m_viewState.Overflows())
        return;
    MoveWindow(Handle(), 0, 0, width, height, true);
    Relayout(true);
}

void CWZPLAYDlg::GetBitmapSize(int bitmapId, int* width, int* height) const
{
    // A bitmap that cannot be loaded gives a size of 0 by 0.
    const auto bitmap = LoadBitmapResource(bitmapId);
    *width = bitmap ? bitmap->Width() : 0;
    *height = bitmap ? bitmap->Height() : 0;
}

Size CWZPLAYDlg::GetBitmapSizeGdiplus(int bitmapId) const
{
    Size size;
    GetBitmapSize(bitmapId, &size.cx, &size.cy);
    return size;
}
