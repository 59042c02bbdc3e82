#pragma once

// The records a control hands its parent with WM_NOTIFY and WM_DRAWITEM, and the codes they
// carry, with the values the system's code is written against.

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>

namespace platform {

// The head of every WM_NOTIFY record (LPARAM points at it; WPARAM is the control's id).
struct NMHDR {
    HWND hwndFrom = nullptr;
    uintptr_t idFrom = 0;
    int code = 0;
};

// Notification codes every common control may send.
enum CommonNotification : int {
    NM_OUTOFMEMORY = -1,
    NM_CLICK = -2,
    NM_DBLCLK = -3,
    NM_RETURN = -4,
    NM_RCLICK = -5,
    NM_RDBLCLK = -6,
    NM_SETFOCUS = -7,
    NM_KILLFOCUS = -8,
    NM_CUSTOMDRAW = -12,
    NM_HOVER = -13,
};

// Custom draw: the stage the control is in, what the parent answers, the item's state.
enum CustomDrawStage : uint32_t {
    CDDS_PREPAINT = 0x00001,
    CDDS_POSTPAINT = 0x00002,
    CDDS_PREERASE = 0x00003,
    CDDS_POSTERASE = 0x00004,
    CDDS_ITEM = 0x10000,
    CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT,
    CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT,
    CDDS_SUBITEM = 0x20000,
};
enum CustomDrawResult : LRESULT {
    CDRF_DODEFAULT = 0x000,
    CDRF_NEWFONT = 0x002,
    CDRF_SKIPDEFAULT = 0x004,
    CDRF_NOTIFYPOSTPAINT = 0x010,
    CDRF_NOTIFYITEMDRAW = 0x020,
    CDRF_NOTIFYSUBITEMDRAW = 0x020,
    CDRF_NOTIFYPOSTERASE = 0x040,
    CDRF_SKIPPOSTPAINT = 0x100,
};
enum CustomDrawItemState : uint32_t {
    CDIS_SELECTED = 0x001,
    CDIS_GRAYED = 0x002,
    CDIS_DISABLED = 0x004,
    CDIS_CHECKED = 0x008,
    CDIS_FOCUS = 0x010,
    CDIS_DEFAULT = 0x020,
    CDIS_HOT = 0x040,
};

struct NMCUSTOMDRAW {
    NMHDR hdr;
    uint32_t dwDrawStage = 0;
    DeviceContext* hdc = nullptr;
    Rect rc;
    uintptr_t dwItemSpec = 0;
    uint32_t uItemState = 0;
    LPARAM lItemlParam = 0;
};

// Owner draw (WM_DRAWITEM, WPARAM the control's id, LPARAM the record).
enum OwnerDrawType : uint32_t {
    ODT_MENU = 1,
    ODT_LISTBOX = 2,
    ODT_COMBOBOX = 3,
    ODT_BUTTON = 4,
    ODT_STATIC = 5,
    ODT_HEADER = 100,
    ODT_TAB = 101,
    ODT_LISTVIEW = 102,
};
enum OwnerDrawAction : uint32_t { ODA_DRAWENTIRE = 0x1, ODA_SELECT = 0x2, ODA_FOCUS = 0x4 };
enum OwnerDrawState : uint32_t {
    ODS_SELECTED = 0x0001,
    ODS_GRAYED = 0x0002,
    ODS_DISABLED = 0x0004,
    ODS_CHECKED = 0x0008,
    ODS_FOCUS = 0x0010,
    ODS_DEFAULT = 0x0020,
    ODS_HOTLIGHT = 0x0040,
    ODS_NOACCEL = 0x0100,
    ODS_NOFOCUSRECT = 0x0200,
};

struct DRAWITEMSTRUCT {
    uint32_t CtlType = 0;
    uint32_t CtlID = 0;
    uint32_t itemID = 0;
    uint32_t itemAction = 0;
    uint32_t itemState = 0;
    HWND hwndItem = nullptr;
    DeviceContext* hDC = nullptr;
    Rect rcItem;
    uintptr_t itemData = 0;
};

}  // namespace platform
