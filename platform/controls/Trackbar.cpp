/*
 * Runs a slider: it keeps a range and a position, turns keys, thumb drags and held presses beside
 * the thumb into new positions, and reports those to the parent as scroll messages. Channel and
 * thumb rectangles are worked out anew from the client area and style, not stored. Mouse input is
 * a small state machine in m_drag: OnMouseDown enters a state and takes the capture, OnMouseMove
 * and the repeat timer act on it, and EndDrag leaves it. Painting offers the parent each stage
 * through NM_CUSTOMDRAW.
 */
#include "platform/controls/Trackbar.h"

#include "platform/controls/TrackbarPaint.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Timer.h"

#include <algorithm>

namespace platform {

namespace {

constexpr uintptr_t kRepeatTimer = 1;
constexpr uint32_t kRepeatDelayMs = 400;     // a held press pages again after this
constexpr uint32_t kRepeatIntervalMs = 100;  // and then this often

bool IsMoveKey(uint32_t key)
{
    switch (key) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: return true;
    default: return false;
    }
}

}  // namespace

Trackbar::Trackbar(HWND hwnd, const CreateStruct&) : Control(hwnd) {}

TrackbarShape Trackbar::Shape() const
{
    return TrackbarShapeOf(Style());
}

int Trackbar::Along(Point point) const
{
    return Shape().vertical ? point.y : point.x;
}

// std::clamp needs its upper bound to be no less than its lower one. The inner max ensures that
// when the maximum is below the minimum; the result is then m_low.
int Trackbar::Clamp(int value) const
{
    return std::clamp(value, m_low, std::max(m_low, m_high));
}

Rect Trackbar::ChannelRect() const
{
    Rect client;
    GetClientRect(Handle(), &client);
    return TrackbarChannelRect(client, Shape());
}

Rect Trackbar::ThumbRect() const
{
    return TrackbarThumbRect(ChannelRect(), Shape(), m_low, m_high, m_pos);
}

void Trackbar::SetRange(int low, int high, bool redraw)
{
    m_low = low;
    m_high = high;
    // Until TBM_SETPAGESIZE fixes a page size, it follows the range: 0 to 100 gives 20, while 0 to
    // 3 would give 0 and is raised to 1 so that paging still moves.
    if (!m_pageSet)
        m_page = std::max(1, (high - low) / kPageParts);
    // The old position may lie outside the new range. The correction is silent: the parent gets no
    // scroll message for it.
    m_pos = Clamp(m_pos);
    if (redraw)
        Invalidate();
}

void Trackbar::SetPosition(int pos, bool redraw)
{
    m_pos = Clamp(pos);
    if (redraw)
        Invalidate();
}

void Trackbar::SetTicFrequency(int frequency)
{
    if (!(Style() & TBS_AUTOTICKS))
        return;
    m_frequency = frequency;
    Invalidate();
}

bool Trackbar::AddTic(int value)
{
    if (value < m_low || value > m_high)
        return false;
    m_tics.push_back(value);
    Invalidate();
    return true;
}

// Also zeroes the frequency, the value passed for a trackbar without TBS_AUTOTICKS. It stays zero
// until SetTicFrequency sets another.
void Trackbar::ClearTics(bool redraw)
{
    m_tics.clear();
    m_frequency = 0;
    if (redraw)
        Invalidate();
}

std::vector<int> Trackbar::InnerTics() const
{
    std::vector<int> all = TrackbarTicValues(m_low, m_high, (Style() & TBS_AUTOTICKS) ? m_frequency : 0, m_tics);
    // The first and last entries stand for the ends of the range and are dropped. With two or
    // fewer nothing lies between them, and the early return keeps the iterators below from
    // crossing.
    if (all.size() <= 2)
        return {};
    return std::vector<int>(all.begin() + 1, all.end() - 1);
}

// The handlers are tried in turn until one returns true. HandleValueMessage zeroes the result even
// for messages it passes on, so a later handler must write its own answer.
bool Trackbar::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return HandleValueMessage(message, wParam, lParam, result) || HandleTicMessage(message, wParam, lParam, result) ||
           HandleSizeMessage(message, wParam, lParam, result);
}

