/*
 * Builds a skinned player window from a dialog template and fills its controls with fixed sample
 * data. RegisterShowcase has to run before such a dialog is created, because the template names
 * window classes and pictures that it registers. OnInitDialog then dresses the controls group by
 * group and resizes the window, and WindowProc supplies the colours of statics and buttons while
 * it lives. A video refresh travels from the pane's owner object back to the dialog through an
 * untyped pointer, which SetUpPane stores.
 */
#include "ShowcaseDialog.h"

#include "SampleFrame.h"
#include "res/pictures/ViewerPictures.h"
#include "viewercontrols_templates.h"

#include "platform/controls/Button.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/Static.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/IconLoad.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"

using namespace platform;

namespace showcase {

namespace {

constexpr int kBackground = 148;
constexpr int kCloseStrip = 151;
constexpr int kMinimiseStrip = 155;
constexpr int kListIcons = 165;
constexpr int kSpeakerIcon = 191;
constexpr int kIconSize = 16;
constexpr int kIconCount = 8;
constexpr int kLockedIcon = 1;

// The title buttons sit in the skin's title bar, at its right end.
constexpr Rect kCloseRect{690, 5, 712, 23};
// Both title buttons are 22 by 18 pixels with a gap of 4 between them (686 to 690); the close
// button ends 8 pixels short of the 720-pixel window width.
constexpr Rect kMinimiseRect{664, 5, 686, 23};

// The skin's body and the text on it.
constexpr uint32_t kBody = 0x3F3F3F;
constexpr uint32_t kBodyText = 0xE2E2E2;
// The progress bar in the skin's accent blue on a sunken dark track.
constexpr uint32_t kBarColour = 0xFF8B3D;
constexpr uint32_t kTrackColour = 0x262626;

// The widths add up to 244, so widening one column means narrowing another by as much.
struct Column {
    const char16_t* title;
    int width;
};
// As wide together as the list's inside, so that the graded header runs to its right edge.
constexpr Column kColumns[] = {{u"Start time", 104}, {u"Length", 58}, {u"Size", 82}};

// The image is a zero-based index into the icon strip, and the cells follow the order of kColumns.
struct Row {
    int image;
    const char16_t* cells[3];
};
constexpr Row kRows[] = {{0, {u"08:15:00", u"01:00", u"98 MB"}}, {kLockedIcon, {u"08:16:00", u"01:00", u"140 MB"}}};

}  // namespace

ShowcaseDialog::ShowcaseDialog() : CVxSkinDialog(kTemplate, nullptr) {}

HWND ShowcaseDialog::Item(int id) const
{
    return GetDlgItem(id);
}

CColorCStatic* ShowcaseDialog::Pane() const
{
    return Control::Get<CColorCStatic>(Item(kPaneId));
}

void ShowcaseOwner::RefreshVideo()
{
    ShowcaseDialog::RefreshPane(media);
}

void ShowcaseDialog::RefreshPane(void* media)
{
    // The cast is unchecked: the pointer must have been stored as a ShowcaseDialog, as SetUpPane
    // does with this.
    const auto* dialog = static_cast<ShowcaseDialog*>(media);
    const HWND pane = dialog->Item(kPaneId);
    Rect client;
    GetClientRect(pane, &client);
    WindowDC dc(pane);
    DrawSampleFrame(dc.Dc(), client);
}

bool ShowcaseDialog::OnInitDialog()
{
    SetRoundCorner(kCorner, kCorner);
    SetBitmap(kBackground);
    SetUpPane();
    SetUpSliders();
    SetUpButtons();
    SetUpList();
    auto* progress = Control::Get<CTextProgressCtrl>(Item(kProgressId));
    // A COLORREF holds blue in its high byte, so 0xFF8B3D is blue 255, green 139, red 61.
    progress->SetForeColour(kBarColour);
    progress->SetBkColour(kTrackColour);
    progress->SetTextForeColour(kBodyText);
    progress->SetTextBkColour(0xFFFFFF);
    progress->SetPos(kProgress);
    SendMessage(Item(kSpeakerId), STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(kSpeakerIcon)), 0);
    // The window takes the skin's size; the rounded outline comes with the resize.
    Rect window;
    GetWindowRect(Handle(), &window);
    MoveWindow(Handle(), window.left, window.top, kWidth, kHeight, true);
    // The base handler runs last, when the controls are dressed and the window has its final size.
    return CVxSkinDialog::OnInitDialog();
}

// Needs the window handle, so it runs from OnInitDialog. The owner is filled before the pane
// receives its address, and it points back at this dialog, which therefore must not move in
// memory.
void ShowcaseDialog::SetUpPane()
{
    m_owner.window = Handle();
    m_owner.media = this;
    CColorCStatic* pane = Pane();
    pane->SetOwnerDlg(&m_owner);
    pane->SetBkColor(0x000000);
}

