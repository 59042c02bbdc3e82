#include "platform/ui/Window.h"

#include "platform/ui/NonClient.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WindowChanges.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>

namespace platform {

using namespace detail;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

}  // namespace

LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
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
            const auto* text = reinterpret_cast<const char16_t*>(lParam);
            window->text = text ? std::u16string(text) : std::u16string();
        }
        NotifyTopLevel(hwnd);  // the backend may show the title
        if ((GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
            RedrawFrame(hwnd);
        return 1;
    }
    case WM_NCCALCSIZE:
        return DefNcCalcSize(hwnd, lParam);
    case WM_NCPAINT:
        PaintNonClient(hwnd);
        return 0;
    case WM_NCHITTEST:
        return DefaultHitTest(hwnd, {XFromLParam(lParam), YFromLParam(lParam)});
    case WM_SETCURSOR:
        return DefSetCursor(hwnd, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        if (wParam == HTVSCROLL || wParam == HTHSCROLL)
            TrackScrollBar(hwnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, {XFromLParam(lParam), YFromLParam(lParam)});
        else if (wParam == HTCAPTION)
            DragByCaption(hwnd);
        return 0;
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
        if (!window || !buffer || wParam == 0)
            return 0;
        const size_t count = std::min<size_t>(window->text.size(), wParam - 1);
        std::copy_n(window->text.data(), count, buffer);
        buffer[count] = u'\0';
        return static_cast<LRESULT>(count);
    }
    default:
        return 0;
    }
}

}  // namespace platform
