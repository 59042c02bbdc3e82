/*
 * Sets up the main window's controls, its icons and fonts, and the player library behind it. The
 * controls are subclassed first and then given styles, pictures and ranges, so the setup steps
 * rely on the bindings being in place. Likewise the library's controller, made for slot 0 and tied
 * to this window, has to exist before the player object is created from it. Image list, fonts and
 * icon are kept in members because the controls only refer to them.
 */
#include "main/WZPLAYDlg.h"

#include "gsensor/InfoView.h"
#include "main/RecordingGridSetup.h"
#include "app/ViewerApp.h"
#include "main/RecordingFilter.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "controls/ColorCStatic/ColorCStatic.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "controls/TextProgressCtrl/TextProgressCtrl.h"

#include "platform/controls/Button.h"
#include "platform/controls/Static.h"
#include "platform/gfx/BitmapHandles.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/IconLoad.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Resources.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowStyles.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

constexpr int kToolButtonEdge = 10;
constexpr int kWindowIcon = 133;
constexpr int kVolumeIcon = 191;
constexpr int kVolumeIconEdge = 16;
constexpr int kVolumeIconInset = 120;
constexpr int kVolumeIconTop = 716;

// The group list: check boxes, full-row selection and grid lines; coloured header.
constexpr uint32_t kGroupListExStyle = 0x226;
constexpr uint32_t kGroupListTextColor = 0x80;
constexpr uint32_t kHeaderTop = 0xACA0A0;
constexpr uint32_t kHeaderBottom = 0x646060;
struct GroupColumn {
    uint32_t textId;
    int width;
};
// The order here is the column order, and Relayout later sets the widths by the same column
// numbers.
constexpr GroupColumn kGroupColumns[] = {{102, 180}, {171, 80}, {103, 172}, {170, 120}, {169, 120}};

// The sliders' pictures; the thumbs and the volume channel are keyed on black.
constexpr uint32_t kSliderKey = 0xFF000000;
constexpr int kPositionChannel = 341;
constexpr int kPositionChannelActive = 344;
constexpr int kPositionThumb = 347;
constexpr int kPositionThumbActive = 348;
constexpr int kVolumeChannel = 190;
// Icon and bitmap resources are numbered separately, so this bitmap does not clash with the volume
// icon of the same number.
constexpr int kVolumeChannelActive = 191;
constexpr int kVolumeThumb = 192;
constexpr int kVolumeThumbActive = 194;
constexpr int kVolumePage = 25;

// The vendor test also applies to card recordings (and to recordings of older headers); without
// it the library leaves out every recording of a card once a vendor is set.
constexpr int32_t kVendorOnCards = 1;

// The window's fonts: 10.5, 13 and 9 points of the Japanese UI face, at 96 dots per inch.
constexpr char16_t kUiFace[] = u"メイリオ";
// SetUpFonts picks the fonts by position: the first for the window and the group list, the second
// for the info panel, the third for the grid.
constexpr int kFontTenths[] = {105, 130, 90};
constexpr int kReferenceDpi = 96;

constexpr int kRowPictures = 165;
constexpr int kRowPictureEdge = 16;
constexpr int kRowPictureCount = 8;
constexpr uint32_t kRowPictureBack = 0xFFFFFF;

// The grid draws its row pictures from the same list as the group list.
class GridImages final : public GridImageList {
public:
    explicit GridImages(const ImageList& list) : m_list(list) {}
    int GetImageCount() const override { return m_list.Count(); }
    Size GetImageSize() const override { return m_list.ImageSize(); }
    void Draw(DeviceContext& dc, int image, Point at) const override
    {
        m_list.Draw(dc, image, at.x, at.y, ILD_TRANSPARENT);
    }

private:
    // Only a reference: the image list must outlive this object and must not be replaced while the
    // grid still draws from it.
    const ImageList& m_list;
};

}  // namespace

void CWZPLAYDlg::BindControls()
{
    // Each button is stored at the position of its id, which is how SkinButton finds it again.
    for (size_t i = 0; i < kSkinButtonIds.size(); ++i)
        m_skinButtons[i] = CVxSkinButton::SubclassDlgItem(kSkinButtonIds[i], Handle());
    m_lists.GroupListControl().SubclassDlgItem(kGroupList, Handle());
}

