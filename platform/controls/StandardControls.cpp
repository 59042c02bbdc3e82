#include "platform/controls/StandardControls.h"

#include "platform/controls/DateTimePicker.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/ToolTip.h"
#include "platform/controls/Trackbar.h"

namespace platform {

void RegisterStandardControls()
{
    // Each control's class registers itself here, one line each.
    Control::RegisterClassOf<ProgressBar>(kProgressClass);
    Control::RegisterClassOf<Trackbar>(kTrackbarClass);
    Control::RegisterClassOf<TabControl>(kTabControlClass);
    Control::RegisterClassOf<ToolTip>(kToolTipClass);
    Control::RegisterClassOf<DateTimePicker>(kDateTimePickerClass);
}

}  // namespace platform
