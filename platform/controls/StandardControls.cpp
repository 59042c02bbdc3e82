#include "platform/controls/StandardControls.h"

#include "platform/controls/listview/ListViewClasses.h"

namespace platform {

void RegisterStandardControls()
{
    // Each control's class registers itself here, one line each.
    RegisterListViewClasses();
}

}  // namespace platform
