#pragma once

#include "platform/gfx/DeviceContext.h"

namespace Foo {

// A short-lived surface for flicker-free painting: made on the stack in a paint handler over
// the context being painted, drawn into with the target's coordinates, and copied to the
// target in one blit when it goes out of scope. It never outlives its target.
class CMemDC : public platform::DeviceContext {
public:
    // Covers the target's clip box; the surface starts as a fresh bitmap (not cleared).
    explicit CMemDC(platform::DeviceContext& target);
    // Covers the rectangle (the clip box when none) with the target's mapping; the surface
    // starts as a copy of what the target shows there, or filled with its background colour.
    CMemDC(platform::DeviceContext& target, const platform::Rect* rect, bool copyBackground);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    // The area covered, in the target's logical coordinates.
    const platform::Rect& Area() const { return m_rect; }

private:
    void MakeSurface(platform::Size deviceSize);

    platform::DeviceContext& m_target;
    platform::Rect m_rect;
};

}  // namespace Foo
