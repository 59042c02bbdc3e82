#include "VxSkin/VxSkinButton.h"

#include "VxSkin/SkinStrip.h"

#include "platform/controls/Button.h"
#include "platform/gfx/SystemColors.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"

#include <algorithm>

using namespace platform;

namespace {

// The caption keeps this much room from the sides besides the focus margin.
constexpr int kCaptionInset = 2;

void Redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, false);
}

}  // namespace

CVxSkinButton::CVxSkinButton() : m_textColor(GetSysColor(COLOR_BTNTEXT)) {}

bool CVxSkinButton::LoadBitmaps(int bitmapId, int, int drawEdge, short focusMargin, bool maskFrame)
{
    m_strip = LoadSkinPicture(SkinFileFor(bitmapId), bitmapId);
    m_drawEdge = drawEdge != 0;
    m_focusMargin = std::max<short>(focusMargin, 0);
    m_maskFrame = maskFrame;
    const Size frame = SkinFrameSize(m_strip.get(), maskFrame);
    m_frameWidth = frame.cx;
    m_frameHeight = frame.cy;
    if (Handle() && m_strip)
        SetWindowPos(Handle(), nullptr, 0, 0, m_frameWidth, m_frameHeight, SWP_NOMOVE | SWP_NOZORDER);
    if (Handle())
        Redraw(Handle());
    return m_strip != nullptr;
}

void CVxSkinButton::GetFrameSize(int* width, int* height) const
{
    *width = m_frameWidth;
    *height = m_frameHeight;
}

void CVxSkinButton::PreSubclassWindow()
{
    const auto style = static_cast<uint32_t>(GetWindowLongPtr(Handle(), GWL_STYLE));
    if ((style & BS_AUTOCHECKBOX) == BS_AUTOCHECKBOX)
        m_behaviour = SkinBehaviour::CheckBox;
    else if ((style & BS_AUTORADIOBUTTON) == BS_AUTORADIOBUTTON)
        m_behaviour = SkinBehaviour::Radio;
    else
        m_behaviour = SkinBehaviour::Push;
    // The kind bits are replaced rather than joined, so that no kind turns into another.
    SetWindowLongPtr(Handle(), GWL_STYLE, (style & ~BS_TYPEMASK) | BS_OWNERDRAW);
    Redraw(Handle());
}

LRESULT CVxSkinButton::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case OCM_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return 1;
    case WM_MOUSEMOVE:
        OnMouseMove();
        break;
    case WM_MOUSELEAVE:
        m_mouseOver = false;
        Redraw(Handle());
        return 0;
    case WM_MOUSEHOVER:
        return 0;
    case WM_LBUTTONDOWN: {
        OnLButtonDown();
        const LRESULT result = CallPrevious(message, wParam, lParam);
        m_buttonDown = true;
        return result;
    }
    case WM_LBUTTONUP:
        if (CursorOverButton())
            ClickCheck();
        m_buttonDown = false;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            ClickCheck();
        break;
    case WM_KILLFOCUS:
        if (GetCapture() == Handle()) {
            ReleaseCapture();
            m_buttonDown = false;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    case BM_SETSTYLE:
        // The dialog manager marks the focused push button as the default one: the button
        // stays owner-drawn.
        return CallPrevious(message, (wParam & ~BS_TYPEMASK) | BS_OWNERDRAW, lParam);
    case BM_SETCHECK:
        SetCheck(wParam != 0);
        return 0;
    case BM_GETCHECK:
        return m_checked ? BST_CHECKED : BST_UNCHECKED;
    case WM_SKINBUTTON_UNCHECK:
        if (m_checked) {
            m_checked = false;
            Redraw(Handle());
        }
        return 0;
    default:
        break;
    }
    return CallPrevious(message, wParam, lParam);
}

void CVxSkinButton::SetCheck(bool check)
{
    m_checked = check && m_behaviour != SkinBehaviour::Push;
    if (m_checked && m_behaviour == SkinBehaviour::Radio)
        UncheckGroup();
    Redraw(Handle());
}

void CVxSkinButton::UncheckGroup()
{
    const HWND parent = GetParent(Handle());
    for (HWND other = GetNextDlgGroupItem(parent, Handle(), false); other && other != Handle();
         other = GetNextDlgGroupItem(parent, other, false))
        PostMessage(other, WM_SKINBUTTON_UNCHECK, 0, 0);
}