void CWZPLAYDlg::SetWindowIcons()
{
    // WM_SETICON does not hand the icon over, so the handle stays in the member while the window
    // uses it.
    m_hIcon = LoadIcon(kWindowIcon);
    SendMessage(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
}

void CWZPLAYDlg::CreateToolButtons()
{
    // The template carries the frame-back button 1127, which doubles as the last tool button.
    for (int id = kFirstToolButton; id <= kLastToolButton; ++id) {
        HWND button = GetDlgItem(id);
        if (!button) {
            WindowCreate create;
            create.className = u"Button";
            // Without WS_VISIBLE the new button stays hidden at its token size until it is placed
            // and shown.
            create.style = WS_CHILD | BS_PUSHBUTTON;
            create.rect = {0, 0, kToolButtonEdge, kToolButtonEdge};
            create.parent = Handle();
            create.id = id;
            button = CreateWindowEx(create);
        }
        // Buttons from the template and new ones are both subclassed, and the slot is the id's
        // offset, as SkinButton expects.
        m_toolButtons[static_cast<size_t>(id - kFirstToolButton)] = CVxSkinButton::SubclassWindow(button);
    }
}

void CWZPLAYDlg::CreateLibraryHandles()
{
    m_videoPane = GetDlgItem(kVideo1);
    // While the pane fills the screen it is a window of its own, outside this one: its keys
    // reach the keyboard filter through its own hook then (inside, this window's hook sees them).
    SetPreTranslateHook(m_videoPane,
                        [this](MSG& msg) { return GetParent(m_videoPane) != Handle() && PreTranslateMessage(msg); });
    WZCtrl* controller = m_source.Slots().Ensure(0);
    // Without a controller the video pane keeps its keyboard hook, but gets neither its owner nor
    // its fill colour.
    if (!controller)
        return;
    m_lib.WZ_SetMessageWnd_IF(controller, Handle(), reinterpret_cast<intptr_t>(Handle()));
    m_lib.WZ_SetDisplayWnd_IF(controller, GetDlgItem(kVideo1), GetDlgItem(kVideo2));
    if (CColorCStatic* video = Video1()) {
        video->SetOwnerDlg(this);
        video->SetBkColor(m_viewState.Table().m_clrVideoFill);
    }
}

void CWZPLAYDlg::SetUpListAndGrid()
{
    m_imageList =
        ImageList::Create(kRowPictureEdge, kRowPictureEdge, ILC_COLOR32 | ILC_MASK, kRowPictureCount, kRowPictureCount);
    // The strip is cut into images of the list's width, and white pixels become transparent.
    if (const auto strip = LoadBitmapResource(kRowPictures); strip && m_imageList)
        m_imageList->AddMasked(*strip, kRowPictureBack);
    if (m_imageList)
        m_gridImages = std::make_unique<GridImages>(*m_imageList);
    // If the image list could not be made, the grid is set up with a null picture list.
    if (CGridCtrl* grid = Grid())
        SetUpRecordingGrid(*grid, m_gridImages.get());
    ListViewControl* list = GroupList();
    if (!list)
        return;
    // A mask of 0 makes the list view apply every style bit given, rather than a selected few.
    list->SetExtendedStyle(0, kGroupListExStyle);
    list->SetImageList(m_imageList.get(), LVSIL_SMALL);
    m_selectAll.Init(Handle(), 65, 20);
    list->SetTextColor(kGroupListTextColor);
    m_lists.GroupListControl().SetHeaderGradient(kHeaderTop, kHeaderBottom);
    int column = 0;
    for (const GroupColumn& heading : kGroupColumns)
        list->InsertColumn(column++, m_app.LoadLangString(heading.textId), LVCFMT_LEFT, heading.width);
    // Comes after the loop, when the header has its columns.
    m_lists.GroupListControl().InitHeader();
}

void CWZPLAYDlg::SetUpSliders()
{
    if (CBitmapSlider* position = PositionSlider()) {
        position->SetBitmapChannel(kPositionChannel, kPositionChannelActive, false);
        position->SetBitmapThumb(kPositionThumb, kPositionThumbActive, true, kSliderKey);
        position->DrawFocusRect(false);
        // The slider starts with an empty range and disabled, as there is no recording to seek in
        // yet.
        position->SetRange(0, 0);
        position->SetPos(0);
        ShowWindow(position->Handle(), m_viewState.Table().m_bSliderDef == 1 ? SW_SHOW : SW_HIDE);
        position->Enable(false);
    }
    CreateVolumeIcon();
    if (CBitmapSlider* volume = VolumeSlider()) {
        volume->SetBitmapChannel(kVolumeChannel, kVolumeChannelActive, true, kSliderKey);
        volume->SetBitmapThumb(kVolumeThumb, kVolumeThumbActive, true, kSliderKey);
        volume->DrawFocusRect(false);
        volume->SetRange(0, kMaxVolume);
        volume->SetPos(kMaxVolume);
        volume->SetPageSize(kVolumePage);
    }
}

void CWZPLAYDlg::CreateVolumeIcon()
{
    WindowCreate create;
    create.className = u"Static";
    create.style = WS_CHILD | WS_VISIBLE | SS_ICON;
    const int left = m_viewState.Table().m_rcBody.width - kVolumeIconInset;
    // The icon is placed from the body's right edge: a body 1280 wide puts it at 1160 to 1176
    // across and 716 to 732 down.
    create.rect = {left, kVolumeIconTop, left + kVolumeIconEdge, kVolumeIconTop + kVolumeIconEdge};
    create.parent = Handle();
    create.id = kVolumeIconStatic;
    HWND icon = CreateWindowEx(create);
    if (Static* control = Control::Get<Static>(icon))
        control->SetImage(IMAGE_ICON, reinterpret_cast<uintptr_t>(LoadIcon(kVolumeIcon)));
}

void CWZPLAYDlg::CreatePlayer()
{
    WZCtrl* controller = m_source.FirstController();
    // The media object is stored first because the calls below fetch it from m_source.
    m_source.SetMedia(m_lib.WZ_Media_NewObject_IF(controller));
    // With this kind the position slider does nothing until a recording is listed, as SlidersAct
    // shows.
    m_source.SetKind(kKindCard);
    const auto user = reinterpret_cast<uintptr_t>(this);
    // Both events go to one callback with this window as the user value, so the window must live
    // as long as the player can call back.
    m_lib.WZ_Media_Set_Event_Callback_IF(m_source.Media(), 0, &MediaEventCallback, user);
    m_lib.WZ_Media_Set_Event_Callback_IF(m_source.Media(), 1, &MediaEventCallback, user);
    m_lib.WZ_Media_SetVendorID_IF(m_source.Media(), kViewerVendorId, kVendorOnCards);
    m_lib.WZ_Media_EnableAudio_IF(m_source.Media(), 1, 0);
    // The flag and the player's rotation are reset together so that they agree.
    m_viewState.SetRotated(false);
    m_lib.WZ_Media_SetRotation_IF(controller, 0);
}

void CWZPLAYDlg::SetUpFonts()
{
    DeviceContext screen;
    // The floor of 1 keeps the division below from dividing by zero.
    const int dpi = std::max(1, screen.GetDeviceCaps(LOGPIXELSY));
    for (int tenths : kFontTenths) {
        // Point fonts grow with the screen's resolution, so the size is scaled back to keep the
        // same pixel height. At 144 dots per inch 105 becomes 70, and 7 points there are 14
        // pixels, as 10.5 points are at 96.
        const int scaled = static_cast<int>(std::lround(tenths * static_cast<double>(kReferenceDpi) / dpi));
        auto font = Font::CreatePointFont(scaled, kUiFace);
        // One failed font ends the method before any window is given a font, so the three
        // positions used below always exist.
        if (!font)
            return;
        m_fonts.push_back(MakeFontHandle(font));
    }
    const auto set = [](HWND window, HFONT font) {
        SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
    };
    set(Handle(), m_fonts[0]);
    set(GetDlgItem(kGroupList), m_fonts[0]);
    set(GetDlgItem(kGrid), m_fonts[2]);
    set(GetDlgItem(kInfoPanel), m_fonts[1]);
}

void CWZPLAYDlg::CenterOnScreen()
{
    Rect window;
    GetWindowRect(Handle(), &window);
    // A window larger than the screen starts at the edge, not beyond it: on a 1280 x 720 screen a
    // 1400 x 700 window gives -60, raised to 0, and 10.
    const int x = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - window.Width()) / 2);
    const int y = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - window.Height()) / 2);
    SetWindowPos(Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
