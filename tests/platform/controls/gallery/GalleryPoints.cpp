/*
 * Turns gallery controls into the screen points that the headless and the GTK tests click. Each
 * function asks a window for a rectangle or a hit test and takes a point inside it; client
 * coordinates go through ClientToScreen last.
 */
#include "GalleryPoints.h"

#include "platform/controls/ButtonPaint.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/listview/ListViewRecords.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

namespace gallery {

using namespace platform;

Point CentreOnScreen(HWND hwnd)
{
    Rect rect;
    GetWindowRect(hwnd, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

Point CheckMarkPoint(HWND button)
{
    Rect client;
    GetClientRect(button, &client);
    const Rect mark = ButtonMarkRect(client, static_cast<uint32_t>(GetWindowLongPtr(button, GWL_STYLE)));
    Point point{(mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2};
    ClientToScreen(button, &point);
    return point;
}

bool DropDownRowPoint(HWND combo, int row, Point* screen)
{
    const HWND root = GetAncestor(combo, GA_ROOT);
    // The drop-down is a top-level window, not a child of the combo, so the search walks the
    // root's siblings and matches on class and parent.
    for (HWND window = GetWindow(root, GW_HWNDFIRST); window; window = GetWindow(window, GW_HWNDNEXT)) {
        if (!IsWindowVisible(window) || GetClassName(window) != u"ComboLBox" || GetParent(window) != root)
            continue;
        Rect item;
        if (SendMessage(window, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)) < 0)
            return false;
        *screen = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        return ClientToScreen(window, screen);
    }
    return false;
}

bool ListCheckPoint(HWND list, int row, Point* screen)
{
    Rect bounds;
    // LVM_GETITEMRECT reads the wanted part from left before overwriting the rectangle.
    bounds.left = LVIR_BOUNDS;
    if (!SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds)))
        return false;
    // The check box's place is found by hit-testing along the row's middle; the first hit is its
    // left edge, and 6 pixels further in avoids clicking on the border.
    for (int x = bounds.left; x < bounds.right; ++x) {
        LVHITTESTINFO hit;
        hit.pt = {x, (bounds.top + bounds.bottom) / 2};
        SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.iItem == row && (hit.flags & LVHT_ONITEMSTATEICON)) {
            *screen = {x + 6, hit.pt.y};
            return ClientToScreen(list, screen);
        }
    }
    return false;
}

}  // namespace gallery
