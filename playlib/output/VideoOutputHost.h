#pragma once

#include "base/CountDown.h"
#include "recording/FrameRecord.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>

// What a video output needs of the one who owns it: the display settings it reads for every
// picture, the sizes it reports back, the notifications it sends to the viewer and the painter
// of the texts over its picture. The controller is the one owner; the output sees no more of it.
class VideoOutputHost {
public:
    virtual bool PostMessage(uint32_t message, platform::LPARAM lParam) = 0;
    virtual bool PostGpsData(const _frame_t& frame) = 0;
    virtual platform::HWND DisplayWnd(int channel) const = 0;

    virtual int32_t Channel() const = 0;
    virtual int32_t Brightness() const = 0;
    virtual int32_t Contrast() const = 0;
    virtual int32_t Saturation() const = 0;
    virtual uint8_t Rotation() const = 0;
    virtual uint8_t Ratio() const = 0;
    virtual uint8_t Display() const = 0;
    virtual int32_t SpeedLabel() const = 0;

    virtual void SetDecodedSize(int32_t width, int32_t height) = 0;
    virtual void SetScaledSize(int32_t width, int32_t height) = 0;
    virtual int32_t DecodedWidth() const = 0;
    virtual platform::Rect GetVideoRect() const = 0;

    virtual CountDown& RebuildCounter() = 0;
    virtual bool SnapShotPending(int channel) const = 0;
    virtual void OnDrawOsd(int channel, platform::DeviceContext& dc, const _frame_t& frame, int32_t speedLabel,
                           int32_t width, int32_t height) = 0;

protected:
    ~VideoOutputHost() = default;
};
