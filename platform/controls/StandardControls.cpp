/*
 * Registers the window classes of the controls under one call, so that windows can then be created
 * by class name. Some controls bring their own registering function, while the rest are tied to a
 * class name here through Control::RegisterClassOf.
 */
#include "platform/controls/StandardControls.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/Edit.h"
#include "platform/controls/LinkLabel.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/Static.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/ToolTip.h"
#include "platform/controls/Trackbar.h"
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
    // The template argument is the C++ class and must match the window class name beside it.
    Control::RegisterClassOf<ProgressBar>(kProgressClass);
    Control::RegisterClassOf<Trackbar>(kTrackbarClass);
    Control::RegisterClassOf<TabControl>(kTabControlClass);
    Control::RegisterClassOf<ToolTip>(kToolTipClass);
    Control::RegisterClassOf<DateTimePicker>(kDateTimePickerClass);
    Control::RegisterClassOf<LinkLabel>(kLinkLabelClass);
}

}  // namespace platform
