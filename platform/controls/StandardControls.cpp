#include "platform/controls/StandardControls.h"

#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/listview/ListViewClasses.h"

namespace platform {

void RegisterStandardControls()
{
    // Each control's class registers itself here, one line each.
    RegisterListViewClasses();
    Edit::Register();
    ListBox::Register();
    ComboBox::Register();
}

}  // namespace platform
