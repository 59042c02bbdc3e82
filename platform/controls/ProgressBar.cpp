/*
 * Holds a progress bar's range, position, step, colours and marquee state, and turns the PBM_
 * messages into calls on the methods that change them. Position changes go through SetPosition or
 * SetRange, which clamp before storing, so OnPaint works from a value inside the limits.
 * SetMarquee starts a timer, each tick of OnTimer moves the block's offset, and the repaint then
 * derives the block from that offset. OnPaint works out the filled rectangle and colours and
 * leaves the drawing to PaintProgress.
 */
#include "platform/controls/ProgressBar.h"

#include "platform/controls/ProgressGeometry.h"
#include "platform/controls/ProgressPaint.h"
#include "platform/ui/Timer.h"

#include <algorithm>

namespace platform {

namespace {

constexpr uintptr_t kMarqueeTimer = 1;
constexpr int kMarqueeStepPixels = 3;
// The fills of the error and paused states.
constexpr uint32_t kErrorFill = 0x2B2BDA;
constexpr uint32_t kPausedFill = 0x00B4DA;

LRESULT PackRange(int low, int high)
{
    return MakeLParam(low, high);
}

}  // namespace

ProgressBar::ProgressBar(HWND hwnd, const CreateStruct&) : Control(hwnd) {}

int ProgressBar::Clamp(int pos) const
{
    // std::clamp needs its lower bound first, and SetRange accepts limits in either order, so they
    // are sorted here.
    return std::clamp(pos, std::min(m_low, m_high), std::max(m_low, m_high));
}

void ProgressBar::Repaint() const
{
    Invalidate();
}

void ProgressBar::SetRange(int low, int high)
{
    m_low = low;
    m_high = high;
    // A position outside the new limits moves to the nearest one: 80 becomes 50 when the range
    // shrinks to 0..50.
    m_pos = Clamp(m_pos);
    Repaint();
}

int ProgressBar::SetPosition(int pos)
{
    const int old = m_pos;
    m_pos = Clamp(pos);
    if (m_pos != old)
        Repaint();
    return old;
}

int ProgressBar::DeltaPosition(int delta)
{
    return SetPosition(m_pos + delta);
}

int ProgressBar::StepIt()
{
    // 64-bit sums keep limits near the ends of int from overflowing.
    const int64_t next = static_cast<int64_t>(m_pos) + m_step;
    const int64_t span = static_cast<int64_t>(m_high) - m_low;
    if (span <= 0)
        return SetPosition(m_low);
    // With 0..100, position 95 and step 10, next is 105 and the bar lands on 5; landing exactly on
    // 100 doesn't wrap.
    if (next > m_high)
        return SetPosition(static_cast<int>(m_low + (next - m_high) % span));
    // A negative step wraps the other way: from 5 by -10, next is -5 and the position becomes 95.
    if (next < m_low)
        return SetPosition(static_cast<int>(m_high - (m_low - next) % span));
    return SetPosition(static_cast<int>(next));
}

int ProgressBar::SetStep(int step)
{
    const int old = m_step;
    m_step = step;
    return old;
}

uint32_t ProgressBar::SetBarColor(uint32_t color)
{
    const uint32_t old = m_barColor;
    m_barColor = color;
    Repaint();
    return old;
}

uint32_t ProgressBar::SetBackColor(uint32_t color)
{
    const uint32_t old = m_backColor;
    m_backColor = color;
    Repaint();
    return old;
}

int ProgressBar::SetState(int state)
{
    const int old = m_state;
    // A value outside the three states changes nothing, yet the caller still gets the current
    // state back.
    if (state >= PBST_NORMAL && state <= PBST_PAUSED) {
        m_state = state;
        Repaint();
    }
    return old;
}

void ProgressBar::SetMarquee(bool on, uint32_t periodMs)
{
    // The offset is not reset, so a restarted marquee carries on where it stopped.
    m_marquee = on;
    if (on)
        SetTimer(Handle(), kMarqueeTimer, periodMs ? periodMs : kDefaultMarqueeMs);
    else
        KillTimer(Handle(), kMarqueeTimer);
    Repaint();
}

void ProgressBar::OnTimer(uintptr_t id)
{
    if (id != kMarqueeTimer || !(Style() & PBS_MARQUEE))
        return;
    Rect client;
    GetClientRect(Handle(), &client);
    const Rect inner = ProgressInnerRect(client);
    const bool vertical = (Style() & PBS_VERTICAL) != 0;
    // The offset wraps at one lap: with an inner length of 198 a lap is 247 pixels, so 246 goes to
    // 2. max keeps the divisor from being zero.
    m_marqueeOffset = (m_marqueeOffset + kMarqueeStepPixels) % std::max(1, MarqueeLap(inner, vertical));
    Repaint();
}

bool ProgressBar::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return HandleRangeMessage(message, wParam, lParam, result) || HandleLookMessage(message, wParam, lParam, result);
}

