// The exports that create and end the player and drive its playback.
#include <new>

#include "api/DiskChangeNotice.h"
#include "base/LibGlobals.h"
#include "player/MediaPlayCtrl.h"
#include "api/SpeedLabelValue.h"
#include "control/WZCtrl.h"
#include "base/WZPlayLib.h"

MediaPlayCtrl* WZ_Media_NewObject_IF(WZCtrl* controller)
{
    LibGlobals& globals = LibGlobals::Get();
    if (MediaPlayCtrl* player = globals.player.load())
        return player;
    globals.globalController = controller;
    // The channels are bound to the display windows set before; a channel that could not be
    // made only leaves its output silent.
    if (controller)
        controller->Init();
    MediaPlayCtrl* player = nullptr;
    try {
        player = new MediaPlayCtrl(controller);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    globals.player = player;
    InstallDiskChangeNotice();
    return player;
}

void WZ_Mdeia_DeleteObject_IF(MediaPlayCtrl* player)
{
    LibGlobals& globals = LibGlobals::Get();
    // Forgotten first, so that nothing reaches the player while it goes; a group job of its
    // controller works on the player's list, so it ends before the player does.
    globals.player = nullptr;
    if (WZCtrl* controller = globals.globalController.exchange(nullptr))
        controller->Stop();
    delete player;
}

void WZ_Media_Init_IF(int32_t) {}

int32_t WZ_Media_OpenFile_IF(MediaPlayCtrl* player, const char16_t* path)
{
    return player->OpenFile(path);
}

int32_t WZ_Media_CloseFile_IF(MediaPlayCtrl* player)
{
    return player->CloseFile();
}

// True when the player plays: the engine answers 0 once playing and 1 with nothing open.
bool WZ_Media_Play_IF(MediaPlayCtrl* player)
{
    return player->Play() == 0;
}

void WZ_Media_Stop_IF(MediaPlayCtrl* player)
{
    player->Stop();
}

int32_t WZ_Media_Pause_IF(MediaPlayCtrl* player)
{
    return player->Pause();
}

bool WZ_Media_IsPlaying_IF(MediaPlayCtrl* player)
{
    return player->GetPlayState() == kPlayStatePlaying;
}

bool WZ_Media_IsOpen_IF(MediaPlayCtrl* player)
{
    return player->IsOpen();
}

int32_t WZ_Media_SeekVideo_IF(MediaPlayCtrl* player, int32_t frame)
{
    return player->SeekVideo(frame);
}

int32_t WZ_Media_SeekList_IF(MediaPlayCtrl* player, int32_t index)
{
    return player->SeekList(index);
}

int32_t WZ_Media_SetRecurrent_IF(MediaPlayCtrl* player, int32_t first, int32_t last)
{
    return player->SetRecurrent(first, last);
}

void WZ_Media_SetSpeed_IF(MediaPlayCtrl* player, int32_t speedIndex)
{
    WZCtrl* controller = GlobalController();
    const int32_t label = SpeedLabelFromIndex(speedIndex);
    if (controller && label >= 0)
        controller->SetSpeedLabel(label);
    player->SetSpeed(speedIndex);
}

void WZ_Media_SetMediaSourceMode_IF(MediaPlayCtrl* player, int32_t mode)
{
    player->SetMediaSourceMode(mode);
}
