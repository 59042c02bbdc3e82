/*
 * Registers the list view and its header as window classes, trying both even if the first fails,
 * and succeeds only when both do.
 */
#include "platform/controls/listview/ListViewClasses.h"

#include "platform/controls/listview/HeaderControl.h"
#include "platform/controls/listview/ListViewControl.h"

namespace platform {

bool RegisterListViewClasses()
{
    const bool header = Control::RegisterClassOf<HeaderControl>(HeaderControl::kClassName);
    const bool list = Control::RegisterClassOf<ListViewControl>(ListViewControl::kClassName);
    return header && list;
}

}  // namespace platform
