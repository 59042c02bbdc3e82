/*
 * Keeps the last reported key, button and cursor state and turns backend input into window
 * messages. A mouse move or button updates that state, finds its target from the capture or the
 * point, is dropped if the window takes no input, and otherwise becomes a client or non-client
 * message. Keys, characters and the wheel go to the focus or active window through
 * PostKeyboardInput. Mouse tracking shares the state: TrackMouseEvent records one tracked window,
 * and each mouse move checks it.
 */
#include "platform/ui/Input.h"

#include "platform/ui/Cursor.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/NonClient.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/Window.h"

#include <array>
#include <mutex>

namespace platform {

namespace {

constexpr uint32_t kDoubleClickTimeMs = 500;
constexpr uint32_t kHoverTimeMs = 400;

// The lock guards the other fields. It is not recursive, so GetCursorPos, MouseKeyFlags and the
// setters must not be called while it is held.
struct InputState {
    std::mutex lock;
    std::array<bool, 256> down{};
    Point cursor;
    HWND tracked = nullptr;  // the window of the pending mouse tracking requests
    uint32_t trackFlags = 0;
    uint32_t hoverTimeMs = kHoverTimeMs;
};

InputState& State()
{
    // Allocated once and not destroyed, so a thread that still delivers input during process exit
    // finds a live lock.
    static InputState* state = new InputState;
    return *state;
}

HWND MouseTarget(Point screen)
{
    HWND target = GetCapture();
    return target ? target : WindowFromPoint(screen);
}

HWND KeyboardTarget()
{
    HWND focus = GetFocus();
    return focus ? focus : GetActiveWindow();
}

// Input for a window that does not take it (inside the disabled owner of a modal dialog) is
// dropped, as no click or key may act behind the dialog.
HWND Receiving(HWND target)
{
    return target && TakesInput(target) ? target : nullptr;
}

LPARAM ClientPoint(HWND hwnd, Point screen)
{
    ScreenToClient(hwnd, &screen);
    return MakeLParam(screen.x, screen.y);
}

// Without a capture, a point over the frame, caption or scroll bars of the window under it
// makes a non-client message carrying the hit-test code and the screen point.
bool NonClientHit(HWND target, Point screen, int* hit)
{
    // A captured window gets client messages even for points outside its client area, so no hit
    // test is made.
    if (GetCapture())
        return false;
    *hit = detail::DefaultHitTest(target, screen);
    return *hit != HTCLIENT;
}

// The client and non-client mouse messages used here run in the same order, so one difference
// converts them: 0x201 - 0x160 = 0xA1 turns WM_LBUTTONDOWN into WM_NCLBUTTONDOWN.
constexpr uint32_t kNonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

uint32_t ButtonMessage(int button, bool down, bool doubleClick)
{
    const uint32_t base = button == VK_RBUTTON   ? WM_RBUTTONDOWN
                          : button == VK_MBUTTON ? WM_MBUTTONDOWN
                                                 : WM_LBUTTONDOWN;
    // For each button the release message follows the press, and the double click follows the
    // release.
    if (!down)
        return base + 1;
    return doubleClick ? base + 2 : base;
}

// The mouse is now over `target`: a tracked window it left hears of it, and a hover wait in
// the tracked window starts again.
void FollowTracking(HWND target, Point screen)
{
    // Filled under the lock and acted on after its release, so no message is posted with the lock
    // held.
    HWND leftWindow = nullptr;
    HWND hoverWindow = nullptr;
    uint32_t hoverTime = 0;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        InputState& state = State();
        if (!state.tracked)
            return;
        if (state.tracked != target) {
            if (state.trackFlags & TME_LEAVE)
                leftWindow = state.tracked;
            detail::CancelHover(state.tracked);
            // Forgetting the window makes the leave message come once, as later moves find nothing
            // tracked.
            state.tracked = nullptr;
            state.trackFlags = 0;
        } else if (state.trackFlags & TME_HOVER) {
            hoverWindow = state.tracked;
            hoverTime = state.hoverTimeMs;
        }
    }
    if (leftWindow)
        PostMessage(leftWindow, WM_MOUSELEAVE, 0, 0);
    if (hoverWindow)
        detail::ArmHover(hoverWindow, hoverTime, ClientPoint(hoverWindow, screen));
}

}  // namespace

void SetKeyDown(int virtualKey, bool down)
{
    if (virtualKey < 0 || virtualKey > 255)
        return;
    std::lock_guard<std::mutex> guard(State().lock);
    State().down[static_cast<size_t>(virtualKey)] = down;
}

void SetCursorPosition(Point screen)
{
    std::lock_guard<std::mutex> guard(State().lock);
    State().cursor = screen;
}

int16_t GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    std::lock_guard<std::mutex> guard(State().lock);
    return State().down[static_cast<size_t>(virtualKey)] ? static_cast<int16_t>(0x8000) : 0;
}

bool GetCursorPos(Point* screen)
{
    if (!screen)
        return false;
    std::lock_guard<std::mutex> guard(State().lock);
    *screen = State().cursor;
    return true;
}

