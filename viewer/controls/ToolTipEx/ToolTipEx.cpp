/*
 * Shows a text and three values in a small popup window that is painted from the state of the tip
 * object. The setters store their values and invalidate the window; ShowAt measures the current
 * lines, sizes and places the window and makes it visible. Lines supplies both measuring and
 * painting, which keeps the two in agreement. The window gets its size only in ShowAt, so longer
 * contents set while it is visible need another ShowAt to fit.
 */
#include "controls/ToolTipEx/ToolTipEx.h"

#include "platform/gfx/PenBrush.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowStyles.h"

#include <algorithm>
#include <cstdio>

using namespace platform;

namespace {

constexpr uint32_t kBackColour = 0xE1FFFF;  // pale yellow
constexpr uint32_t kFrameColour = 0x000000;
constexpr uint32_t kTextColour = 0x000000;
constexpr int kMargin = 3;
constexpr int kLineCount = 4;
constexpr char16_t kAxisNames[3] = {u'X', u'Y', u'Z'};

}  // namespace

// The tip's window: sized to its lines, painted from the tip's state.
class CToolTipEx::Window : public Control {
public:
    Window(HWND hwnd, const CreateStruct& create)
        : Control(hwnd), m_tip(static_cast<const CToolTipEx*>(create.createParams))
    {
    }

    Size Fit(DeviceContext& dc) const
    {
        int width = 0;
        int height = 0;
        for (const std::u16string& line : m_tip->Lines()) {
            // An empty line is measured as a space so that it still takes up a line's height.
            const Size extent = dc.GetTextExtent(line.empty() ? u" " : line);
            width = std::max(width, extent.cx);
            height += extent.cy;
        }
        return {width + 2 * kMargin, height + 2 * kMargin};
    }

protected:
    void OnPaint(DeviceContext& dc) override
    {
        Rect client;
        GetClientRect(Handle(), &client);
        dc.SelectPen(Pen::Solid(kFrameColour));
        dc.SelectBrush(Brush::Solid(kBackColour));
        // Rectangle draws the frame with the pen and fills the inside with the brush, so the whole
        // client area is covered.
        dc.Rectangle(client);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kTextColour);
        int y = kMargin;
        for (const std::u16string& line : m_tip->Lines()) {
            dc.TextOut(kMargin, y, line);
            y += dc.GetTextExtent(line.empty() ? u" " : line).cy;
        }
    }

private:
    // Borrowed, not owned: the tip destroys this window in its destructor. The tip must stay at
    // one address, which its deleted copy operations ensure.
    const CToolTipEx* m_tip;
};

CToolTipEx::~CToolTipEx()
{
    // The window may be gone already, since the system destroys an owned popup along with its
    // owner.
    if (m_hwnd && IsWindow(m_hwnd))
        DestroyWindow(m_hwnd);
}

bool CToolTipEx::Create(HWND owner)
{
    static const bool registered = Control::RegisterClassOf<Window>(kWindowClass, 0);
    // A tip makes one window at most; a second call answers false and leaves the first in place.
    if (!registered || m_hwnd)
        return false;
    WindowCreate create;
    create.className = kWindowClass;
    create.style = WS_POPUP;
    create.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    create.parent = owner;
    // Hands the tip to the Window constructor, which reads it back from createParams.
    create.createParams = this;
    m_hwnd = CreateWindowEx(create);
    m_owner = owner;
    return m_hwnd != nullptr;
}

std::array<std::u16string, 4> CToolTipEx::Lines() const
{
    std::array<std::u16string, kLineCount> lines;
    lines[0] = m_text;
    for (size_t axis = 0; axis < m_values.size(); ++axis) {
        char value[48];
        // Three decimals are kept, so 1.5 on the first axis gives the line "X: 1.500".
        const int length = std::snprintf(value, sizeof value, ": %.3f", m_values[axis]);
        lines[axis + 1] = std::u16string(1, kAxisNames[axis]);
        for (int i = 0; i < length; ++i)
            lines[axis + 1] += static_cast<char16_t>(value[i]);
    }
    return lines;
}

void CToolTipEx::SetText(const std::u16string& text)
{
    m_text = text;
    Redraw();
}

void CToolTipEx::SetValues(double x, double y, double z)
{
    m_values = {x, y, z};
    Redraw();
}

void CToolTipEx::ShowAt(Point point)
{
    m_point = point;
    m_shown = true;
    // Point and shown flag are stored even without a window, but a later Create does not show the
    // tip by itself.
    if (!m_hwnd)
        return;
    Point screen = point;
    // A popup is positioned in screen coordinates, while the point is relative to the owner's
    // client area.
    ClientToScreen(m_owner, &screen);
    Window* window = Control::Get<Window>(m_hwnd);
    WindowDC measure(m_hwnd);
    // The measuring context needs the window's own font, or the size would not match the painted
    // text.
    measure.Dc().SelectFont(window->GetFont());
    const Size size = window->Fit(measure.Dc());
    // Neither this call nor the next activates the tip, so the keyboard focus stays where it was.
    SetWindowPos(m_hwnd, HWND_TOPMOST, screen.x, screen.y, size.cx, size.cy, SWP_NOACTIVATE);
    ShowWindow(m_hwnd, SW_SHOWNOACTIVATE);
    Redraw();
}

void CToolTipEx::Hide()
{
    m_shown = false;
    if (m_hwnd)
        ShowWindow(m_hwnd, SW_HIDE);
}

void CToolTipEx::Redraw() const
{
    // No erase is requested because OnPaint covers the whole client area, which avoids flicker.
    if (m_hwnd)
        InvalidateRect(m_hwnd, nullptr, false);
}