bool Trackbar::HandleValueMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto low = static_cast<int>(LowWord(static_cast<uintptr_t>(lParam)));
    const auto high = static_cast<int>(HighWord(static_cast<uintptr_t>(lParam)));
    const bool redraw = wParam != 0;
    *result = 0;
    switch (message) {
    case TBM_GETPOS: *result = m_pos; return true;
    case TBM_GETRANGEMIN: *result = m_low; return true;
    case TBM_GETRANGEMAX: *result = m_high; return true;
    case TBM_SETPOS: SetPosition(static_cast<int>(lParam), redraw); return true;
    case TBM_SETRANGE: SetRange(low, high, redraw); return true;
    case TBM_SETRANGEMIN: SetRange(static_cast<int>(lParam), m_high, redraw); return true;
    case TBM_SETRANGEMAX: SetRange(m_low, static_cast<int>(lParam), redraw); return true;
    // The selection setters break out to the shared redraw below instead of returning, since
    // nothing else would invalidate for them. The values are stored as given, without clamping to
    // the range.
    case TBM_SETSEL:
        m_selStart = low;
        m_selEnd = high;
        break;
    case TBM_SETSELSTART: m_selStart = static_cast<int>(lParam); break;
    case TBM_SETSELEND: m_selEnd = static_cast<int>(lParam); break;
    case TBM_CLEARSEL: m_selStart = m_selEnd = 0; break;
    case TBM_GETSELSTART: *result = m_selStart; return true;
    case TBM_GETSELEND: *result = m_selEnd; return true;
    default: return false;
    }
    if (redraw)
        Invalidate();
    return true;
}

bool Trackbar::HandleTicMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case TBM_GETTIC: {
        const std::vector<int> inner = InnerTics();
        *result = wParam < inner.size() ? inner[wParam] : -1;
        return true;
    }
    case TBM_SETTIC: *result = AddTic(static_cast<int>(lParam)) ? 1 : 0; return true;
    case TBM_CLEARTICS:
        ClearTics(wParam != 0);
        *result = 0;
        return true;
    case TBM_SETTICFREQ:
        SetTicFrequency(static_cast<int>(wParam));
        *result = 0;
        return true;
    case TBM_GETNUMTICS:
        *result = (Style() & TBS_NOTICKS) ? 0 : static_cast<LRESULT>(InnerTics().size() + 2);
        return true;
    default: return false;
    }
}

bool Trackbar::HandleSizeMessage(uint32_t message, WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* rect = reinterpret_cast<Rect*>(lParam);
    switch (message) {
    case TBM_SETPAGESIZE:
        *result = m_page;
        m_page = static_cast<int>(lParam);
        m_pageSet = true;
        return true;
    case TBM_GETPAGESIZE: *result = m_page; return true;
    case TBM_SETLINESIZE:
        *result = m_line;
        m_line = static_cast<int>(lParam);
        return true;
    case TBM_GETLINESIZE: *result = m_line; return true;
    case TBM_GETTHUMBRECT:
    case TBM_GETCHANNELRECT:
        if (rect)
            *rect = message == TBM_GETTHUMBRECT ? ThumbRect() : ChannelRect();
        *result = 0;
        return true;
    default: return false;
    }
}

// Packs the code into the low word and, for the two thumb codes only, the position into the high
// word: position 300 with TB_THUMBTRACK is 0x012C0005. Just the low 16 bits of a position fit;
// TBM_GETPOS answers the whole value.
void Trackbar::NotifyScroll(unsigned code, int pos) const
{
    const bool carriesPos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    const WPARAM wParam = (code & 0xFFFF) | (carriesPos ? (static_cast<WPARAM>(pos) & 0xFFFF) << 16 : 0);
    SendMessage(Parent(), Shape().vertical ? WM_VSCROLL : WM_HSCROLL, wParam, reinterpret_cast<LPARAM>(Handle()));
}

// Stores the position before telling the parent, so a handler that asks for TBM_GETPOS sees the
// new one. The message goes out even if clamping left the position where it was, such as a line
// down at the maximum.
void Trackbar::MoveTo(int value, unsigned code)
{
    const int next = Clamp(value);
    if (next != m_pos) {
        m_pos = next;
        Invalidate();
    }
    NotifyScroll(code);
}

// Moves one page only while the pointer is still beyond the thumb on the side where the press
// began. Once the thumb reaches the pointer, further ticks do nothing, and the direction never
// flips if the thumb passes it. m_pointer follows the mouse, so moving further out resumes paging.
void Trackbar::PageTowardsPointer()
{
    const Rect thumb = ThumbRect();
    const int along = Along(m_pointer);
    const TrackbarShape shape = Shape();
    const int thumbFrom = shape.vertical ? thumb.top : thumb.left;
    const int thumbTo = shape.vertical ? thumb.bottom : thumb.right;
    if (m_drag == Drag::PageUp && along < thumbFrom)
        MoveTo(m_pos - m_page, TB_PAGEUP);
    else if (m_drag == Drag::PageDown && along >= thumbTo)
        MoveTo(m_pos + m_page, TB_PAGEDOWN);
}

