#include "platform/controls/StandardControls.h"

#include "platform/controls/Button.h"
#include "platform/controls/Static.h"

namespace platform {

void RegisterStandardControls()
{
    // Each control's class registers itself here, one line each.
    Button::Register();
    Static::Register();
}

}  // namespace platform
