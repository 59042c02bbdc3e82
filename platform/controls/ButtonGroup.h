#pragma once

#include "platform/ui/UiTypes.h"

#include <vector>

namespace platform {

// The controls of a dialog group in their sibling order: a group starts at a control with
// WS_GROUP (or at the first sibling) and runs up to the next control with WS_GROUP. The control
// itself is among them.
std::vector<HWND> ControlGroupOf(HWND control);

}  // namespace platform
