/*
 * Relays the card reader's disk-change callback as a WM_WZ_DISK_CHANGED message posted through the
 * global controller; with no controller the event is dropped.
 */
#include "DiskChangeNotice.h"

#include "AVICtx/QDiskSystem.h"
#include "LibGlobals.h"
#include "WZCtrl.h"
#include "WzNotifications.h"

void OnDiskChanged(int)
{
    if (WZCtrl* controller = GlobalController())
        controller->PostMessage(WM_WZ_DISK_CHANGED, 0);
}

void InstallDiskChangeNotice()
{
    LibDiskSystem().SetDiskChangeCallback(&OnDiskChanged);
}
