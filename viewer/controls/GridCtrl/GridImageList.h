#pragma once

#include "platform/gfx/DeviceContext.h"

// The images cells show by index. The grid does not own the list; the program that gives it
// one keeps it alive.
class GridImageList {
public:
    virtual ~GridImageList() = default;
    virtual int GetImageCount() const = 0;
    virtual platform::Size GetImageSize() const = 0;
    virtual void Draw(platform::DeviceContext& dc, int image, platform::Point at) const = 0;
};
