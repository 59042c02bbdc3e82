#pragma once

// The grid's constants and the records it exchanges with its owner, with the values the
// viewer's code is written against.

#include "controls/GridCtrl/CellId.h"

#include "platform/controls/NotifyRecords.h"
#include "platform/gfx/Font.h"

#include <cstdint>
#include <string>

using COLORREF = uint32_t;

// "Take the default cell's colour."
constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// Cell state bits.
enum GridCellState : uint32_t {
    GVIS_FOCUSED = 0x01,
    GVIS_SELECTED = 0x02,
    GVIS_DROPHILITED = 0x04,
    GVIS_READONLY = 0x08,
    GVIS_FIXED = 0x10,
    GVIS_FIXEDROW = 0x20,
    GVIS_FIXEDCOL = 0x40,
    GVIS_MODIFIED = 0x80,
};

// Which fields of a GridItemRecord are used.
enum GridItemMask : uint32_t {
    GVIF_TEXT = 0x001,
    GVIF_IMAGE = 0x002,
    GVIF_PARAM = 0x004,
    GVIF_STATE = 0x008,
    GVIF_BKCLR = 0x010,
    GVIF_FGCLR = 0x020,
    GVIF_FORMAT = 0x040,
    GVIF_FONT = 0x080,
    GVIF_MARGIN = 0x100,
    GVIF_ALL = 0xFFFFFFFF,
};

// Which lines SetGridLines draws.
enum GridLines : int { GVL_NONE = 0, GVL_HORZ = 1, GVL_VERT = 2, GVL_BOTH = 3 };

// Notifications to the owner (WM_NOTIFY), besides NM_CLICK, NM_DBLCLK and NM_RCLICK.
enum GridNotification : int {
    GVN_SELCHANGING = -100,
    GVN_SELCHANGED = -101,
    GVN_BEGINDRAG = -109,
    GVN_ODCACHEHINT = -113,
    GVN_BEGINLABELEDIT = -175,
    GVN_ENDLABELEDIT = -176,
    GVN_GETDISPINFO = -177,
};

// Directions and state filters of GetNextItem.
enum GridNextItem : unsigned {
    GVNI_FOCUSED = 0x0001,
    GVNI_SELECTED = 0x0002,
    GVNI_DROPHILITED = 0x0004,
    GVNI_READONLY = 0x0008,
    GVNI_FIXED = 0x0010,
    GVNI_MODIFIED = 0x0020,
    GVNI_ABOVE = 0x0100,
    GVNI_BELOW = 0x0200,
    GVNI_TOLEFT = 0x0400,
    GVNI_TORIGHT = 0x0800,
    GVNI_ALL = GVNI_BELOW | GVNI_TORIGHT | GVNI_TOLEFT,
    GVNI_AREA = GVNI_BELOW | GVNI_TORIGHT,
};

// The commands the grid answers (WM_COMMAND from a menu or accelerator).
enum GridCommand : int {
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_SELECT_ALL = 57642,
};

// What the grid keeps of one cell, for SetItem and GetItem.
struct GridItemRecord {
    int row = 0;
    int col = 0;
    uint32_t mask = 0;
    uint32_t state = 0;
    uint32_t format = 0;
    int image = -1;
    COLORREF backColor = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
    platform::LPARAM data = 0;
    platform::LogFont font;
    uint32_t margin = 0;
    std::u16string text;
};

struct GridNotifyRecord {
    platform::NMHDR hdr;
    int iRow = -1;
    int iColumn = -1;
};

struct GridCacheHintRecord {
    platform::NMHDR hdr;
    CCellRange range;
};

struct GridDisplayInfoRecord {
    platform::NMHDR hdr;
    GridItemRecord item;
};

// The in-place editor's control id.
constexpr int IDC_INPLACE_CONTROL = 8;