uint32_t MouseKeyFlags()
{
    std::lock_guard<std::mutex> guard(State().lock);
    const auto& down = State().down;
    uint32_t flags = 0;
    if (down[VK_LBUTTON])
        flags |= MK_LBUTTON;
    if (down[VK_RBUTTON])
        flags |= MK_RBUTTON;
    if (down[VK_MBUTTON])
        flags |= MK_MBUTTON;
    if (down[VK_SHIFT])
        flags |= MK_SHIFT;
    if (down[VK_CONTROL])
        flags |= MK_CONTROL;
    return flags;
}

uint32_t GetDoubleClickTime()
{
    return kDoubleClickTimeMs;
}

bool TrackMouseEvent(const TrackMouseRequest& request)
{
    if (!IsWindow(request.hwnd))
        return false;
    Point cursor;
    GetCursorPos(&cursor);
    if (request.flags & TME_CANCEL) {
        std::lock_guard<std::mutex> guard(State().lock);
        if (State().tracked == request.hwnd) {
            // Only the named requests are withdrawn: a pending leave survives the cancelling of a
            // hover, and the window is forgotten once neither is left.
            State().trackFlags &= ~request.flags;
            if (!(State().trackFlags & (TME_HOVER | TME_LEAVE)))
                State().tracked = nullptr;
        }
        if (request.flags & TME_HOVER)
            detail::CancelHover(request.hwnd);
        return true;
    }
    // A request for hover alone is dropped here without an answer, and the call still succeeds.
    if (MouseTarget(cursor) != request.hwnd) {
        if (request.flags & TME_LEAVE)
            PostMessage(request.hwnd, WM_MOUSELEAVE, 0, 0);
        return true;
    }
    HWND previous = nullptr;
    uint32_t hoverTime = 0;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        InputState& state = State();
        if (state.tracked != request.hwnd) {
            // There is room for one tracked window: a request for another replaces it, and the old
            // hover wait is cancelled below. Requests for the same window add up.
            previous = state.tracked;
            state.trackFlags = 0;
        }
        state.tracked = request.hwnd;
        state.trackFlags |= request.flags & (TME_HOVER | TME_LEAVE);
        if (request.flags & TME_HOVER)
            state.hoverTimeMs = request.hoverTimeMs == HOVER_DEFAULT ? kHoverTimeMs : request.hoverTimeMs;
        hoverTime = state.hoverTimeMs;
    }
    if (previous)
        detail::CancelHover(previous);
    if (request.flags & TME_HOVER)
        detail::ArmHover(request.hwnd, hoverTime, ClientPoint(request.hwnd, cursor));
    return true;
}

void DeliverMouseMove(Point screen)
{
    screen = ClipToCursorRect(screen);
    SetCursorPosition(screen);
    HWND target = MouseTarget(screen);
    // Done before the target is filtered, so a tracked window still hears that the mouse left when
    // the window entered takes no input.
    FollowTracking(target, screen);
    target = Receiving(target);
    if (!target)
        return;
    int hit = HTCLIENT;
    if (NonClientHit(target, screen, &hit))
        PostMessage(target, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MakeLParam(screen.x, screen.y));
    else
        PostMessage(target, WM_MOUSEMOVE, MouseKeyFlags(), ClientPoint(target, screen));
}

void DeliverMouseButton(int button, bool down, bool doubleClick)
{
    // Recorded before the flags are read, so a left press carries MK_LBUTTON and its release does
    // not. The state changes even when the message is dropped.
    SetKeyDown(button, down);
    Point cursor;
    GetCursorPos(&cursor);
    HWND target = Receiving(MouseTarget(cursor));
    if (!target)
        return;
    const bool asDoubleClick = doubleClick && (GetClassStyle(target) & CS_DBLCLKS) != 0;
    const uint32_t message = ButtonMessage(button, down, asDoubleClick);
    int hit = HTCLIENT;
    if (NonClientHit(target, cursor, &hit))
        PostMessage(target, message - kNonClientOffset, static_cast<WPARAM>(hit), MakeLParam(cursor.x, cursor.y));
    else
        PostMessage(target, message, MouseKeyFlags(), ClientPoint(target, cursor));
}

void DeliverMouseWheel(int delta)
{
    Point cursor;
    GetCursorPos(&cursor);
    // The delta keeps its sign as a 16-bit value in the high word: -120 with only Control down
    // gives 0xFF880008. The point stays in screen coordinates.
    detail::PostKeyboardInput(KeyboardTarget(), WM_MOUSEWHEEL,
                              (static_cast<WPARAM>(static_cast<uint16_t>(delta)) << 16) | MouseKeyFlags(),
                              MakeLParam(cursor.x, cursor.y));
}

void DeliverKey(int virtualKey, bool down)
{
    SetKeyDown(virtualKey, down);
    // A press carries a repeat count of 1; a release also sets bits 30 and 31, for a key that was
    // down and is going up.
    detail::PostKeyboardInput(KeyboardTarget(), down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(virtualKey),
                              down ? 1 : static_cast<LPARAM>(0xC0000001u));
}

void DeliverChar(char16_t character)
{
    detail::PostKeyboardInput(KeyboardTarget(), WM_CHAR, character, 1);
}

namespace detail {

// The target is looked up afresh on each call, so the answer follows focus changes; it is null
// when that window takes no input.
HWND KeyboardInputTarget()
{
    return Receiving(KeyboardTarget());
}

}  // namespace detail

}  // namespace platform
