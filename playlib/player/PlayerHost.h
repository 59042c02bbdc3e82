#pragma once

#include "platform/ui/UiTypes.h"

#include <cstdint>

class CABuffer2;
class CVBuffer2;
class CVideoCtx;

// What the media player needs of the one who owns it: the notifications it sends to the viewer,
// channel 0's display window and output chain that it feeds, and the play-speed label it stamps
// on the frames.
class PlayerHost {
public:
    virtual bool PostMessage(uint32_t message, platform::LPARAM lParam) = 0;
    virtual platform::HWND DisplayWnd(int channel) const = 0;
    virtual CVBuffer2* VideoQueue(int channel) const = 0;
    virtual CABuffer2* AudioQueue(int channel) const = 0;
    virtual CVideoCtx* VideoCtx(int channel) const = 0;
    virtual void ClearSnapShotNotice() = 0;
    virtual int32_t SpeedLabel() const = 0;

protected:
    ~PlayerHost() = default;
};
