#include "controls/BitmapSlider/BitmapSlider.h"

#include "platform/ui/Paint.h"

using namespace platform;

// The window's backing is the surface: the background, the channel, then the thumb and the
// focus rectangle go on it, and the window shows the whole when the paint ends.
void CBitmapSlider::OnPaint(DeviceContext& dc)
{
    PaintBackground(dc);
    PaintChannel(dc);
    PaintThumb(dc);
    if (m_drawFocus && m_focused && m_enabled)
        dc.DrawFocusRect(m_client);
}

// Where the channel lets the background through (it is transparent, or there is none), that
// background is the parent's pixels under the slider, as the screen shows them; under an opaque
// channel it is the context's background colour.
void CBitmapSlider::PaintBackground(DeviceContext& dc) const
{
    const HWND parent = Parent();
    if ((m_channel.Loaded() && !m_channel.transparent) || !parent) {
        dc.FillSolidRect(m_client, dc.GetBkColor());
        return;
    }
    Rect place = m_client;
    MapWindowRect(Handle(), parent, &place);
    WindowDC parentDc(parent);
    dc.BitBlt(m_client.left, m_client.top, m_client.Width(), m_client.Height(), &parentDc.Dc(), place.left, place.top,
              SRCCOPY);
}

// With an active channel, the part left of the thumb centre comes from it and the rest from
// the channel; both masks have one shape for pictures of one design.
void CBitmapSlider::PaintChannel(DeviceContext& dc) const
{
    if (!m_channel.Loaded())
        return;
    const int width = m_geometry.width;
    if (!m_channel.active.Loaded()) {
        DrawSliderPart(dc, {0, 0, width, m_height}, m_channel.normal.image, m_channel.normal.mask, {0, 0});
        return;
    }
    const int split = Pos2Pixel(m_position);
    DrawSliderPart(dc, {split, 0, width, m_height}, m_channel.normal.image, m_channel.active.mask, {split, 0});
    DrawSliderPart(dc, {0, 0, split, m_height}, m_channel.active.image, m_channel.normal.mask, {0, 0});
}

void CBitmapSlider::PaintThumb(DeviceContext& dc) const
{
    if (!m_thumb.Loaded())
        return;
    const SliderPicture& picture = m_dragging && m_thumb.active.Loaded() ? m_thumb.active : m_thumb.normal;
    const int x = Pos2Pixel(m_position) - m_thumbSize.cx / 2;
    DrawSliderPart(dc, {x, m_marginTop, x + m_thumbSize.cx, m_marginTop + m_thumbSize.cy}, picture.image,
                   m_thumb.normal.mask, {0, 0});
}
