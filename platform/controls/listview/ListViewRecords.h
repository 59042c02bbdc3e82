#pragma once

// The list view's messages, styles, records and notifications, with the values the system's
// code is written against (the wide-character forms).

#include "platform/controls/NotifyRecords.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>

namespace platform {

enum ListViewStyle : uint32_t {
    LVS_ICON = 0x0000,
    LVS_REPORT = 0x0001,
    LVS_SMALLICON = 0x0002,
    LVS_LIST = 0x0003,
    LVS_TYPEMASK = 0x0003,
    LVS_SINGLESEL = 0x0004,
    LVS_SHOWSELALWAYS = 0x0008,
    LVS_NOCOLUMNHEADER = 0x4000,
    LVS_NOSORTHEADER = 0x8000,
};

enum ListViewExStyle : uint32_t {
    LVS_EX_GRIDLINES = 0x0001,
    LVS_EX_SUBITEMIMAGES = 0x0002,
    LVS_EX_CHECKBOXES = 0x0004,
    LVS_EX_TRACKSELECT = 0x0008,
    LVS_EX_HEADERDRAGDROP = 0x0010,
    LVS_EX_FULLROWSELECT = 0x0020,
    LVS_EX_REGIONAL = 0x0200,
    LVS_EX_DOUBLEBUFFER = 0x10000,
};

enum ListViewMessage : uint32_t {
    LVM_FIRST = 0x1000,
    LVM_GETBKCOLOR = LVM_FIRST + 0x00,
    LVM_SETBKCOLOR = LVM_FIRST + 0x01,
    LVM_GETIMAGELIST = LVM_FIRST + 0x02,
    LVM_SETIMAGELIST = LVM_FIRST + 0x03,
    LVM_GETITEMCOUNT = LVM_FIRST + 0x04,
    LVM_DELETEITEM = LVM_FIRST + 0x08,
    LVM_DELETEALLITEMS = LVM_FIRST + 0x09,
    LVM_GETNEXTITEM = LVM_FIRST + 0x0C,
    LVM_GETITEMRECT = LVM_FIRST + 0x0E,
    LVM_HITTEST = LVM_FIRST + 0x12,
    LVM_ENSUREVISIBLE = LVM_FIRST + 0x13,
    LVM_SCROLL = LVM_FIRST + 0x14,
    LVM_REDRAWITEMS = LVM_FIRST + 0x15,
    LVM_DELETECOLUMN = LVM_FIRST + 0x1C,
    LVM_GETCOLUMNWIDTH = LVM_FIRST + 0x1D,
    LVM_SETCOLUMNWIDTH = LVM_FIRST + 0x1E,
    LVM_GETHEADER = LVM_FIRST + 0x1F,
    LVM_GETTEXTCOLOR = LVM_FIRST + 0x23,
    LVM_SETTEXTCOLOR = LVM_FIRST + 0x24,
    LVM_GETTEXTBKCOLOR = LVM_FIRST + 0x25,
    LVM_SETTEXTBKCOLOR = LVM_FIRST + 0x26,
    LVM_GETTOPINDEX = LVM_FIRST + 0x27,
    LVM_GETCOUNTPERPAGE = LVM_FIRST + 0x28,
    LVM_SETITEMSTATE = LVM_FIRST + 0x2B,
    LVM_GETITEMSTATE = LVM_FIRST + 0x2C,
    LVM_SETITEMCOUNT = LVM_FIRST + 0x2F,
    LVM_GETSELECTEDCOUNT = LVM_FIRST + 0x32,
    LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 0x36,
    LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 0x37,
    LVM_GETSUBITEMRECT = LVM_FIRST + 0x38,
    LVM_SUBITEMHITTEST = LVM_FIRST + 0x39,
    LVM_GETITEM = LVM_FIRST + 0x4B,
    LVM_SETITEM = LVM_FIRST + 0x4C,
    LVM_INSERTITEM = LVM_FIRST + 0x4D,
    LVM_GETCOLUMN = LVM_FIRST + 0x5F,
    LVM_SETCOLUMN = LVM_FIRST + 0x60,
    LVM_INSERTCOLUMN = LVM_FIRST + 0x61,
    LVM_GETITEMTEXT = LVM_FIRST + 0x73,
    LVM_SETITEMTEXT = LVM_FIRST + 0x74,
    LVM_SETVIEW = LVM_FIRST + 0x8E,
    LVM_GETVIEW = LVM_FIRST + 0x8F,
    LVM_GETOUTLINECOLOR = LVM_FIRST + 0xB0,
    LVM_SETOUTLINECOLOR = LVM_FIRST + 0xB1,
};

// The views LVM_SETVIEW knows; only the details (report) view is drawn.
enum ListViewView : uint32_t { LV_VIEW_ICON = 0, LV_VIEW_DETAILS = 1, LV_VIEW_SMALLICON = 2, LV_VIEW_LIST = 3 };

enum ListViewImageListKind : int { LVSIL_NORMAL = 0, LVSIL_SMALL = 1, LVSIL_STATE = 2 };

enum ListViewItemMask : uint32_t {
    LVIF_TEXT = 0x0001,
    LVIF_IMAGE = 0x0002,
    LVIF_PARAM = 0x0004,
    LVIF_STATE = 0x0008,
};

enum ListViewItemState : uint32_t {
    LVIS_FOCUSED = 0x0001,
    LVIS_SELECTED = 0x0002,
    LVIS_CUT = 0x0004,
    LVIS_DROPHILITED = 0x0008,
    LVIS_OVERLAYMASK = 0x0F00,
    LVIS_STATEIMAGEMASK = 0xF000,
};
// The state image index lives in the top four bits of the state; check boxes use 1
// (unchecked) and 2 (checked).
constexpr uint32_t IndexToStateImageMask(uint32_t index)
{
    return index << 12;
}
constexpr uint32_t StateImageIndexOf(uint32_t state)
{
    return (state & LVIS_STATEIMAGEMASK) >> 12;
}

struct LVITEM {
    uint32_t mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    uint32_t state = 0;
    uint32_t stateMask = 0;
    char16_t* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
    int iIndent = 0;
};

enum ListColumnMask : uint32_t {
    LVCF_FMT = 0x0001,
    LVCF_WIDTH = 0x0002,
    LVCF_TEXT = 0x0004,
    LVCF_SUBITEM = 0x0008,
    LVCF_IMAGE = 0x0010,
    LVCF_ORDER = 0x0020,
};
enum ListColumnFormat : int {
    LVCFMT_LEFT = 0x0000,
    LVCFMT_RIGHT = 0x0001,
    LVCFMT_CENTER = 0x0002,
    LVCFMT_JUSTIFYMASK = 0x0003,
};
// LVM_SETCOLUMNWIDTH's special widths: fit the items, or the items and the column's title.
enum ListColumnAutoSize : int { LVSCW_AUTOSIZE = -1, LVSCW_AUTOSIZE_USEHEADER = -2 };

struct LVCOLUMN {
    uint32_t mask = 0;
    int fmt = 0;
    int cx = 0;
    char16_t* pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
    int iImage = 0;
    int iOrder = 0;
};

// LVM_GETNEXTITEM: which relation and which states.
enum ListNextFlags : uint32_t {
    LVNI_ALL = 0x0000,
    LVNI_FOCUSED = 0x0001,
    LVNI_SELECTED = 0x0002,
    LVNI_ABOVE = 0x0100,
    LVNI_BELOW = 0x0200,
};

// LVM_GETITEMRECT's LPARAM points at a rectangle whose left holds the part wanted.
enum ListItemRectPart : int { LVIR_BOUNDS = 0, LVIR_ICON = 1, LVIR_LABEL = 2, LVIR_SELECTBOUNDS = 3 };

enum ListHitFlags : uint32_t {
    LVHT_NOWHERE = 0x0001,
    LVHT_ONITEMICON = 0x0002,
    LVHT_ONITEMLABEL = 0x0004,
    LVHT_ONITEMSTATEICON = 0x0008,
    LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON,
    LVHT_ABOVE = 0x0008,
    LVHT_BELOW = 0x0010,
    LVHT_TORIGHT = 0x0020,
    LVHT_TOLEFT = 0x0040,
};

struct LVHITTESTINFO {
    Point pt;
    uint32_t flags = 0;
    int iItem = -1;
    int iSubItem = 0;
    int iGroup = 0;
};

// Colour meaning "no colour": a text background of CLR_NONE lets the list's background show.
constexpr uint32_t kListColorNone = 0xFFFFFFFFu;

enum ListViewNotification : int {
    LVN_ITEMCHANGING = -100,
    LVN_ITEMCHANGED = -101,
    LVN_INSERTITEM = -102,
    LVN_DELETEITEM = -103,
    LVN_DELETEALLITEMS = -104,
    LVN_COLUMNCLICK = -108,
    LVN_KEYDOWN = -155,
};

struct NMLISTVIEW {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    uint32_t uNewState = 0;
    uint32_t uOldState = 0;
    uint32_t uChanged = 0;
    Point ptAction;
    LPARAM lParam = 0;
};

// NM_CLICK, NM_DBLCLK, NM_RCLICK: where the mouse acted, and the modifier keys (LVKF_*).
enum ListKeyFlags : uint32_t { LVKF_ALT = 0x1, LVKF_CONTROL = 0x2, LVKF_SHIFT = 0x4 };
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    uint32_t uNewState = 0;
    uint32_t uOldState = 0;
    uint32_t uChanged = 0;
    Point ptAction;
    LPARAM lParam = 0;
    uint32_t uKeyFlags = 0;
};

struct NMLVKEYDOWN {
    NMHDR hdr;
    uint16_t wVKey = 0;
    uint32_t flags = 0;
};

// NM_CUSTOMDRAW of a list view: the parent may change the colours of an item or sub-item.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    uint32_t clrText = 0;
    uint32_t clrTextBk = 0;
    int iSubItem = 0;
};

}  // namespace platform
