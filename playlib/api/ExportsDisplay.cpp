// The display and snapshot exports: they write the settings of the player's controller, which
// the video and audio outputs read; without that controller they do nothing.
#include "base/LibGlobals.h"
#include "api/VolumeLevel.h"
#include "control/WZCtrl.h"
#include "base/WZPlayLib.h"

// Answers 0 without a controller; otherwise the controller's own result is passed through
// unchanged.
int32_t WZ_Media_SnapShot_IF(void*, int32_t notice, int32_t value, uint32_t colour, const char16_t* path)
{
    WZCtrl* controller = GlobalController();
    return controller ? controller->RequestSnapShot(notice, value, colour, path) : 0;
}

void WZ_Media_EnableAudio_IF(void*, int32_t value1, int32_t value2)
{
    if (WZCtrl* controller = GlobalController())
        controller->EnableAudio(value1, value2);
}

// The level is converted once by VolumeFromLevel, and that one volume goes to channels 0 to
// kChannels - 1, so they end up equally loud.
void WZ_Media_SetVolume_IF(void*, int32_t level)
{
    WZCtrl* controller = GlobalController();
    if (!controller)
        return;
    const int32_t volume = VolumeFromLevel(level);
    for (int channel = 0; channel < WZCtrl::kChannels; ++channel)
        controller->SetVolume(channel, volume);
}

void WZ_Media_SetChannel_IF(void*, int32_t mode)
{
    if (WZCtrl* controller = GlobalController())
        controller->SetChannel(mode);
}

// The cast keeps only the low eight bits: 256 arrives as 0 and -1 as 255.
void WZ_Media_SetRotation_IF(void*, int32_t rotation)
{
    if (WZCtrl* controller = GlobalController())
        controller->SetRotation(static_cast<uint8_t>(rotation));
}

// Narrowed to a byte like the rotation, so values outside 0..255 wrap before the controller sees
// them.
void WZ_Media_SetRatio_IF(void*, int32_t ratio)
{
    if (WZCtrl* controller = GlobalController())
        controller->SetRatio(static_cast<uint8_t>(ratio));
}

void WZ_Media_Refresh_IF(void*)
{
    if (WZCtrl* controller = GlobalController())
        controller->RefreshVideo();
}

void WZ_Media_SetColor_IF(void*, int32_t brightness, int32_t contrast, int32_t saturation)
{
    if (WZCtrl* controller = GlobalController())
        controller->SetColor(brightness, contrast, saturation);
}

// The value is cut to a byte, not turned into a bool: 2 stays 2, and 256 becomes 0.
void WZ_Media_SetDisplay_IF(void*, int32_t enabled)
{
    if (WZCtrl* controller = GlobalController())
        controller->SetDisplay(static_cast<uint8_t>(enabled));
}

// Unlike its neighbours, this export has no ignored leading pointer; x is the first argument. Any
// nonzero enable counts as true, negative values included.
void WZ_Media_OsdDraw_IF(int32_t x, int32_t y, const char16_t* text, int32_t length, uint32_t colour, int32_t outline,
                         int32_t enable)
{
    if (WZCtrl* controller = GlobalController())
        controller->SetOsdText(x, y, text, length, colour, outline, enable != 0);
}
