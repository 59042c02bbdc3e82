#pragma once

#include "platform/controls/DateTimePickerGeometry.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Theme.h"

#include <string>
#include <vector>

namespace platform {

struct DateTimePickerLook {
    bool enabled = true;
    bool focused = false;
    bool checked = true;    // the value is there (always, without the check box)
    int selectedPart = -1;  // the field being edited, shown selected while focused
};

// The field: border (accent while focused), the check box, the text pieces in their
// rectangles (grey while there is no value), the up-down buttons.
void PaintDateTimePicker(DeviceContext& dc, const Rect& client, const DateTimePickerLayout& layout,
                         const std::vector<std::u16string>& texts, const std::vector<Rect>& parts,
                         const DateTimePickerLook& look, const Theme& theme);

}  // namespace platform