// As the player sets them up: the position slider over the video's width with the played part
// lit, the volume wedge from 0 to 10 at full.
void ShowcaseDialog::SetUpSliders()
{
    auto* position = Control::Get<CBitmapSlider>(Item(kPositionId));
    position->SetBitmapChannel(341, 344, false);
    position->SetBitmapThumb(347, 348, true);
    Rect track;
    GetClientRect(position->Handle(), &track);
    // The width is measured from the control itself, so a change in the template carries over;
    // position 30 of 60 then lies midway.
    position->SetWidth(track.Width());
    position->SetRange(0, 60);
    position->SetPos(30);
    position->DrawFocusRect(false);
    auto* volume = Control::Get<CBitmapSlider>(Item(kVolumeId));
    volume->SetBitmapChannel(190, 191, true);
    volume->SetBitmapThumb(192, 194, false);
    volume->SetRange(0, 10);
    volume->SetPos(10);
    volume->DrawFocusRect(false);
}

void ShowcaseDialog::SetUpButtons()
{
    for (size_t index = 0; index < m_buttons.size(); ++index) {
        // The template needs consecutive ids in strip order: index 3 pairs control 1013 with
        // picture 149.
        m_buttons[index] = CVxSkinButton::SubclassDlgItem(kFirstButtonId + static_cast<int>(index), Handle());
        m_buttons[index]->LoadBitmaps(kButtonStrips[index], 1, 0, 0, false);
    }
    CSkinButton::Create(kMinimiseStrip, WS_VISIBLE, kMinimiseRect, Handle(), kMinimiseId);
    CSkinButton::Create(kCloseStrip, WS_VISIBLE, kCloseRect, Handle(), kCloseId);
}

void ShowcaseDialog::SetUpList()
{
    m_list.SubclassDlgItem(kListId, Handle());
    ListViewControl& list = *m_list.List();
    m_images = ImageList::Create(kIconSize, kIconSize, ILC_COLOR32, kIconCount, 1);
    // If the picture can't be loaded, the image list stays empty and the rows are still inserted.
    if (const auto strip = LoadBitmapResource(kListIcons))
        m_images->Add(*strip, nullptr);
    list.SetExtendedStyle(0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // The list gets a bare pointer; m_images keeps the ownership.
    list.SetImageList(m_images.get(), LVSIL_SMALL);
    list.SetTextColor(kListText);
    for (int index = 0; index < static_cast<int>(std::size(kColumns)); ++index)
        list.InsertColumn(index, kColumns[index].title, LVCFMT_LEFT, kColumns[index].width);
    m_list.SetHeaderGradient(kHeaderTop, kHeaderBottom);
    m_list.InitHeader();
    for (int index = 0; index < static_cast<int>(std::size(kRows)); ++index) {
        const Row& row = kRows[index];
        // Inserting the item sets the first cell, so the loop below starts at 1; the columns must
        // exist by then.
        list.InsertItem(index, row.cells[0], row.image);
        for (int cell = 1; cell < 3; ++cell)
            list.SetItemText(index, cell, row.cells[cell]);
    }
    // Ticking a row relies on the check box style set above.
    list.SetCheck(0, true);
    // The select-all box starts hidden; the player shows it once its list is filled.
    m_selectAll.Init(Handle(), 0, 0);
    ShowWindow(Item(CStaticCheck::kCheckBoxId), SW_SHOW);
    m_selectAll.SetCheck(Handle(), 0);
}

LRESULT ShowcaseDialog::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    const bool bodyColours = message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN;
    // The video pane is left out and falls through to the base class, so the body grey doesn't
    // replace its own black. For the rest, the text background matches the returned brush, which
    // avoids patches behind the letters.
    if (bodyColours && reinterpret_cast<HWND>(lParam) != Item(kPaneId)) {
        auto* dc = reinterpret_cast<DeviceContext*>(wParam);
        dc->SetTextColor(kBodyText);
        dc->SetBkColor(kBody);
        return reinterpret_cast<LRESULT>(SolidBrushHandle(kBody));
    }
    return CVxSkinDialog::WindowProc(message, wParam, lParam);
}

// The list and the strip buttons need no class of their own here, since they subclass controls
// that the template creates.
void RegisterShowcase()
{
    RegisterStandardControls();
    CBitmapSlider::RegisterWindowClass();
    CTextProgressCtrl::RegisterWindowClass();
    CColorCStatic::RegisterWindowClass();
    pictures::RegisterViewerPictures();
    Register_viewercontrols_templates();
}

}  // namespace showcase