void Trackbar::OnMouseDown(int button, Point point, uint32_t)
{
    // A second press during a drag is ignored, which keeps the running state and its m_grab
    // intact.
    if (button != VK_LBUTTON || m_drag != Drag::None)
        return;
    SetFocus(Handle());
    m_pointer = point;
    const TrackbarShape shape = Shape();
    const int centre = TrackbarValueCoordinate(ChannelRect(), shape, m_low, m_high, m_pos);
    SetCapture(Handle());
    if (shape.thumb && ThumbRect().Contains(point.x, point.y)) {
        m_drag = Drag::Thumb;
        // Remembers how far from the thumb's centre it was gripped, so it doesn't jump on the
        // first move. Pressed at 53 with the centre at 50, the grab is 3; moving to 63 then asks
        // for the value at 60.
        m_grab = Along(point) - centre;
        Invalidate();
        return;
    }
    m_drag = Along(point) < centre ? Drag::PageUp : Drag::PageDown;
    // The first page comes at once, the next after the longer delay, so a quick click moves one
    // page.
    PageTowardsPointer();
    SetTimer(Handle(), kRepeatTimer, kRepeatDelayMs);
}

void Trackbar::OnTimer(uintptr_t id)
{
    if (id != kRepeatTimer)
        return;
    // The press may be over when a tick arrives; the timer is then stopped instead of paging on.
    if (m_drag != Drag::PageUp && m_drag != Drag::PageDown) {
        KillTimer(Handle(), kRepeatTimer);
        return;
    }
    // Setting the same timer id again replaces its interval, which turns the first 400 ms wait
    // into 100 ms repeats.
    SetTimer(Handle(), kRepeatTimer, kRepeatIntervalMs);
    PageTowardsPointer();
}

void Trackbar::OnMouseMove(Point point, uint32_t)
{
    m_pointer = point;
    if (m_drag == Drag::Thumb) {
        // Subtracting the grab turns the pointer's place back into the thumb centre's. The parent
        // hears only of moves that change the value, and the position travels with the code.
        const int value = TrackbarValueAt(ChannelRect(), Shape(), m_low, m_high, Along(point) - m_grab);
        if (value != m_pos) {
            m_pos = value;
            Invalidate();
            NotifyScroll(TB_THUMBTRACK, value);
        }
        return;
    }
    // A leave request is used up when the leave message arrives, so OnMouseLeave clears the flag
    // and the next move asks again.
    if (!m_tracking) {
        m_tracking = TrackMouseEvent({TME_LEAVE, Handle(), HOVER_DEFAULT});
    }
    SetHot(m_drag == Drag::None && ThumbRect().Contains(point.x, point.y));
}

void Trackbar::OnMouseLeave()
{
    m_tracking = false;
    SetHot(false);
}

void Trackbar::SetHot(bool hot)
{
    if (hot == m_hot)
        return;
    m_hot = hot;
    Invalidate();
}

void Trackbar::OnMouseUp(int button, Point, uint32_t)
{
    if (button == VK_LBUTTON && m_drag != Drag::None)
        EndDrag(true);
}

// Losing the capture to another window ends the drag just as releasing the button does, so the
// parent still gets its closing messages.
void Trackbar::OnCaptureChanged(HWND newCapture)
{
    if (m_drag != Drag::None && newCapture != Handle())
        EndDrag(true);
}

// The state is cleared before the capture is released: a capture change arriving from
// ReleaseCapture then finds Drag::None and doesn't end the drag twice. A thumb drag reports its
// final position first, then TB_ENDTRACK; paging reports TB_ENDTRACK alone.
void Trackbar::EndDrag(bool notify)
{
    const Drag ended = m_drag;
    m_drag = Drag::None;
    KillTimer(Handle(), kRepeatTimer);
    if (GetCapture() == Handle())
        ReleaseCapture();
    Invalidate();
    if (!notify)
        return;
    if (ended == Drag::Thumb)
        NotifyScroll(TB_THUMBPOSITION, m_pos);
    NotifyScroll(TB_ENDTRACK);
}

bool Trackbar::OnKeyDown(uint32_t key, LPARAM)
{
    switch (key) {
    case VK_LEFT:
    case VK_UP: MoveTo(m_pos - m_line, TB_LINEUP); return true;
    case VK_RIGHT:
    case VK_DOWN: MoveTo(m_pos + m_line, TB_LINEDOWN); return true;
    case VK_PRIOR: MoveTo(m_pos - m_page, TB_PAGEUP); return true;
    case VK_NEXT: MoveTo(m_pos + m_page, TB_PAGEDOWN); return true;
    case VK_HOME: MoveTo(m_low, TB_TOP); return true;
    case VK_END: MoveTo(m_high, TB_BOTTOM); return true;
    default: return false;
    }
}

// Closes a keyboard move the way EndDrag closes a mouse one. IsMoveKey has to list the same keys
// as OnKeyDown, or a move would lack its TB_ENDTRACK.
bool Trackbar::OnKeyUp(uint32_t key, LPARAM)
{
    if (!IsMoveKey(key))
        return false;
    NotifyScroll(TB_ENDTRACK);
    return true;
}

