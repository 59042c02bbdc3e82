#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/ImageList.h"
#include "platform/ui/Theme.h"

#include <string_view>
#include <vector>

namespace platform {

// The side of the built-in check box, and the room its state column takes.
constexpr int kListCheckBoxSize = 13;
constexpr int kListCheckBoxRoom = 16;

// One cell's text and image: the background (kListColorNone: leave it), the image centred
// vertically in `icon` when the list and index give one, the text padded in `label`.
struct ListCellLook {
    Rect fill;  // what the background colour covers
    Rect icon;
    Rect label;
    std::u16string_view text;
    int alignment = 0;  // LVCFMT_* justification
    uint32_t textColor = 0;
    uint32_t backColor = 0;
    const ImageList* images = nullptr;
    int image = -1;
};
void PaintListCell(DeviceContext& dc, const ListCellLook& look);

// The built-in check box, centred in `area`: a one-pixel field border, filled with the accent
// and ticked in white when checked, greyed when disabled.
void PaintListCheckBox(DeviceContext& dc, const Rect& area, bool checked, bool enabled, const Theme& theme);

// One-pixel lines under every row position and right of every column, down to the bottom.
void PaintListGridLines(DeviceContext& dc, const Rect& client, int firstRowTop, int rowHeight,
                        const std::vector<int>& columnRights, uint32_t color);

}  // namespace platform
