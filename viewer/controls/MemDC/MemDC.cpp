/*
 * Gives a paint handler an off-screen surface for part of a target context. Both constructors
 * settle the covered rectangle, have MakeSurface select a bitmap of that size, and shift the
 * window origin so that drawing uses the target's own coordinates. The destructor copies the
 * pixels back while the base part still holds the bitmap.
 */
#include "MemDC/MemDC.h"

using namespace platform;

namespace Foo {

CMemDC::CMemDC(DeviceContext& target) : m_target(target)
{
    m_target.GetClipBox(&m_rect);
    MakeSurface({m_rect.Width(), m_rect.Height()});
    // For a clip box from (10, 20) to (110, 70) the bitmap is 100 by 50 and logical (10, 20) lands
    // on its pixel (0, 0).
    SetWindowOrg(m_rect.left, m_rect.top);
}

CMemDC::CMemDC(DeviceContext& target, const Rect* rect, bool copyBackground) : m_target(target)
{
    if (rect)
        m_rect = *rect;
    else
        m_target.GetClipBox(&m_rect);
    // A mapping whose y axis points up turns the corners over; Normalized keeps the bitmap size
    // positive.
    const Rect device = m_target.LPtoDP(m_rect).Normalized();
    MakeSurface({device.Width(), device.Height()});
    SetMapMode(m_target.GetMapMode());
    SetWindowExt(m_target.GetWindowExt().cx, m_target.GetWindowExt().cy);
    SetViewportExt(m_target.GetViewportExt().cx, m_target.GetViewportExt().cy);
    SetWindowOrg(m_rect.left, m_rect.top);
    if (copyBackground)
        BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), &m_target, m_rect.left, m_rect.top, SRCCOPY);
    else
        FillSolidRect(m_rect, m_target.GetBkColor());
}

CMemDC::~CMemDC()
{
    if (!m_rect.IsEmpty())
        m_target.BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                        SRCCOPY);
}

// A bitmap of the target's kind; an empty area keeps the fresh context's own one-pixel bitmap,
// and nothing is copied back then.
void CMemDC::MakeSurface(Size deviceSize)
{
    if (deviceSize.cx > 0 && deviceSize.cy > 0)
        SelectBitmap(m_target.CreateCompatibleBitmap(deviceSize.cx, deviceSize.cy));
    SelectFont(m_target.CurrentFont());
    SetBkColor(m_target.GetBkColor());
    SetTextColor(m_target.GetTextColor());
}

}  // namespace Foo
