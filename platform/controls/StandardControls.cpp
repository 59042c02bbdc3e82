#include "platform/controls/StandardControls.h"

#include "platform/controls/Button.h"

namespace platform {

void RegisterStandardControls()
{
    // Each control's class registers itself here, one line each.
    Button::Register();
}

}  // namespace platform