bool ProgressBar::HandleRangeMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Packed before the switch because SetRange overwrites both limits.
    const LRESULT oldRange = PackRange(m_low, m_high);
    switch (message) {
    case PBM_SETRANGE:
        SetRange(static_cast<int>(LowWord(static_cast<uintptr_t>(lParam))),
                 static_cast<int>(HighWord(static_cast<uintptr_t>(lParam))));
        *result = oldRange;
        return true;
    case PBM_SETRANGE32:
        SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
        *result = oldRange;
        return true;
    case PBM_GETRANGE:
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam))
            *range = {m_low, m_high};
        *result = wParam ? m_low : m_high;
        return true;
    case PBM_SETPOS: *result = SetPosition(static_cast<int>(wParam)); return true;
    case PBM_DELTAPOS: *result = DeltaPosition(static_cast<int>(wParam)); return true;
    case PBM_STEPIT: *result = StepIt(); return true;
    case PBM_SETSTEP: *result = SetStep(static_cast<int>(wParam)); return true;
    case PBM_GETSTEP: *result = m_step; return true;
    case PBM_GETPOS: *result = m_pos; return true;
    default: return false;
    }
}

bool ProgressBar::HandleLookMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case PBM_SETBARCOLOR: *result = SetBarColor(static_cast<uint32_t>(lParam)); return true;
    case PBM_SETBKCOLOR: *result = SetBackColor(static_cast<uint32_t>(lParam)); return true;
    case PBM_GETBARCOLOR: *result = m_barColor; return true;
    case PBM_GETBKCOLOR: *result = m_backColor; return true;
    case PBM_SETSTATE: *result = SetState(static_cast<int>(wParam)); return true;
    case PBM_GETSTATE: *result = m_state; return true;
    case PBM_SETMARQUEE:
        SetMarquee(wParam != 0, static_cast<uint32_t>(lParam));
        *result = 1;
        return true;
    default: return false;
    }
}

void ProgressBar::OnPaint(DeviceContext& dc)
{
    Rect client;
    GetClientRect(Handle(), &client);
    const Theme& theme = GetTheme();
    const bool vertical = (Style() & PBS_VERTICAL) != 0;
    const Rect inner = ProgressInnerRect(client);
    ProgressLook look;
    look.enabled = Enabled();
    look.backColor = m_backColor == CLR_DEFAULT ? theme.barBack : m_backColor;
    // The error and paused fills take precedence even over a colour set with PBM_SETBARCOLOR.
    look.barColor = m_state == PBST_ERROR       ? kErrorFill
                    : m_state == PBST_PAUSED    ? kPausedFill
                    : m_barColor == CLR_DEFAULT ? theme.barFill
                                                : m_barColor;
    // With PBS_MARQUEE the position is ignored; a stopped marquee gives an empty rectangle, so
    // just the background shows inside the border.
    if (Style() & PBS_MARQUEE)
        look.filled = m_marquee ? MarqueeBlockRect(inner, m_marqueeOffset, vertical) : Rect{};
    else
        look.filled = ProgressFillRect(inner, m_low, m_high, m_pos, vertical);
    PaintProgress(dc, client, look, theme);
}

}  // namespace platform
