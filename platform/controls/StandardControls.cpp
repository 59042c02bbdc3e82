#include "platform/controls/StandardControls.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Static.h"
#include "platform/controls/listview/ListViewClasses.h"

namespace platform {

void RegisterStandardControls()
{
    Button::Register();
    Static::Register();
    Edit::Register();
    ListBox::Register();
    ComboBox::Register();
    RegisterListViewClasses();
}

}  // namespace platform
