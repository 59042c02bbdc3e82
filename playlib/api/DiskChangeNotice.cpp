/*
 * Connects the card reader to the player's controller: once installed, the callback looks the
 * controller up at each event, so a controller set later is still reached.
 */
#include "api/DiskChangeNotice.h"

#include "card/QDiskSystem.h"
#include "base/LibGlobals.h"
#include "control/WZCtrl.h"
#include "base/WzNotifications.h"

void OnDiskChanged(int)
{
    if (WZCtrl* controller = GlobalController())
        controller->PostMessage(WM_WZ_DISK_CHANGED, 0);
}

void InstallDiskChangeNotice()
{
    LibDiskSystem().SetDiskChangeCallback(&OnDiskChanged);
}
