#pragma once

// The column header's messages, styles, records and notifications, with the values the
// system's code is written against (the wide-character forms).

#include "platform/controls/NotifyRecords.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>

namespace platform {

enum HeaderStyle : uint32_t {
    HDS_HORZ = 0x0000,
    HDS_BUTTONS = 0x0002,
    HDS_HIDDEN = 0x0008,
    HDS_FULLDRAG = 0x0080,
};

enum HeaderMessage : uint32_t {
    HDM_FIRST = 0x1200,
    HDM_GETITEMCOUNT = HDM_FIRST + 0,
    HDM_DELETEITEM = HDM_FIRST + 2,
    HDM_LAYOUT = HDM_FIRST + 5,
    HDM_HITTEST = HDM_FIRST + 6,
    HDM_GETITEMRECT = HDM_FIRST + 7,
    HDM_INSERTITEM = HDM_FIRST + 10,
    HDM_GETITEM = HDM_FIRST + 11,
    HDM_SETITEM = HDM_FIRST + 12,
};

// Which fields of an HDITEM are meant.
enum HeaderItemMask : uint32_t {
    HDI_WIDTH = 0x0001,
    HDI_HEIGHT = HDI_WIDTH,
    HDI_TEXT = 0x0002,
    HDI_FORMAT = 0x0004,
    HDI_LPARAM = 0x0008,
    HDI_BITMAP = 0x0010,
    HDI_IMAGE = 0x0020,
    HDI_ORDER = 0x0080,
};

enum HeaderItemFormat : int {
    HDF_LEFT = 0x0000,
    HDF_RIGHT = 0x0001,
    HDF_CENTER = 0x0002,
    HDF_JUSTIFYMASK = 0x0003,
    HDF_SORTDOWN = 0x0200,
    HDF_SORTUP = 0x0400,
    HDF_IMAGE = 0x0800,
    HDF_BITMAP = 0x2000,
    HDF_STRING = 0x4000,
    HDF_OWNERDRAW = 0x8000,
};

struct HDITEM {
    uint32_t mask = 0;
    int cxy = 0;
    char16_t* pszText = nullptr;
    void* hbm = nullptr;
    int cchTextMax = 0;
    int fmt = 0;
    LPARAM lParam = 0;
    int iImage = 0;
    int iOrder = 0;
};

// A window's place as a layout answers it.
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    uint32_t flags = 0;
};

// HDM_LAYOUT: the rectangle the header may take (its top moves below the header) and the
// header's place.
struct HDLAYOUT {
    Rect* prc = nullptr;
    WINDOWPOS* pwpos = nullptr;
};

enum HeaderHitFlags : uint32_t {
    HHT_NOWHERE = 0x0001,
    HHT_ONHEADER = 0x0002,
    HHT_ONDIVIDER = 0x0004,
    HHT_ONDIVOPEN = 0x0008,
    HHT_ABOVE = 0x0100,
    HHT_BELOW = 0x0200,
    HHT_TORIGHT = 0x0400,
    HHT_TOLEFT = 0x0800,
};

struct HDHITTESTINFO {
    Point pt;
    uint32_t flags = 0;
    int iItem = -1;
};

enum HeaderNotification : int {
    HDN_ITEMCHANGING = -320,
    HDN_ITEMCHANGED = -321,
    HDN_ITEMCLICK = -322,
    HDN_ITEMDBLCLICK = -323,
    HDN_DIVIDERDBLCLICK = -325,
    HDN_BEGINTRACK = -326,
    HDN_ENDTRACK = -327,
    HDN_TRACK = -328,
};

// What every HDN_ notification carries; pitem is set for the changing, changed and track ones.
struct NMHEADER {
    NMHDR hdr;
    int iItem = -1;
    int iButton = 0;
    HDITEM* pitem = nullptr;
};

}  // namespace platform
