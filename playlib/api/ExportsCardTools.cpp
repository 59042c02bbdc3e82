// The card tools: each works through the card-maintenance object of the controller it is
// given, on the caller's thread.
#include "control/WZCtrl.h"
#include "base/WZPlayLib.h"

bool WZ_DoFormat_IF(WZCtrl* controller, const char16_t* drive, const uint8_t* image, uint32_t imageLength,
                    ProgressCallback callback, uintptr_t user, int32_t* error)
{
    return controller->CardTools().DoFormat(drive, image, imageLength, callback, user, error);
}

bool WZ_DoRmvFormat_IF(WZCtrl* controller, const char16_t* drive, ProgressCallback callback, uintptr_t user)
{
    return controller->CardTools().DoRmvFormat(drive, callback, user);
}

int32_t WZ_SetPasswd_IF(WZCtrl* controller, const char16_t* drive, const char16_t* oldPassword,
                        const char16_t* newPassword)
{
    return controller->CardTools().SetPasswd(drive, oldPassword, newPassword);
}

int32_t WZ_CheckPassword_IF(WZCtrl* controller, const char16_t* drive, const char16_t* password)
{
    return controller->CardTools().CheckPassword(drive, password);
}

int32_t WZ_FWUpdate_IF(WZCtrl* controller, const char16_t* drive, const uint8_t* image, uint32_t imageLength,
                       uint32_t headerWord, uint32_t expectedWord, uint32_t positionMiB)
{
    return controller->CardTools().FWUpdate(drive, image, imageLength, headerWord, expectedWord, positionMiB);
}

int32_t WZ_DeviceSetting_IF(WZCtrl* controller, const char16_t* drive, int32_t resolution, int32_t frameRate,
                            int32_t tvOut, int32_t microphone, int32_t sensitivityX, int32_t sensitivityY,
                            int32_t sensitivityZ)
{
    return controller->CardTools().DeviceSetting(drive, resolution, frameRate, tvOut, microphone, sensitivityX,
                                                 sensitivityY, sensitivityZ);
}

int32_t WZ_TimeZoneSetting_IF(WZCtrl* controller, const char16_t* drive, int8_t hours)
{
    // The tool answers with the hours it stored; callers are told only whether it worked, and
    // whether the card may only be read.
    const int stored = controller->CardTools().TimeZoneSetting(drive, hours);
    return stored < 0 ? stored : kCardToolOk;
}

int32_t WZ_SDCardSpeedTest_IF(WZCtrl* controller, const char16_t* drive, ProgressCallback callback, uintptr_t user)
{
    return controller->CardTools().SDCardSpeedTest(drive, callback, user);
}
