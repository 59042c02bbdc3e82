/*
 * Fills a gallery dialog with fixed sample content so that the standard controls can be seen in
 * typical states. RegisterGallery does the registrations, and GalleryContent::Fill then works on
 * an existing dialog, finding its controls by id and setting them up through ordinary window
 * messages. The content object holds the image list and the tooltip handle, so it has to stay
 * alive while the dialog is in use. A sample menu and a function that turns selected notifications
 * into one line of text complete the set.
 */
#include "GalleryDialog.h"

#include "gallery_templates.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/Static.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/ToolTip.h"
#include "platform/controls/Trackbar.h"
#include "platform/controls/listview/ListViewRecords.h"
#include "platform/gfx/BitmapHandles.h"
#include "platform/gfx/StockIcons.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/IconLoad.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

#include <cstdio>

namespace gallery {

using namespace platform;

namespace {

// Width and height of a tile in pixels; the strip, the image list and the drawing offsets depend
// on it.
constexpr int kSmallImage = 16;
// The list view's images: a recording, an event recording, a parked recording (COLORREF).
constexpr uint32_t kImageColors[] = {0xC07A1E, 0x3C3CD8, 0x3C9E2E};
// Marks transparent pixels, so no tile colour may equal it.
constexpr uint32_t kImageKey = 0xFF00FF;

// Passes the bare pointer, so the text has to last until the message has been handled; the callers
// use literals.
LPARAM Text(const char16_t* text)
{
    return reinterpret_cast<LPARAM>(text);
}

HWND Item(HWND dialog, int id)
{
    return GetDlgItem(dialog, id);
}

// A strip of small rounded tiles with a white "play" triangle, one per colour.
std::shared_ptr<Bitmap> MakeImageStrip()
{
    const int count = static_cast<int>(std::size(kImageColors));
    // The strip starts out filled with the key colour, so whatever the tiles leave unpainted
    // becomes transparent.
    auto strip = Bitmap::CreateColor(kSmallImage * count, kSmallImage, kImageKey);
    DeviceContext dc;
    dc.SelectBitmap(strip);
    for (int i = 0; i < count; ++i) {
        // Tile 1 starts at 16, and its rounded body runs from 17 to 31, which leaves a transparent
        // gap to its neighbours.
        const int left = i * kSmallImage;
        dc.SelectPen(Pen::Solid(kImageColors[i]));
        dc.SelectBrush(Brush::Solid(kImageColors[i]));
        dc.RoundRect({left + 1, 2, left + 15, 14}, 4, 4);
        dc.SelectPen(Pen::Solid(0xFFFFFF));
        dc.SelectBrush(Brush::Solid(0xFFFFFF));
        dc.Polygon({{left + 6, 5}, {left + 11, 8}, {left + 6, 11}});
    }
    return strip;
}

// A small landscape: sky, a sun and a road, to stand for a snapshot.
std::shared_ptr<Bitmap> MakeLandscape(int width, int height)
{
    auto picture = Bitmap::CreateColor(width, height, 0xFFFFFF);
    DeviceContext dc;
    dc.SelectBitmap(picture);
    // The sky takes three fifths of the height in whole pixels: 50 gives a horizon at 30. Both
    // gradients use this value, so they meet without a gap.
    const int horizon = height * 3 / 5;
    dc.GradientFillRect({0, 0, width, horizon}, 0xF2C88A, 0xFBEBD5, true);
    dc.GradientFillRect({0, horizon, width, height}, 0x4E9A5B, 0x3A7A46, true);
    dc.SelectPen(Pen::Solid(0x2FC1F5));
    dc.SelectBrush(Brush::Solid(0x2FC1F5));
    // The sun is placed from the right edge, so a picture narrower than 18 pixels would cut it
    // off.
    dc.Ellipse({width - 18, 4, width - 8, 14});
    dc.SelectPen(Pen::Solid(0x5A5A5A));
    dc.SelectBrush(Brush::Solid(0x5A5A5A));
    // The road widens from 6 pixels at the horizon to 28 at the bottom, which gives the
    // perspective.
    dc.Polygon(
        {{width / 2 - 3, horizon}, {width / 2 + 3, horizon}, {width / 2 + 14, height}, {width / 2 - 14, height}});
    return picture;
}

// The column shows the subitem with its own number, so index serves as both. The cast is there
// because the record's text pointer is also used for reading titles back and so is not const.
void AddColumn(HWND list, int index, const char16_t* title, int width)
{
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<char16_t*>(title);
    column.cx = width;
    column.iSubItem = index;
    SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
}

// Inserting sets the name and image of the item itself; the size belongs to subitem 1 and takes a
// second message. That message addresses the row by index, so rows must be added in order from 0
// for it to reach the new one.
void AddRow(HWND list, int row, const char16_t* name, const char16_t* size, int image)
{
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = row;
    item.pszText = const_cast<char16_t*>(name);
    item.iImage = image;
    SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    LVITEM sub;
    sub.iSubItem = 1;
    sub.pszText = const_cast<char16_t*>(size);
    SendMessage(list, LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
}

// Changes just the state bits named in the mask and leaves the others as they were, so a tick and
// a selection can be set separately.
void SetRowState(HWND list, int row, uint32_t state, uint32_t mask)
{
    LVITEM item;
    item.state = state;
    item.stateMask = mask;
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void AddTab(HWND tabs, int index, const char16_t* title)
{
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char16_t*>(title);
    SendMessage(tabs, TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// GDT_VALID says that the record holds a time, as opposed to setting the picker to no date.
void SetPicker(HWND picker, const SYSTEMTIME& time)
{
    SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
}

}  // namespace

// Has to run before a gallery dialog is created, since creation looks up the window classes and
// the template.
void RegisterGallery()
{
    RegisterStandardControls();
    Register_gallery_templates();
}

// Meant to run once per dialog: the lists, columns, rows and tabs are appended, so a second call
// would double them.
void GalleryContent::Fill(HWND dialog)
{
    FillChecks(dialog);
    FillStatics(dialog);
    FillLists(dialog);
    FillListView(Item(dialog, kListView));
    FillBars(dialog);
    FillTabsAndPickers(dialog);
    MakeToolTip(dialog);
    // Selects the six characters from position 5 up to, but not including, 11.
    SendMessage(Item(dialog, kNameEdit), EM_SETSEL, 5, 11);
}

void GalleryContent::FillChecks(HWND dialog)
{
    CheckDlgButton(dialog, kChecked, BST_CHECKED);
    CheckDlgButton(dialog, kIndeterminate, BST_INDETERMINATE);
    CheckDlgButton(dialog, kDisabledCheck, BST_CHECKED);
    // Checks the medium button and clears the others whose ids lie from the first to the last
    // given, so the ids of the group must be consecutive.
    CheckRadioButton(dialog, kRadioSmall, kRadioLarge, kRadioMedium);
}

void GalleryContent::FillStatics(HWND dialog)
{
    SendMessage(Item(dialog, kIconStatic), STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(IDI_INFORMATION)), 0);
    // The picture is drawn at the size of its control. The static below is set up on the first
    // call alone, so later dialogs reuse a picture of the first one's size.
    Rect place;
    GetClientRect(Item(dialog, kBitmapStatic), &place);
    // The dialog keeps the handle for as long as the program runs, as a resource would be.
    static HBITMAP landscape = MakeBitmapHandle(MakeLandscape(place.Width(), place.Height()));
    SendMessage(Item(dialog, kBitmapStatic), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(landscape));
}

void GalleryContent::FillLists(HWND dialog)
{
    HWND list = Item(dialog, kListBox);
    for (const char16_t* text :
         {u"Front camera", u"Rear camera", u"Interior camera", u"G-sensor", u"GPS track", u"Speed", u"Map"})
        SendMessage(list, LB_ADDSTRING, 0, Text(text));
    // Selections count from 0, so this is the rear camera. It has to follow the additions, as an
    // index without an entry cannot be selected.
    SendMessage(list, LB_SETCURSEL, 1, 0);
    HWND combo = Item(dialog, kCombo);
    for (const char16_t* text : {u"1/4 speed", u"1/2 speed", u"Normal", u"Double"})
        SendMessage(combo, CB_ADDSTRING, 0, Text(text));
    SendMessage(combo, CB_SETCURSEL, 2, 0);
}

// The order matters: columns come before the rows that fill them, and check marks and selection go
// to rows that already exist.
void GalleryContent::FillListView(HWND list)
{
    // The first value is the mask and the second the new bits, so other extended styles keep their
    // setting.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // Starts with room for the three tiles; AddMasked cuts the strip into images 0 to 2, the
    // numbers used by the rows below.
    m_smallImages = ImageList::Create(kSmallImage, kSmallImage, ILC_COLOR32 | ILC_MASK, 3, 1);
    m_smallImages->AddMasked(*MakeImageStrip(), kImageKey);
    // The list view gets a bare pointer, while the member keeps the images alive for it.
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_smallImages.get()));
    AddColumn(list, 0, u"Recording", 118);
    AddColumn(list, 1, u"Size", 62);
    AddRow(list, 0, u"08:15 Normal", u"48 MB", 0);
    AddRow(list, 1, u"08:16 Event", u"12 MB", 1);
    AddRow(list, 2, u"08:17 Parking", u"30 MB", 2);
    AddRow(list, 3, u"08:18 Normal", u"48 MB", 0);
    // State image 1 is an empty check box and 2 a ticked one, so rows 0 and 2 are ticked.
    SetRowState(list, 0, IndexToStateImageMask(2), LVIS_STATEIMAGEMASK);
    SetRowState(list, 2, IndexToStateImageMask(2), LVIS_STATEIMAGEMASK);
    // The mask leaves out the state image, so the tick just set on row 2 stays.
    SetRowState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void GalleryContent::FillBars(HWND dialog)
{
    SendMessage(Item(dialog, kProgress), PBM_SETPOS, 62, 0);
    SendMessage(Item(dialog, kMarquee), PBM_SETMARQUEE, 1, 0);
    HWND track = Item(dialog, kTrackbar);
    // The range goes first because the slider pulls its position into the range in force.
    SendMessage(track, TBM_SETRANGE, 1, MakeLParam(0, 10));
    SendMessage(track, TBM_SETTICFREQ, 1, 0);
    SendMessage(track, TBM_SETPOS, 1, 6);
}

void GalleryContent::FillTabsAndPickers(HWND dialog)
{
    HWND tabs = Item(dialog, kTabs);
    AddTab(tabs, 0, u"Date and time");
    AddTab(tabs, 1, u"Video");
    AddTab(tabs, 2, u"Map");
    // A fixed moment keeps the pickers the same from run to run. The weekday counts from Sunday as
    // 0, and 17 May 2024 is a Friday, hence 5.
    SYSTEMTIME when;
    when.wYear = 2024;
    when.wMonth = 5;
    when.wDay = 17;
    when.wDayOfWeek = 5;
    when.wHour = 8;
    when.wMinute = 16;
    when.wSecond = 42;
    SetPicker(Item(dialog, kDate), when);
    SetPicker(Item(dialog, kTime), when);
}

// With TTF_SUBCLASS the tip watches the button itself, so the dialog's message loop need not relay
// mouse messages. The button must already exist, because its handle is the tool's id.
void GalleryContent::MakeToolTip(HWND dialog)
{
    WindowCreate create;
    create.className = kToolTipClass;
    create.style = WS_POPUP | TTS_ALWAYSTIP;
    create.exStyle = WS_EX_TOPMOST;
    create.parent = dialog;
    m_toolTip = CreateWindowEx(create);
    TOOLINFO tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<uintptr_t>(Item(dialog, kNormalButton));
    tool.lpszText = const_cast<char16_t*>(u"A push button in its normal state");
    SendMessage(m_toolTip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
}

// The submenu is attached to the returned menu and destroyed along with it, so the caller has just
// the one handle to destroy.
HMENU MakeGalleryMenu()
{
    HMENU exportMenu = CreatePopupMenu();
    AppendMenu(exportMenu, MF_STRING, kMenuCsv, u"Recording list (CSV)");
    AppendMenu(exportMenu, MF_STRING, kMenuKml, u"GPS track (KML)");
    HMENU menu = CreatePopupMenu();
    // The text after the tab is shown in the shortcut column; it does not make the key work.
    AppendMenu(menu, MF_STRING, kMenuPlay, u"&Play\tEnter");
    AppendMenu(menu, MF_STRING | MF_CHECKED, kMenuLoop, u"&Loop playback");
    AppendMenu(menu, MF_SEPARATOR, 0, u"");
    AppendMenu(menu, MF_POPUP, reinterpret_cast<uintptr_t>(exportMenu), u"&Export");
    // The mnemonic is r because P already belongs to Play.
    AppendMenu(menu, MF_STRING | MF_GRAYED, kMenuProperties, u"P&roperties");
    return menu;
}

// Returns an empty string for messages that are not of interest, so a caller can log whatever is
// not empty.
std::string DescribeNotification(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    char line[96] = {};
    // A command from a control carries its window in lParam; menu commands have zero there and are
    // left out.
    if (message == WM_COMMAND && lParam) {
        const unsigned code = (wParam >> 16) & 0xFFFF;
        const unsigned id = wParam & 0xFFFF;
        // The codes overlap between control classes: CBN_SELCHANGE has the same value as the list
        // box's LBN_SELCHANGE, so the id has to be checked too.
        const bool wanted = (code == BN_CLICKED && id != kListBox) || (code == CBN_SELCHANGE && id == kCombo);
        if (wanted)
            std::snprintf(line, sizeof line, "command %u code %u", id, code);
    } else if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The code is tested first because the larger list view record is behind the header just
        // for notifications of that kind.
        if (header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // Selecting and focusing row 2 would end in "item 2 state 0 -> 0x3 changed 0x8"; a
            // zero prints without the 0x prefix. Output longer than the buffer is cut.
            std::snprintf(line, sizeof line, "itemchanged %d item %d state %#x -> %#x changed %#x",
                          static_cast<int>(header->idFrom), change->iItem, change->uOldState, change->uNewState,
                          change->uChanged);
        }
    }
    return line;
}

}  // namespace gallery