LRESULT Trackbar::OnGetDlgCode(const MSG*)
{
    // Without this a dialog would use the arrow keys to move between controls, and they would not
    // reach OnKeyDown.
    return DLGC_WANTARROWS;
}

void Trackbar::OnPaint(DeviceContext& dc)
{
    Rect client;
    GetClientRect(Handle(), &client);
    const HBRUSH back = ParentColors(WM_CTLCOLORSTATIC, dc, GetTheme().face);
    dc.FillRect(client, *back);

    NMCUSTOMDRAW draw;
    draw.dwDrawStage = CDDS_PREPAINT;
    draw.hdc = &dc;
    draw.rc = client;
    draw.uItemState = (Focused() ? CDIS_FOCUS : 0u) | (Enabled() ? 0u : CDIS_DISABLED);
    // The answer to the first stage decides whether the parts are painted at all, whether each is
    // announced, and whether a final notification follows.
    const LRESULT wants = Notify(draw.hdr, NM_CUSTOMDRAW);
    if (!(wants & CDRF_SKIPDEFAULT))
        PaintParts(dc, draw, wants);
    if (wants & CDRF_NOTIFYPOSTPAINT) {
        draw.dwDrawStage = CDDS_POSTPAINT;
        // PaintParts reuses this structure for the single parts, so the rectangle and item are set
        // back to mean the whole control.
        draw.rc = client;
        draw.dwItemSpec = 0;
        Notify(draw.hdr, NM_CUSTOMDRAW);
    }
    if (Focused())
        dc.DrawFocusRect(client);
}

void Trackbar::PaintParts(DeviceContext& dc, NMCUSTOMDRAW& draw, LRESULT wants)
{
    // Painted back to front: the thumb comes last so that it covers the channel.
    const uintptr_t parts[] = {TBCD_TICS, TBCD_CHANNEL, TBCD_THUMB};
    // Copied because draw.rc is overwritten for each announced part.
    const Rect client = draw.rc;
    for (uintptr_t part : parts) {
        if (part == TBCD_THUMB && !Shape().thumb)
            continue;
        if (!(wants & CDRF_NOTIFYITEMDRAW)) {
            PaintPart(dc, part);
            continue;
        }
        draw.dwDrawStage = CDDS_ITEMPREPAINT;
        draw.dwItemSpec = part;
        draw.rc = part == TBCD_TICS ? client : part == TBCD_CHANNEL ? ChannelRect() : ThumbRect();
        const LRESULT answer = Notify(draw.hdr, NM_CUSTOMDRAW);
        if (!(answer & CDRF_SKIPDEFAULT))
            PaintPart(dc, part);
        if (answer & CDRF_NOTIFYPOSTPAINT) {
            draw.dwDrawStage = CDDS_ITEMPOSTPAINT;
            Notify(draw.hdr, NM_CUSTOMDRAW);
        }
    }
}

void Trackbar::PaintPart(DeviceContext& dc, uintptr_t part)
{
    const TrackbarShape shape = Shape();
    const Rect channel = ChannelRect();
    const Theme& theme = GetTheme();
    const bool enabled = Enabled();
    auto at = [&](int value) { return TrackbarValueCoordinate(channel, shape, m_low, m_high, value); };
    switch (part) {
    case TBCD_TICS: {
        std::vector<int> coordinates;
        for (int value : TrackbarTicValues(m_low, m_high, (Style() & TBS_AUTOTICKS) ? m_frequency : 0, m_tics))
            coordinates.push_back(at(value));
        PaintTrackbarTics(dc, channel, shape, coordinates, enabled, theme);
        break;
    }
    case TBCD_CHANNEL: {
        const bool selection = (Style() & TBS_ENABLESELRANGE) && m_selEnd > m_selStart;
        const int from = selection ? at(m_selStart) : (shape.vertical ? channel.top : channel.left);
        // The accent spans the selection if there is one, otherwise the stretch from the channel's
        // start to the thumb. With neither, both ends are equal and it is empty.
        const int to = selection ? at(m_selEnd) : shape.thumb ? at(m_pos) : from;
        const Rect accent =
            shape.vertical ? Rect{channel.left, from, channel.right, to} : Rect{from, channel.top, to, channel.bottom};
        PaintTrackbarChannel(dc, channel, accent, enabled, theme);
        break;
    }
    default: {
        // The order sets the precedence: disabled wins over pressed, and pressed over hot, since
        // m_hot can stay set while the thumb is dragged.
        const ThumbState state = !enabled                ? ThumbState::Disabled
                                 : m_drag == Drag::Thumb ? ThumbState::Pressed
                                 : m_hot                 ? ThumbState::Hot
                                                         : ThumbState::Normal;
        PaintTrackbarThumb(dc, ThumbRect(), state, theme);
        break;
    }
    }
}

}  // namespace platform
