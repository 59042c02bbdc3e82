/*
 * Turns mouse and key input into a slider position and tells the parent through posted messages.
 * Positions from the owner, a drag or a key all go through PlaceThumb, which clamps them to the
 * range, while m_geometry converts between positions and thumb-centre pixels. A drag runs from
 * OnMouseDown through OnMouseMove to OnMouseUp, with m_dragging set and the mouse captured in
 * between. The channel picture gives the track its size; with only a thumb loaded, the client
 * rectangle does.
 */
#include "controls/BitmapSlider/BitmapSlider.h"

#include "platform/ui/DialogCodes.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"

#include <cstdlib>

using namespace platform;

CBitmapSlider::CBitmapSlider(HWND hwnd, const CreateStruct&) : Control(hwnd)
{
    m_geometry.maximum = kDefaultMaximum;
}

bool CBitmapSlider::RegisterWindowClass()
{
    // The static local makes registration run once; its result is kept, so a failed first attempt
    // is not repeated.
    static const bool registered = Control::RegisterClassOf<CBitmapSlider>(kWindowClass);
    return registered;
}

CBitmapSlider* CBitmapSlider::Create(const Rect& rect, HWND parent, int id, uint32_t style)
{
    if (!RegisterWindowClass())
        return nullptr;
    return Control::CreateChild<CBitmapSlider>(kWindowClass, rect, parent, id, style);
}

bool CBitmapSlider::LoadSet(int id, int activeId, bool transparent, uint32_t keyColour, Point keyPixel,
                            PictureSet* set) const
{
    // Filled locally and moved out at the end, so a missing active picture does not leave a
    // half-loaded set behind.
    PictureSet loaded;
    loaded.transparent = transparent;
    if (!LoadSliderPicture(id, transparent, keyColour, keyPixel, &loaded.normal))
        return false;
    if (activeId != 0 && !LoadSliderPicture(activeId, transparent, keyColour, keyPixel, &loaded.active))
        return false;
    *set = std::move(loaded);
    return true;
}

bool CBitmapSlider::SetBitmapChannel(int channelId, int activeId, bool transparent, uint32_t keyColour, int keyX,
                                     int keyY)
{
    // Dropped before loading, so a failed load leaves the slider without a channel. The track's
    // width and height keep their last values then, as they do for id 0.
    m_channel = PictureSet{};
    if (channelId == 0)
        return true;
    if (!LoadSet(channelId, activeId, transparent, keyColour, {keyX, keyY}, &m_channel))
        return false;
    GetClientRect(Handle(), &m_client);
    m_geometry.width = m_channel.normal.Size().cx;
    m_height = m_channel.normal.Size().cy;
    return true;
}

bool CBitmapSlider::SetBitmapThumb(int thumbId, int activeId, bool transparent, uint32_t keyColour, int keyX, int keyY)
{
    m_thumb = PictureSet{};
    if (thumbId == 0)
        return true;
    if (!LoadSet(thumbId, activeId, transparent, keyColour, {keyX, keyY}, &m_thumb))
        return false;
    m_thumbSize = m_thumb.normal.Size();
    m_geometry.thumbWidth = m_thumbSize.cx;
    // A channel already loaded has set the track's size; without one the track spans the client
    // area.
    if (!m_channel.Loaded()) {
        GetClientRect(Handle(), &m_client);
        m_geometry.width = m_client.Width();
        m_height = m_client.Height();
    }
    return true;
}

// Leaves m_position alone; the next PlaceThumb brings it into the new range.
void CBitmapSlider::SetRange(int minimum, int maximum, bool redraw)
{
    m_geometry.minimum = minimum;
    m_geometry.maximum = maximum;
    if (redraw)
        Invalidate();
}

int CBitmapSlider::SetPos(int position)
{
    if (!m_dragging)
        PlaceThumb(position);
    return Pos2Pixel(m_position);
}

void CBitmapSlider::PlaceThumb(int position)
{
    if (position > m_geometry.maximum)
        position = m_geometry.maximum;
    // Checked last, so the minimum wins if the range is reversed.
    if (position < m_geometry.minimum)
        position = m_geometry.minimum;
    m_position = position;
    Invalidate();
}

int CBitmapSlider::SetPageSize(int size)
{
    const int previous = m_pageSize;
    m_pageSize = size;
    return previous;
}

void CBitmapSlider::Enable(bool enable)
{
    m_enabled = enable;
    if (!enable && m_dragging) {
        m_dragging = false;
        // Capture is released only if this window still holds it, so another window's capture is
        // not taken away.
        if (GetCapture() == Handle())
            ReleaseCapture();
    }
    Invalidate();
}

void CBitmapSlider::DrawFocusRect(bool draw, bool redraw)
{
    m_drawFocus = draw;
    if (redraw)
        Invalidate();
}

