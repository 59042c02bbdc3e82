/*
 * Places the window's controls and gives the buttons their pictures. FitToScreen measures how far
 * the client area exceeds the screen and stores the excess in m_nOverWidth and m_nOverHeight.
 * PlaceViewMode2 passes these to the geometry computation, resizes the window to the result, moves
 * the controls, and then loads the button pictures and places the buttons. The excess must
 * therefore be up to date before the placement runs.
 */
#include "WZPLAYDlg.h"

#include "InfoView.h"
#include "WZPLAYDlgGeometry.h"

#include "BitmapSlider/BitmapSlider.h"
#include "GridCtrl/GridCtrl.h"

#include "platform/controls/Static.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/BitmapHandles.h"
#include "platform/ui/Resources.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowStyles.h"

#include <algorithm>

using namespace platform;

namespace {

// Pairs a control id with the bitmap resource of its button. An id without a button object is
// skipped on loading, so an entry may name a button that does not exist.
struct ButtonPicture {
    int id;
    int bitmap;
};
// The strips of the skinned buttons and of the tool buttons 1112-1127.
constexpr ButtonPicture kButtonPictures[] = {
    {32786, 162}, {1001, 149}, {1002, 152}, {1095, 160}, {1096, 159}, {1004, 1005}, {1003, 154}, {1014, 161},
    {1031, 292},  {1012, 226}, {1013, 225}, {1015, 155}, {1011, 151}, {1000, 280},  {1112, 189}, {1113, 198},
    {1114, 196},  {1115, 195}, {1116, 177}, {1117, 178}, {1118, 179}, {1119, 202},  {1120, 203}, {1121, 204},
    {1122, 224},  {1123, 224}, {1124, 246}, {1125, 304}, {1126, 256}, {1127, 257},
};
constexpr int kPausedPicture = 153;
constexpr int kMapPlaceholderPicture = 296;
constexpr char16_t kWindowTitle[] = u"OndraViewer";

void Move(HWND window, const Rect& rect)
{
    // A control missing from the dialog gives a null handle and is passed over, so callers need no
    // check of their own.
    if (window)
        MoveWindow(window, rect.left, rect.top, rect.Width(), rect.Height(), true);
}

}  // namespace

void CWZPLAYDlg::CreateMapPlaceholder()
{
    // No map view exists in this build: its place shows the placeholder picture.
    if (Static* placeholder = Control::Get<Static>(GetDlgItem(kMapPlaceholder))) {
        const auto picture = LoadBitmapResource(kMapPlaceholderPicture);
        if (picture) {
            m_mapPicture = MakeBitmapHandle(picture);
            placeholder->SetImage(IMAGE_BITMAP, reinterpret_cast<uintptr_t>(m_mapPicture));
        }
    }
}

CVxSkinButton* CWZPLAYDlg::SkinButton(int id)
{
    // kSkinButtonIds and m_skinButtons run in parallel: the position of an id in the first is the
    // position of its button in the second. Reordering one requires the same change in the other.
    for (size_t i = 0; i < kSkinButtonIds.size(); ++i)
        if (kSkinButtonIds[i] == id)
            return m_skinButtons[i];
    // Tool buttons are indexed by their distance from the first id. With ids from 1112 to 1127, id
    // 1115 is entry 3.
    if (id >= kFirstToolButton && id <= kLastToolButton)
        return m_toolButtons[static_cast<size_t>(id - kFirstToolButton)];
    return nullptr;
}

void CWZPLAYDlg::LoadButtonPictures()
{
    for (const ButtonPicture& picture : kButtonPictures) {
        if (CVxSkinButton* button = SkinButton(picture.id))
            button->LoadBitmaps(picture.bitmap, 0, 0, 0, false);
    }
    // The table holds one fixed strip per button, so the paused look has to be loaded after it;
    // otherwise each new placement would undo it.
    if (m_playback.Paused())
        if (CVxSkinButton* play = SkinButton(kPlayButton))
            play->LoadBitmaps(kPausedPicture, 0, 0, 0, false);
}

