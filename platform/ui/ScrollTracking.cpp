/*
 * Runs the mouse interactions of the window frame: pressing or dragging a scroll bar, and moving a
 * window by its caption. Each takes the capture, hands RunTrackingLoop one callback for pointer
 * moves and one that returns a wait in milliseconds, and cleans up when the loop returns. The tree
 * lock is held just for short reads and writes of window data, not while messages are sent. As
 * handlers may change or destroy the window meanwhile, scroll tracking looks its state up again by
 * handle.
 */
#include "platform/core/Tick.h"
#include "platform/ui/FrameLayout.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/NonClient.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/TrackingLoop.h"
#include "platform/ui/WindowChanges.h"
#include "platform/ui/WindowTree.h"

#include <functional>

namespace platform::detail {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// A press shorter than this sends a single scroll command; later ones follow at the repeat
// interval.
constexpr uint32_t kFirstRepeatMs = 400;
constexpr uint32_t kRepeatMs = 50;
constexpr uint32_t kIdleCheckMs = 100;

// The bar's rectangle on the screen and its state; false when the window shows no such bar.
bool ReadBar(HWND hwnd, int bar, Rect* onScreen, ScrollBarData* data)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window)
        return false;
    const FrameLayout layout =
        LayOutFrame(window->style, window->exStyle, {window->rect.Width(), window->rect.Height()});
    const Rect r = bar == SB_VERT ? layout.vscroll : layout.hscroll;
    if (r.IsEmpty())
        return false;
    // The layout counts from the window's corner. The client origin on screen less the client
    // offset gives that corner: (108, 130) less (8, 30) is (100, 100).
    const Point origin = ClientOriginOnScreen(*window);
    *onScreen = r.Offset(origin.x - window->client.left, origin.y - window->client.top);
    *data = window->scroll[bar];
    return true;
}

void SetTracking(HWND hwnd, int bar, bool tracking, int trackPos)
{
    Lock lock(TreeLock());
    // The window may have been destroyed by a handler during the drag; then there is nothing to
    // update.
    if (WindowData* window = Find(hwnd)) {
        window->scroll[bar].tracking = tracking;
        window->scroll[bar].trackPos = trackPos;
    }
}

unsigned CodeOf(ScrollPart part)
{
    switch (part) {
    case ScrollPart::LineUp: return SB_LINEUP;
    case ScrollPart::PageUp: return SB_PAGEUP;
    case ScrollPart::PageDown: return SB_PAGEDOWN;
    // Stands for LineDown: None is rejected by PartUsable beforehand, and the thumb takes its own
    // branch in TrackScrollBar.
    default: return SB_LINEDOWN;
    }
}

bool PartUsable(ScrollPart part, const ScrollBarData& data)
{
    if (part == ScrollPart::None || !ScrollBarNeeded(data) || data.disabled == ESB_DISABLE_BOTH)
        return false;
    // One disabled arrow blocks that arrow alone; the page areas and the thumb go on working.
    if (part == ScrollPart::LineUp)
        return !(data.disabled & ESB_DISABLE_LTUP);
    if (part == ScrollPart::LineDown)
        return !(data.disabled & ESB_DISABLE_RTDN);
    return true;
}

}  // namespace

