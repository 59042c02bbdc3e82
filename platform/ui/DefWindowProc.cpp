/*
 * Gives the default answers to window messages. Text, icons and the background colour are read or
 * written in WindowData under the tree lock, while frame, scroll bar and system menu work goes to
 * helpers. A control's notification that reaches the default case is sent back to that control.
 * Change notices and drawing happen after the lock is released, since they run other code.
 */
#include "platform/ui/Window.h"

#include "platform/ui/NonClient.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SystemMenuDefaults.h"
#include "platform/ui/WindowChanges.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>

namespace platform {

using namespace detail;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The parts of a WM_NOTIFY and WM_DRAWITEM record that name the control; the full records live
// with the controls.
struct NotifyHead {
    // Read by casting LPARAM, so this must stay the first member, as it is in the full record.
    HWND hwndFrom;
};
// Laid over the start of the full record: the order and sizes of these fields must match it, or
// hwndItem is read from the wrong offset.
struct DrawItemHead {
    uint32_t ctlType;
    uint32_t ctlId;
    uint32_t itemId;
    uint32_t itemAction;
    uint32_t itemState;
    HWND hwndItem;
};
constexpr uint32_t kOwnerDrawMenu = 1;

// A parent's default handling of a control's notification gives the control its own turn
// (the message plus OCM_BASE), so that a control can draw or answer for itself while the
// parent's handler still runs first and has the last word.
LRESULT Reflect(HWND parent, HWND control, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // Only a direct child gets its message back; a null handle, the parent itself or a window from
    // elsewhere in the tree is answered with 0.
    if (!control || control == parent || GetParent(control) != parent)
        return 0;
    return SendMessage(control, OCM_BASE + message, wParam, lParam);
}

// Finds the control inside the message's parameters. WM_COMMAND from a menu or an accelerator
// carries no window in LPARAM, so it yields null and is not reflected.
HWND ReflectionTarget(uint32_t message, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL: return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY: return lParam ? reinterpret_cast<const NotifyHead*>(lParam)->hwndFrom : nullptr;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DrawItemHead*>(lParam);
        // For a menu item the field holds a menu rather than a window, so it must not be used as a
        // target.
        return item && item->ctlType != kOwnerDrawMenu ? item->hwndItem : nullptr;
    }
    default: return nullptr;
    }
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Zero here would make the window's creation fail.
    case WM_NCCREATE: return 1;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_ERASEBKGND: {
        bool hasBackground = false;
        uint32_t background = 0;
        {
            Lock lock(TreeLock());
            const WindowData* window = Find(hwnd);
            if (!window)
                return 0;
            hasBackground = window->hasBackground;
            background = window->background;
        }
        auto* dc = reinterpret_cast<DeviceContext*>(wParam);
        // Zero tells the sender that the background was not erased.
        if (!hasBackground || !dc)
            return 0;
        Rect client;
        GetClientRect(hwnd, &client);
        dc->FillSolidRect(client, background);
        return 1;
    }
    case WM_PAINT: {
        PaintDC paint(hwnd);
        return 0;
    }
    case WM_SETTEXT: {
        {
            Lock lock(TreeLock());
            WindowData* window = Find(hwnd);
            if (!window)
                return 0;
            // Null text is taken as an empty title.
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            window->text = text ? std::u16string(text) : std::u16string();
        }
        NotifyWindowChanged(hwnd);  // the backend may show the title
        // WS_CAPTION consists of two bits, one of them WS_BORDER, so the whole mask is compared; a
        // window with just a border has no title to redraw.
        if ((GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
            RedrawFrame(hwnd);
        return 1;
    }
    case WM_SETICON: {
        // WPARAM: ICON_SMALL or ICON_BIG; LPARAM: the icon. Answers the one it replaces.
        HICON previous = nullptr;
        // WPARAM is used as an index into the icon array below, so other values have to be turned
        // away first.
        if (wParam != ICON_SMALL && wParam != ICON_BIG)
            return 0;
        {
            Lock lock(TreeLock());
            WindowData* window = Find(hwnd);
            if (!window)
                return 0;
            previous = window->icon[wParam];
            window->icon[wParam] = reinterpret_cast<HICON>(lParam);
        }
        NotifyWindowChanged(hwnd);  // the backend may show it
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON: return reinterpret_cast<LRESULT>(GetWindowIcon(hwnd, static_cast<int>(wParam)));
    case WM_NCCALCSIZE: return DefNcCalcSize(hwnd, lParam);
    case WM_NCPAINT: PaintNonClient(hwnd); return 0;
    case WM_NCHITTEST: return DefaultHitTest(hwnd, {XFromLParam(lParam), YFromLParam(lParam)});
    case WM_SETCURSOR: return DefSetCursor(hwnd, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        // WPARAM is the hit-test code of the frame part under the pointer and LPARAM the position;
        // parts not named here are ignored.
        if (wParam == HTVSCROLL || wParam == HTHSCROLL)
            TrackScrollBar(hwnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, {XFromLParam(lParam), YFromLParam(lParam)});
        else if (wParam == HTCAPTION)
            DragByCaption(hwnd);
        else if (wParam == HTCLOSE)
            TrackCloseBox(hwnd);
        return 0;
    case WM_NCRBUTTONUP:
    case WM_CONTEXTMENU:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_SYSCOMMAND: return DefSystemMenuMessage(hwnd, message, wParam, lParam);
    case WM_GETTEXTLENGTH: {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        return window ? static_cast<LRESULT>(window->text.size()) : 0;
    }
    case WM_GETTEXT: {
        // WPARAM: room in characters, terminator included; LPARAM: the buffer.
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        // A room of 0 must be refused, since wParam - 1 would wrap round to a huge count and there
        // is no place for the terminator.
        if (!window || !buffer || wParam == 0)
            return 0;
        // One place is kept for the terminator: with a room of 5, "Window" is cut to "Wind" and 4
        // is returned.
        const size_t count = std::min<size_t>(window->text.size(), wParam - 1);
        std::copy_n(window->text.data(), count, buffer);
        buffer[count] = u'\0';
        return static_cast<LRESULT>(count);
    }
    default:
        if (HWND control = ReflectionTarget(message, lParam))
            return Reflect(hwnd, control, message, wParam, lParam);
        return 0;
    }
}

}  // namespace platform
