/*
 * Holds the public calls that read and change the state of a window's own scroll bars.
 * SetScrollPos and SetScrollRange fill a SCROLLINFO and go through SetScrollInfo, so clamping and
 * the choice to show, hide or disable a bar happen in one place. State lives in the window's data
 * and is touched under the tree lock; frame layout and redrawing follow once that scope has ended.
 */
#include "platform/ui/ScrollBar.h"

#include "platform/ui/Window.h"
#include "platform/ui/WindowChanges.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>

namespace platform {

using namespace detail;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Guards the index into the window's `scroll` array: SB_CTL and SB_BOTH are valid ids but have no
// element of their own.
bool OneBar(int bar)
{
    return bar == SB_HORZ || bar == SB_VERT;
}

uint32_t StyleBits(int bar)
{
    switch (bar) {
    case SB_HORZ: return WS_HSCROLL;
    case SB_VERT: return WS_VSCROLL;
    case SB_BOTH: return WS_HSCROLL | WS_VSCROLL;
    default: return 0;
    }
}

// The page never exceeds the range, the position never leaves min .. max - page + 1.
void Clamp(ScrollBarData& data)
{
    // Raising max to min first keeps the range at one or more, so the clamp of the position below
    // gets a lower bound that does not exceed its upper one.
    data.max = std::max(data.max, data.min);
    // Computed in 64 bits because max - min can exceed an int. With 0 .. 100 the range is 101, so
    // a page of 200 becomes 101 and the position can then only be 0.
    const int64_t range = static_cast<int64_t>(data.max) - data.min + 1;
    if (static_cast<int64_t>(data.page) > range)
        data.page = static_cast<uint32_t>(range);
    data.pos = std::clamp(data.pos, data.min, MaxScrollPos(data));
}

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw)
{
    if (!OneBar(bar))
        return 0;
    // The decision is taken under the lock but carried out after it is released, because showing
    // or hiding goes on to SetWindowPos.
    enum class Visibility { Keep, Show, Hide } visibility = Visibility::Keep;
    int pos = 0;
    {
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        if (!window)
            return 0;
        ScrollBarData& data = window->scroll[bar];
        if (info.fMask & SIF_RANGE) {
            data.min = info.nMin;
            data.max = info.nMax;
        }
        if (info.fMask & SIF_PAGE)
            data.page = info.nPage;
        if (info.fMask & SIF_POS)
            data.pos = info.nPos;
        // Runs after the fields are stored, so a position given together with a new range is
        // limited by the new range and not by the old one.
        Clamp(data);
        // A new position alone cannot change whether there is something to scroll, so SIF_POS by
        // itself leaves the bar's visibility and arrows as they are.
        if (info.fMask & (SIF_RANGE | SIF_PAGE)) {
            const bool shown = (window->style & StyleBits(bar)) != 0;
            if (ScrollBarNeeded(data)) {
                // Lifts only a full disable, and only when the caller passes SIF_DISABLENOSCROLL
                // again. A bar with a single arrow turned off keeps that setting.
                if ((info.fMask & SIF_DISABLENOSCROLL) && data.disabled == ESB_DISABLE_BOTH)
                    data.disabled = ESB_ENABLE_BOTH;
                if (!shown)
                    visibility = Visibility::Show;
            } else if (info.fMask & SIF_DISABLENOSCROLL) {
                data.disabled = ESB_DISABLE_BOTH;
            } else if (shown) {
                visibility = Visibility::Hide;
            }
        }
        pos = data.pos;
    }
    // Showing or hiding lays the frame out again even when `redraw` is false; the flag matters
    // only when visibility stays the same.
    if (visibility != Visibility::Keep)
        ShowScrollBar(hwnd, bar, visibility == Visibility::Show);
    else if (redraw)
        RedrawFrame(hwnd);
    return pos;
}

bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
    // SIF_DISABLENOSCROLL is not part of SIF_ALL, so a mask holding nothing else is refused like
    // an empty one.
    if (!OneBar(bar) || !info || !(info->fMask & SIF_ALL))
        return false;
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window)
        return false;
    const ScrollBarData& data = window->scroll[bar];
    if (info->fMask & SIF_RANGE) {
        info->nMin = data.min;
        info->nMax = data.max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = data.page;
    if (info->fMask & SIF_POS)
        info->nPos = data.pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = data.tracking ? data.trackPos : data.pos;
    return true;
}

int SetScrollPos(HWND hwnd, int bar, int pos, bool redraw)
{
    // Has to be read before the change, since SetScrollInfo returns the new, clamped position.
    const int previous = GetScrollPos(hwnd, bar);
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(hwnd, bar, info, redraw);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar)
{
    SCROLLINFO info;
    info.fMask = SIF_POS;
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

bool SetScrollRange(HWND hwnd, int bar, int min, int max, bool redraw)
{
    // SetScrollInfo returns 0 both for a failure and for a position of 0, so the bar and window
    // are checked here to give a clear answer.
    if (!OneBar(bar) || !IsWindow(hwnd))
        return false;
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = min;
    info.nMax = max;
    SetScrollInfo(hwnd, bar, info, redraw);
    return true;
}

bool GetScrollRange(HWND hwnd, int bar, int* min, int* max)
{
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    if (!min || !max || !GetScrollInfo(hwnd, bar, &info))
        return false;
    *min = info.nMin;
    *max = info.nMax;
    return true;
}

bool ShowScrollBar(HWND hwnd, int bar, bool show)
{
    const uint32_t bits = StyleBits(bar);
    if (!bits)
        return false;
    {
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        if (!window)
            return false;
        const uint32_t style = show ? (window->style | bits) : (window->style & ~bits);
        // When the style bits already match, the frame is not laid out again.
        if (style == window->style)
            return true;
        window->style = style;
    }
    // The zeros for place and size are ignored because of the SWP_NO flags; SWP_FRAMECHANGED is
    // what makes the new style bits affect the client area.
    return SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

bool EnableScrollBar(HWND hwnd, int bar, uint32_t arrows)
{
    if (!OneBar(bar) && bar != SB_BOTH)
        return false;
    bool changed = false;
    {
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        if (!window)
            return false;
        for (int which : {SB_HORZ, SB_VERT}) {
            if (bar != SB_BOTH && bar != which)
                continue;
            ScrollBarData& data = window->scroll[which];
            // Compared before the overwrite below. With SB_BOTH, a difference in either bar is
            // enough for one redraw and a true result.
            changed = changed || data.disabled != (arrows & ESB_DISABLE_BOTH);
            data.disabled = arrows & ESB_DISABLE_BOTH;
        }
    }
    if (changed)
        RedrawFrame(hwnd);
    return changed;
}

}  // namespace platform