void CBitmapSlider::SetMargins(int left, int top, int right)
{
    m_geometry.marginLeft = left;
    m_marginTop = top;
    m_geometry.marginRight = right;
    Invalidate();
}

void CBitmapSlider::SetWidth(int width)
{
    m_geometry.width = width;
    Invalidate();
}

void CBitmapSlider::Post(uint32_t message, int position) const
{
    // Posted, not sent: the parent may read it after the thumb has moved on, so the position
    // travels in the message.
    PostMessage(Parent(), message, static_cast<WPARAM>(Id()), static_cast<LPARAM>(position));
}

void CBitmapSlider::OnMouseDown(int button, Point point, uint32_t)
{
    if (button != VK_LBUTTON || !m_enabled)
        return;
    SetCapture(Handle());
    SetFocus(Handle());
    m_dragging = true;
    const int offset = point.x - Pos2Pixel(m_position);
    // A press on the thumb keeps its distance from the centre, so the thumb does not jump: with a
    // 20 pixel thumb centred at 60, a press at 65 gives offset 5 and the centre stays at 60. A
    // press at 100 gives offset 0 and the centre goes there.
    m_grabOffset = std::abs(offset) <= m_thumbSize.cx / 2 ? offset : 0;
    // Goes out before DragTo, so the parent gets the old position first and a WM_SLIDER_MOVING
    // after it if the press moved the thumb.
    Post(WM_SLIDER_PRESSED, m_position);
    DragTo(point.x);
    Invalidate();
}

// Moves the thumb's centre to x less the grab offset, kept on the track; a changed position
// is told to the parent.
void CBitmapSlider::DragTo(int x)
{
    const int centre = m_geometry.ClampCentre(x - m_grabOffset);
    // Compared in pixels because converting back loses precision: with a range of 0 to 1000 on a
    // 100 pixel track, position 505 is drawn at 50 pixels along, which reads back as 500. Without
    // this return a mere click would change the position.
    if (centre == Pos2Pixel(m_position))
        return;
    const int before = m_position;
    PlaceThumb(m_geometry.PixelToPosition(centre));
    // Neighbouring pixels can mean the same position, so the parent is told only of a real change.
    if (m_position != before)
        Post(WM_SLIDER_MOVING, m_position);
}

void CBitmapSlider::OnMouseMove(Point point, uint32_t)
{
    if (m_enabled && m_dragging)
        DragTo(point.x);
}

void CBitmapSlider::OnMouseUp(int button, Point, uint32_t)
{
    if (button != VK_LBUTTON || !m_enabled)
        return;
    m_dragging = false;
    if (GetCapture() == Handle())
        ReleaseCapture();
    Invalidate();
    Post(WM_SLIDER_MOVED, m_position);
}

// The result may lie outside the range; PlaceThumb in OnKeyDown clamps it. At 95 with a page of 20
// and a maximum of 100, VK_NEXT gives 115, which becomes 100.
bool CBitmapSlider::KeyTarget(uint32_t key, int* position) const
{
    switch (key) {
    case VK_PRIOR: *position = m_position - m_pageSize; return true;
    case VK_NEXT: *position = m_position + m_pageSize; return true;
    case VK_END: *position = m_geometry.maximum; return true;
    case VK_HOME: *position = m_geometry.minimum; return true;
    case VK_LEFT:
    case VK_UP: *position = m_position - 1; return true;
    case VK_RIGHT:
    case VK_DOWN: *position = m_position + 1; return true;
    default: return false;
    }
}

bool CBitmapSlider::OnKeyDown(uint32_t key, LPARAM)
{
    int position = 0;
    if (!m_enabled || !KeyTarget(key, &position))
        return false;
    PlaceThumb(position);
    Post(WM_SLIDER_MOVED, m_position);
    return true;
}

LRESULT CBitmapSlider::OnGetDlgCode(const MSG* msg)
{
    // A negative key state means Tab is held down; the base class answers then. Otherwise the
    // slider claims the arrow keys, which a dialog would use to move the focus.
    if (GetKeyState(VK_TAB) < 0)
        return Control::OnGetDlgCode(msg);
    return DLGC_WANTARROWS;
}

void CBitmapSlider::OnSetFocus(HWND)
{
    m_focused = true;
    Invalidate();
}

void CBitmapSlider::OnKillFocus(HWND)
{
    m_focused = false;
    Invalidate();
}

// An owner that moves the slider has it take its client rectangle again.
void CBitmapSlider::OnSize(Size)
{
    GetClientRect(Handle(), &m_client);
    // Only a slider without a channel picture takes its track from the window; this also replaces
    // a width given to SetWidth.
    if (!m_channel.Loaded() && m_thumb.Loaded()) {
        m_geometry.width = m_client.Width();
        m_height = m_client.Height();
    }
}
