#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Theme.h"

#include <optional>
#include <string>

namespace platform {

// What one paint of a one-line field shows, worked out by the field: all x values are in the
// client area's coordinates.
struct EditLook {
    Rect client;
    // The band the text may use (the client area less the margins).
    Rect textArea;
    // The text as shown: bullets for a hidden one.
    std::u16string display;
    int originX = 0;
    // The selected part, [selectionLeft, selectionRight); nothing when they are equal.
    int selectionLeft = 0;
    int selectionRight = 0;
    // The selection in the accent (the field has the focus) or in the quiet grey.
    bool selectionActive = true;
    std::optional<int> caretX;
    uint32_t textColor = 0;
    uint32_t backColor = 0xFFFFFF;
};

// Fills the client area and draws the text, the selection and the caret, the text centred
// vertically in the client area.
void PaintEdit(DeviceContext& dc, const EditLook& look, const Theme& theme);

}  // namespace platform
