// The exports of the library's one card reader.
#include "card/QDiskSystem.h"
#include "api/DiskChangeNotice.h"
#include "base/LibGlobals.h"
#include "api/VectStrComp.h"
#include "control/WZCtrl.h"
#include "base/WZPlayLib.h"

int32_t WZ_DiskSystem_Init_IF(const char16_t* drive, const char16_t* password)
{
    WZCtrl* controller = GlobalController();
    if (!controller)
        return kDiskInitRefused;
    // A card is opened only with its password; every reason the check fails looks the same,
    // except a damaged layout, which the caller names to the user.
    CDiskSystem& tools = controller->CardTools();
    if (tools.CheckPassword(drive, password) != kCardToolOk)
        return tools.LastLayoutFault() != CardLayoutFault::None ? DiskInitCodeOf(tools.LastLayoutFault())
                                                                : kDiskInitRefused;
    InstallDiskChangeNotice();
    return LibDiskSystem().Init(drive[0], 1);
}

bool WZ_DiskSystem_IsInit_IF()
{
    return LibDiskSystem().IsInit();
}

void WZ_DiskSystem_Release_IF()
{
    LibDiskSystem().Release();
}

int32_t WZ_DiskSystem_LoadFileEntry_IF()
{
    return LibDiskSystem().LoadFileEntry() < 0 ? -1 : 0;
}

VectStrComp* WZ_DiskSystem_LoadGpsLogList_IF()
{
    VectStrComp* list = VectStrCompNew();
    if (!list)
        return nullptr;
    for (const GPSLOG_LIST& segment : LibDiskSystem().LoadGpsLogList()) {
        if (!VectStrCompAdd(list, &segment, sizeof(segment))) {
            VectStrCompFree(list);
            return nullptr;
        }
    }
    return list;
}