void CWZPLAYDlg::PlaceButtons(const ViewMode2Geometry& geometry)
{
    for (const ViewMode2Geometry::Place& place : geometry.buttons) {
        const HWND button = GetDlgItem(place.id);
        if (!button)
            continue;
        // SWP_NOSIZE makes the two zeros meaningless: only the position changes here, and the
        // button keeps its size.
        SetWindowPos(button, nullptr, place.origin.x, place.origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ShowWindow(button, place.shown ? SW_SHOW : SW_HIDE);
    }
    // The map button keeps a tiny hidden place at the video's top right.
    SetWindowPos(GetDlgItem(1115), nullptr, geometry.body.Width() - geometry.video.left - 7, geometry.video.top - 4, 6,
                 3, SWP_NOZORDER);
    // Both controls are hidden after the loop, so they stay hidden even if the geometry marks them
    // as shown.
    ShowWindow(GetDlgItem(1115), SW_HIDE);
    ShowWindow(GetDlgItem(kHyperLink), SW_HIDE);
}

void CWZPLAYDlg::PlaceViewMode2()
{
    SetWindowText(Handle(), kWindowTitle);
    const ViewMode2Geometry geometry =
        ComputeViewMode2Geometry(*m_p_ui_set, m_nOverWidth, m_nOverHeight, GetSystemMetrics(SM_CXHSCROLL));
    Rect window;
    GetWindowRect(Handle(), &window);
    // The window keeps its top left corner and changes only its size.
    MoveWindow(Handle(), window.left, window.top, geometry.body.Width(), geometry.body.Height(), true);
    Move(GetDlgItem(kVideo1), geometry.video);
    Move(GetDlgItem(kProgressBar), geometry.progress);
    Move(GetDlgItem(kGroupList), geometry.list);
    Move(GetDlgItem(kGrid), geometry.grid);
    Move(GetDlgItem(kMapPlaceholder), geometry.map);
    Move(GetDlgItem(kInfoPanel), geometry.info);
    Move(GetDlgItem(kVolumeIconStatic), geometry.volumeIcon);
    Move(GetDlgItem(kVolumeSlider), geometry.volumeSlider);
    // The slider is told its new width before its window is moved to the matching rectangle.
    if (CBitmapSlider* slider = PositionSlider()) {
        slider->SetWidth(geometry.slider.Width());
        Move(slider->Handle(), geometry.slider);
    }
    if (ListViewControl* list = GroupList())
        for (size_t column = 0; column < geometry.columnWidths.size(); ++column)
            list->SetColumnWidth(static_cast<int>(column), geometry.columnWidths[column]);
    ShowWindow(GetDlgItem(kGrid), SW_SHOW);
    if (!m_lists.GridRowLayout()) {
        // The first time the grid is shown it takes its row layout, and a loaded table is shown.
        m_lists.SetGridRowLayout(true);
        if (m_lists.LastRecord() != -1)
            SetGridDate();
    }
    LoadButtonPictures();
    PlaceButtons(geometry);
}

void CWZPLAYDlg::FitToScreen()
{
    Rect client;
    GetClientRect(Handle(), &client);
    const int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    // The smaller of client and screen size wins. A client 1280 wide on a screen 1024 wide gives a
    // width of 1024 and an excess of 256; a client that fits gives 0.
    const int width = std::min(client.Width(), screenWidth);
    const int height = std::min(client.Height(), screenHeight);
    m_nOverWidth = client.Width() - width;
    m_nOverHeight = client.Height() - height;
    if (m_nOverWidth == 0 && m_nOverHeight == 0)
        return;
    // Moving to the corner comes first because PlaceViewMode2 reads the window's current left and
    // top and keeps them.
    MoveWindow(Handle(), 0, 0, width, height, true);
    PlaceViewMode2();
}

void CWZPLAYDlg::GetBitmapSize(int bitmapId, int* width, int* height) const
{
    // A bitmap that cannot be loaded yields a size of 0 by 0, which callers have to expect.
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
