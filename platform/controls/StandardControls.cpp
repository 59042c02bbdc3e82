#include "platform/controls/StandardControls.h"

namespace platform {

void RegisterStandardControls()
{
    // Each control's class registers itself here, one line each.
}

}  // namespace platform