void TrackScrollBar(HWND hwnd, int bar, Point screen)
{
    Rect barRect;
    ScrollBarData data;
    if (!ReadBar(hwnd, bar, &barRect, &data))
        return;
    const bool vertical = bar == SB_VERT;
    const ScrollPart part = ScrollPartAt(LayOutScrollBar(barRect, vertical, data), screen);
    if (!PartUsable(part, data))
        return;
    const uint32_t message = vertical ? WM_VSCROLL : WM_HSCROLL;
    // The message has room for 16 bits of position, so 70000 arrives as 4464. A handler gets the
    // full value through GetScrollInfo with SIF_TRACKPOS, which is why SetTracking comes before
    // the thumb messages.
    auto send = [&](unsigned code, int pos) {
        SendMessage(hwnd, message, (static_cast<WPARAM>(static_cast<uint16_t>(pos)) << 16) | code, 0);
    };
    SetCapture(hwnd);
    if (part == ScrollPart::Thumb) {
        const ScrollBarParts parts = LayOutScrollBar(barRect, vertical, data);
        // The distance from the thumb's leading edge to the pointer is kept for the whole drag, so
        // the thumb does not jump to the pointer. A press at 65 on a thumb starting at 61 gives 4.
        const int grab = vertical ? screen.y - parts.thumb.top : screen.x - parts.thumb.left;
        int trackPos = data.pos;
        SetTracking(hwnd, bar, true, trackPos);
        RunTrackingLoop(
            hwnd,
            [&](Point pointer) {
                Rect nowRect;
                ScrollBarData now;
                // Read afresh for this move, because the SB_THUMBTRACK handler may have changed
                // the range, the page or the window's place.
                if (!ReadBar(hwnd, bar, &nowRect, &now))
                    return;
                const int start = vertical ? pointer.y - grab - nowRect.top : pointer.x - grab - nowRect.left;
                const int pos = PositionForThumb(LayOutScrollBar(nowRect, vertical, now), vertical, now, start);
                // Several pointer places can map to one position; repeats cause neither a redraw
                // nor a message.
                if (pos == trackPos)
                    return;
                trackPos = pos;
                // Stored before the redraw and the message, so that both the painted thumb and a
                // handler asking for SIF_TRACKPOS see the new place.
                SetTracking(hwnd, bar, true, trackPos);
                RedrawFrame(hwnd);
                send(SB_THUMBTRACK, trackPos);
            },
            [] { return kIdleCheckMs; });
        // The window reads the track position while it handles the final thumb position.
        send(SB_THUMBPOSITION, trackPos);
        // From here the thumb is laid out from `pos` again. If the handler did not set a new
        // position, the final redraw puts the thumb back where it was.
        SetTracking(hwnd, bar, false, trackPos);
    } else {
        Point pointer = screen;
        uint64_t next = TickCount64() + kFirstRepeatMs;
        // The first step is sent at once, before the loop starts to wait.
        send(CodeOf(part), 0);
        RunTrackingLoop(
            hwnd, [&](Point p) { pointer = p; },
            [&]() -> uint32_t {
                const uint64_t now = TickCount64();
                // Called before the repeat is due, it returns the time left: 150 ms after the
                // press, 250 ms remain.
                if (now < next)
                    return static_cast<uint32_t>(next - now);
                // Counted from now and not from the missed due time, so a slow handler does not
                // cause a burst of catch-up repeats.
                next = now + kRepeatMs;
                Rect nowRect;
                ScrollBarData state;
                // A page press repeats only while the thumb has not yet reached the pointer.
                if (ReadBar(hwnd, bar, &nowRect, &state) &&
                    ScrollPartAt(LayOutScrollBar(nowRect, vertical, state), pointer) == part && PartUsable(part, state))
                    send(CodeOf(part), 0);
                return kRepeatMs;
            });
    }
    send(SB_ENDSCROLL, 0);
    // A handler may have given the capture to another window, which must keep it.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    RedrawFrame(hwnd);
}

void DragByCaption(HWND hwnd)
{
    Point start;
    Rect rect;
    GetCursorPos(&start);
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window)
            return;
        // The starting rectangle and pointer stay fixed during the drag, and each place is
        // computed from them, so rounding or skipped moves do not add up. A left edge of 100
        // grabbed at x 150 goes to 120 when the pointer reaches 170.
        rect = window->rect;
    }
    SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(hwnd);
    RunTrackingLoop(
        hwnd,
        [&](Point pointer) {
            SetWindowPos(hwnd, nullptr, rect.left + pointer.x - start.x, rect.top + pointer.y - start.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        },
        [] { return kIdleCheckMs; });
    if (GetCapture() == hwnd)
        ReleaseCapture();
    SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace platform::detail
