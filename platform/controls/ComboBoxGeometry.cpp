/*
 * Pure rectangle arithmetic for the combo box: the face is split into button and field, and the
 * dropped list is fitted to the screen.
 */
#include "platform/controls/ComboBoxGeometry.h"

#include <algorithm>

namespace platform {

Rect ComboButtonRect(const Rect& client)
{
    const int left = std::max(client.right - kComboBorder - kComboButtonWidth, client.left + kComboBorder);
    return {left, client.top + kComboBorder, client.right - kComboBorder, client.bottom - kComboBorder};
}

Rect ComboFieldRect(const Rect& client)
{
    const Rect button = ComboButtonRect(client);
    return {client.left + kComboBorder, client.top + kComboBorder, button.left, client.bottom - kComboBorder};
}

Rect PlaceDropDown(const Rect& comboScreen, int width, int wantedHeight, int rowHeight, int frame, Size screen)
{
    const int below = screen.cy - comboScreen.bottom;
    const int above = comboScreen.top;
    // Equal room on both sides goes to below.
    const bool goBelow = wantedHeight <= below || (wantedHeight > above && below >= above);
    const int room = goBelow ? below : above;
    int height = wantedHeight;
    if (height > room) {
        const int row = std::max(rowHeight, 1);
        // Rounds down to whole rows but keeps at least one: room 105, frame 2 and row 20 give 103
        // / 20 = 5 rows, so 102 pixels.
        height = std::max((room - frame) / row, 1) * row + frame;
    }
    const int left = std::clamp(comboScreen.left, 0, std::max(screen.cx - width, 0));
    const int top = goBelow ? comboScreen.bottom : comboScreen.top - height;
    return {left, top, left + width, top + height};
}

}  // namespace platform
