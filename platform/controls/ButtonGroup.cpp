/*
 * Finds a control's dialog group by walking back through its siblings to the group's start, then
 * forward to the next start.
 */
#include "platform/controls/ButtonGroup.h"

#include "platform/ui/Window.h"

namespace platform {

namespace {

bool StartsGroup(HWND hwnd)
{
    return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_GROUP) != 0;
}

}  // namespace

std::vector<HWND> ControlGroupOf(HWND control)
{
    if (!IsWindow(control))
        return {};
    HWND first = control;
    // A control with WS_GROUP is its own start, so nothing before it is visited.
    while (!StartsGroup(first)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous)
            break;
        first = previous;
    }
    std::vector<HWND> group{first};
    for (HWND next = GetWindow(first, GW_HWNDNEXT); next && !StartsGroup(next); next = GetWindow(next, GW_HWNDNEXT))
        group.push_back(next);
    return group;
}

}  // namespace platform