void CVxSkinButton::ClickCheck()
{
    if (m_behaviour == SkinBehaviour::CheckBox)
        SendMessage(Handle(), BM_SETCHECK, m_checked ? BST_UNCHECKED : BST_CHECKED, 0);
    else if (m_behaviour == SkinBehaviour::Radio)
        SendMessage(Handle(), BM_SETCHECK, BST_CHECKED, 0);
}

bool CVxSkinButton::CursorOverButton() const
{
    Point cursor;
    return GetCursorPos(&cursor) && WindowFromPoint(cursor) == Handle();
}

bool CVxSkinButton::Pushed() const
{
    return (static_cast<uint32_t>(SendMessage(Handle(), BM_GETSTATE, 0, 0)) & BST_PUSHED) != 0;
}

void CVxSkinButton::OnMouseMove()
{
    if (m_buttonDown && GetCapture() == Handle()) {
        const bool over = CursorOverButton();
        if (over != Pushed()) {
            SendMessage(Handle(), BM_SETSTATE, over ? 1 : 0, 0);
            Redraw(Handle());
        }
        return;
    }
    if (!m_mouseOver && TrackMouseEvent({TME_LEAVE, Handle(), HOVER_DEFAULT})) {
        m_mouseOver = true;
        Redraw(Handle());
    }
}

void CVxSkinButton::OnLButtonDown()
{
    if (m_mouseOver && TrackMouseEvent({TME_CANCEL | TME_LEAVE, Handle(), HOVER_DEFAULT}))
        m_mouseOver = false;
}

// While a press is held, the pushed look follows the cursor on and off the button; a change
// repaints, so this paint stops there.
bool CVxSkinButton::FollowPress()
{
    if (!m_buttonDown || GetCapture() != Handle())
        return false;
    const bool over = CursorOverButton();
    if (over == Pushed())
        return false;
    SendMessage(Handle(), BM_SETSTATE, over ? 1 : 0, 0);
    return true;
}

void CVxSkinButton::DrawItem(const DRAWITEMSTRUCT& item)
{
    if (FollowPress())
        return;
    DeviceContext& dc = *item.hDC;
    const Point origin{item.rcItem.left, item.rcItem.top};
    Rect caption = item.rcItem;
    caption.left += m_focusMargin + kCaptionInset;
    caption.right -= m_focusMargin + kCaptionInset;
    Rect edge = item.rcItem;
    if (item.itemState & ODS_DISABLED) {
        DrawSkinFrame(dc, m_strip, kFrameDisabled, origin, m_maskFrame);
        if (m_drawEdge)
            dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
        DrawCaption(dc, caption, item.itemState);
        return;
    }
    if ((item.itemState & ODS_SELECTED) || m_checked) {
        DrawSkinFrame(dc, m_strip, kFramePressed, origin, m_maskFrame);
        caption = {caption.left + 2, caption.top + 1, caption.right + 2, caption.bottom + 1};
        if (m_drawEdge)
            dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
    } else {
        DrawSkinFrame(dc, m_strip, m_mouseOver ? kFrameHover : kFrameNormal, origin, m_maskFrame);
        if (m_drawEdge)
            dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
    }
    if ((item.itemState & ODS_FOCUS) && m_focusMargin > 0) {
        const Rect focus{item.rcItem.left + m_focusMargin, item.rcItem.top + m_focusMargin,
                         item.rcItem.right - m_focusMargin, item.rcItem.bottom - m_focusMargin};
        dc.DrawFocusRect(focus);
    }
    DrawCaption(dc, caption, item.itemState);
}

// A disabled caption is embossed: a light copy, and the grey text one pixel up and left of it.
void CVxSkinButton::DrawCaption(DeviceContext& dc, Rect area, uint32_t itemState)
{
    const std::u16string text = GetWindowText(Handle());
    if (text.empty())
        return;
    constexpr unsigned kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    dc.SetBkMode(TRANSPARENT);
    if (itemState & ODS_DISABLED) {
        dc.SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        dc.DrawText(text, &area, kFormat);
        area = {area.left - 1, area.top - 1, area.right - 1, area.bottom - 1};
        dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
        dc.DrawText(text, &area, kFormat);
        return;
    }
    dc.SetTextColor(m_textColor);
    dc.DrawText(text, &area, kFormat);
}
