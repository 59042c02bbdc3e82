/*
 * Holds a progress range, a position and four colours, and turns them into a painted bar. SetPos
 * stores the position and asks for a repaint only when the filled width in pixels changes; OnPaint
 * works the width out afresh, collects text and colours and hands them to PaintTextProgress.
 * Position, range and last width are atomic because SetPos may run off the window's thread.
 */
#include "controls/TextProgressCtrl/TextProgressCtrl.h"

#include "controls/TextProgressCtrl/TextProgressPaint.h"

#include "platform/controls/ProgressBar.h"
#include "platform/ui/Paint.h"

#include <string>

using namespace platform;

// The thread that constructs the control is taken as the window's thread, and SetPos compares its
// caller against it.
CTextProgressCtrl::CTextProgressCtrl(HWND hwnd, const CreateStruct&)
    : Control(hwnd), m_windowThread(std::this_thread::get_id())
{
}

bool CTextProgressCtrl::RegisterWindowClass()
{
    // The static local registers the class once and keeps the outcome, so a failed registration is
    // not tried again.
    static const bool registered = Control::RegisterClassOf<CTextProgressCtrl>(kWindowClass, 0);
    return registered;
}

CTextProgressCtrl* CTextProgressCtrl::Create(const Rect& rect, HWND parent, int id, uint32_t style)
{
    if (!RegisterWindowClass())
        return nullptr;
    return Control::CreateChild<CTextProgressCtrl>(kWindowClass, rect, parent, id, style);
}

double CTextProgressCtrl::Fraction(int position) const
{
    const int minimum = m_minimum.load();
    const int maximum = m_maximum.load();
    if (maximum <= minimum)
        return 0.0;
    // Converting before subtracting keeps a very wide range from overflowing int. Position 50 in a
    // range of 0 to 200 gives 0.25.
    return (static_cast<double>(position) - minimum) / (static_cast<double>(maximum) - minimum);
}

int CTextProgressCtrl::FilledWidth(int position, int clientWidth) const
{
    // Truncates to whole pixels: 1 percent of a client 250 wide is 2.5, so 2 pixels are filled.
    return static_cast<int>(Fraction(position) * clientWidth);
}

int CTextProgressCtrl::SetPos(int position)
{
    if (!IsWindow(Handle()))
        return -1;
    const int previous = m_position.exchange(position);
    Rect client;
    GetClientRect(Handle(), &client);
    const int filled = FilledWidth(position, client.Width());
    // The exchange stores the new width and yields the old one in a single step. The starting
    // value of -1 differs from the 0 of an empty bar, so even that gets its first repaint.
    if (m_filledWidth.exchange(filled) == filled)
        return previous;
    // On the window's own thread the bar is painted before the call returns, so it advances even
    // while a long task keeps messages waiting.
    if (std::this_thread::get_id() == m_windowThread)
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    else
        InvalidateRect(Handle(), nullptr, true);
    return previous;
}

void CTextProgressCtrl::SetRange(int minimum, int maximum)
{
    // Stores the limits without a repaint; they count from the next SetPos or paint.
    m_minimum = minimum;
    m_maximum = maximum;
}

void CTextProgressCtrl::SetForeColour(uint32_t colour)
{
    m_barColour = colour;
}
void CTextProgressCtrl::SetBkColour(uint32_t colour)
{
    m_backColour = colour;
}
// Sets the text colour over the unfilled part; SetTextBkColour sets the one over the filled bar.
void CTextProgressCtrl::SetTextForeColour(uint32_t colour)
{
    m_textOverBack = colour;
}
void CTextProgressCtrl::SetTextBkColour(uint32_t colour)
{
    m_textOverBar = colour;
}

std::u16string CTextProgressCtrl::ShownText() const
{
    const std::u16string text = Text();
    if (!text.empty())
        return text;
    // The percentage is truncated, so 2 of 3 shows as "66%".
    const std::string percent = std::to_string(static_cast<int>(Fraction(m_position.load()) * 100)) + "%";
    return {percent.begin(), percent.end()};
}

bool CTextProgressCtrl::HandleMessage(uint32_t message, WPARAM, LPARAM lParam, LRESULT* result)
{
    if (message != PBM_SETBKCOLOR)
        return false;
    *result = static_cast<LRESULT>(m_backColour);
    // The old colour is already in the result by now, since PBM_SETBKCOLOR answers the previous
    // one.
    SetBkColour(static_cast<uint32_t>(lParam));
    Invalidate();
    return true;
}

void CTextProgressCtrl::OnPaint(DeviceContext& dc)
{
    Rect client;
    GetClientRect(Handle(), &client);
    TextProgressLook look;
    // Computed from the current client width, because m_filledWidth may still be -1 after a
    // resize.
    look.filledWidth = FilledWidth(m_position.load(), client.Width());
    look.text = ShownText();
    look.barColour = m_barColour;
    look.backColour = m_backColour;
    look.textOverBar = m_textOverBar;
    look.textOverBack = m_textOverBack;
    PaintTextProgress(dc, client, look);
}

void CTextProgressCtrl::OnSize(Size)
{
    // The stored width belonged to the old client size; resetting it makes the next SetPos
    // repaint.
    m_filledWidth = -1;
}

void CTextProgressCtrl::OnTextChanged()
{
    Invalidate();
}
