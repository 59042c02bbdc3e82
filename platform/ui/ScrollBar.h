#pragma once

#include "platform/ui/UiTypes.h"

#include <cstdint>

namespace platform {

// A window's own scroll bars, drawn in its non-client area.
enum ScrollBarId : int { SB_HORZ = 0, SB_VERT = 1, SB_CTL = 2, SB_BOTH = 3 };

// What WM_HSCROLL and WM_VSCROLL carry in the low word of WPARAM; the thumb codes carry the
// position in the high word.
enum ScrollCode : unsigned {
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_LEFT = 6,
    SB_BOTTOM = 7,
    SB_RIGHT = 7,
    SB_ENDSCROLL = 8,
};

enum ScrollInfoMask : uint32_t {
    SIF_RANGE = 0x1,
    SIF_PAGE = 0x2,
    SIF_POS = 0x4,
    SIF_DISABLENOSCROLL = 0x8,
    SIF_TRACKPOS = 0x10,
    SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS,
};

enum EnableScrollBarFlags : uint32_t {
    ESB_ENABLE_BOTH = 0x0,
    ESB_DISABLE_LTUP = 0x1,
    ESB_DISABLE_RTDN = 0x2,
    ESB_DISABLE_BOTH = 0x3,
};

struct SCROLLINFO {
    uint32_t cbSize = sizeof(SCROLLINFO);
    uint32_t fMask = 0;
    int nMin = 0;
    int nMax = 0;
    uint32_t nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

// Sets the fields that fMask names (SB_HORZ or SB_VERT); the page is kept within the range and
// the position within nMin .. nMax - nPage + 1. A range or page that leaves nothing to scroll
// hides the bar, or disables it with SIF_DISABLENOSCROLL; one that does shows and enables it.
// Returns the position; 0 for an unknown window or bar.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw);
// Fills the fields that fMask names; SIF_TRACKPOS gives the thumb's place while it is dragged
// (the position otherwise). False for an unknown window or bar, or an empty mask.
bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
// Returns the previous position.
int SetScrollPos(HWND hwnd, int bar, int pos, bool redraw);
int GetScrollPos(HWND hwnd, int bar);
bool SetScrollRange(HWND hwnd, int bar, int min, int max, bool redraw);
bool GetScrollRange(HWND hwnd, int bar, int* min, int* max);
// Adds or removes WS_HSCROLL / WS_VSCROLL (SB_BOTH: both) and lays the frame out again.
bool ShowScrollBar(HWND hwnd, int bar, bool show);
// Turns the bar's arrows off (ESB_DISABLE_) or on; false when nothing changed.
bool EnableScrollBar(HWND hwnd, int bar, uint32_t arrows);

}  // namespace platform
