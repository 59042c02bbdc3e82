/*
 * Turns an existing button into an owner-drawn one that keeps its own check state. Mouse and key
 * handlers update m_mouseOver, m_buttonDown, the pushed state and the check; DrawItem reads them
 * to choose a frame, so LoadBitmaps has to run before there is a picture to show. Clicks, the
 * space key and BM_SETCHECK meet in ChangeCheck, which ignores push buttons and clears the rest of
 * the group when a radio button is checked.
 */
#include "controls/VxSkin/VxSkinButton.h"

#include "controls/VxSkin/SkinStrip.h"

#include "platform/gfx/SystemColors.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>

using namespace platform;

namespace {

// The caption keeps this much room from the sides besides the focus margin.
constexpr int kCaptionInset = 2;

}  // namespace

CVxSkinButton::CVxSkinButton(HWND hwnd, const CreateStruct& create)
    : Button(hwnd, create), m_textColor(GetSysColor(COLOR_BTNTEXT))
{
    // The kind must be read before the style is overwritten below; afterwards m_behaviour is the
    // record of it. An auto radio button (9) is not mistaken for an auto check box (3), since 9 &
    // 3 is 1.
    if ((create.style & BS_AUTOCHECKBOX) == BS_AUTOCHECKBOX)
        m_behaviour = SkinBehaviour::CheckBox;
    else if ((create.style & BS_AUTORADIOBUTTON) == BS_AUTORADIOBUTTON)
        m_behaviour = SkinBehaviour::Radio;
    // The kind bits are replaced rather than joined, so that no kind turns into another.
    SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<intptr_t>((create.style & ~BS_TYPEMASK) | BS_OWNERDRAW));
}

CVxSkinButton* CVxSkinButton::SubclassWindow(HWND button)
{
    // A button taken over twice (the main window's frame-back button is also its last tool
    // button) stays one skin button.
    if (auto* skinned = Get<CVxSkinButton>(button))
        return skinned;
    return Control::Subclass<CVxSkinButton, Button>(button);
}

CVxSkinButton* CVxSkinButton::SubclassDlgItem(int id, HWND parent)
{
    return SubclassWindow(GetDlgItem(parent, id));
}

bool CVxSkinButton::LoadBitmaps(int bitmapId, int, int drawEdge, short focusMargin, bool maskFrame)
{
    m_strip = LoadSkinPicture(SkinFileFor(bitmapId), bitmapId);
    m_drawEdge = drawEdge != 0;
    // A negative margin counts as 0, which also turns the focus rectangle off.
    m_focusMargin = std::max<short>(focusMargin, 0);
    m_maskFrame = maskFrame;
    const Size frame = SkinFrameSize(m_strip.get(), maskFrame);
    m_frameWidth = frame.cx;
    m_frameHeight = frame.cy;
    // Without a picture the window keeps its size, although the recorded frame size becomes 0 by
    // 0.
    if (m_strip)
        SetWindowPos(Handle(), nullptr, 0, 0, m_frameWidth, m_frameHeight, SWP_NOMOVE | SWP_NOZORDER);
    Invalidate();
    return m_strip != nullptr;
}

void CVxSkinButton::GetFrameSize(int* width, int* height) const
{
    *width = m_frameWidth;
    *height = m_frameHeight;
}

bool CVxSkinButton::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    switch (message) {
    case OCM_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        *result = 1;
        return true;
    case WM_MOUSEHOVER: return true;
    case BM_SETSTYLE:
        // The dialog manager marks the focused push button as the default one: the button
        // stays owner-drawn.
        SetButtonStyle((static_cast<uint32_t>(wParam) & ~BS_TYPEMASK) | BS_OWNERDRAW, lParam != 0);
        return true;
    // Going through ChangeCheck makes a check set by message follow the same rules as a click.
    case BM_SETCHECK: ChangeCheck(wParam != 0); return true;
    case WM_SKINBUTTON_UNCHECK:
        if (IsChecked())
            SetCheck(BST_UNCHECKED);
        return true;
    default: return Button::HandleMessage(message, wParam, lParam, result);
    }
}

void CVxSkinButton::OnMouseDown(int button, Point point, uint32_t keys)
{
    // Leave tracking is dropped for the length of the press. With m_mouseOver false, the first
    // move after the press asks for it again and brings the hover frame back.
    if (button == VK_LBUTTON && m_mouseOver && TrackMouseEvent({TME_CANCEL | TME_LEAVE, Handle(), HOVER_DEFAULT}))
        m_mouseOver = false;
    Button::OnMouseDown(button, point, keys);
    // Set after the base class has handled the press, so a paint during that call does not enter
    // FollowPress.
    if (button == VK_LBUTTON)
        m_buttonDown = true;
}

void CVxSkinButton::OnMouseUp(int button, Point point, uint32_t keys)
{
    if (button == VK_LBUTTON) {
        // The check changes before the base class handles the release, so whatever that sets off
        // finds the new state. A release off the button changes nothing but still ends the press.
        if (CursorOverButton())
            ClickCheck();
        m_buttonDown = false;
    }
    Button::OnMouseUp(button, point, keys);
}

// The second press of a double click is the button's own: it does not start a held press.
void CVxSkinButton::OnDoubleClick(int button, Point point, uint32_t keys)
{
    // m_buttonDown stays false, but the release does not depend on it: a double click on a check
    // box flips it twice, once for each release.
    Button::OnMouseDown(button, point, keys);
}

void CVxSkinButton::OnMouseMove(Point point, uint32_t keys)
{
    // A held press moves only the pushed look, and only when the cursor crosses the button's
    // border; hover tracking waits until the press is over.
    if (m_buttonDown && GetCapture() == Handle()) {
        const bool over = CursorOverButton();
        if (over != Pushed())
            SetPushed(over);
    } else if (!m_mouseOver && TrackMouseEvent({TME_LEAVE, Handle(), HOVER_DEFAULT})) {
        // Set only once tracking is on, so that a leave message will come to clear it.
        m_mouseOver = true;
        Invalidate();
    }
    Button::OnMouseMove(point, keys);
}

void CVxSkinButton::OnMouseLeave()
{
    m_mouseOver = false;
    Invalidate();
}

bool CVxSkinButton::OnKeyDown(uint32_t key, LPARAM flags)
{
    if (key == VK_SPACE)
        ClickCheck();
    return Button::OnKeyDown(key, flags);
}

void CVxSkinButton::OnKillFocus(HWND next)
{
    // Losing the focus in the middle of a press abandons it; otherwise the pushed look would go on
    // following the cursor.
    if (GetCapture() == Handle()) {
        ReleaseCapture();
        m_buttonDown = false;
    }
    Button::OnKillFocus(next);
}

void CVxSkinButton::ChangeCheck(bool check)
{
    if (m_behaviour == SkinBehaviour::Push)
        return;
    SetCheck(check ? BST_CHECKED : BST_UNCHECKED);
    if (check && m_behaviour == SkinBehaviour::Radio)
        UncheckGroup();
}

void CVxSkinButton::UncheckGroup()
{
    const HWND parent = Parent();
    // The search wraps round the group, so coming back to this button ends the loop. The messages
    // are posted, so the others lose their check only after this handler has returned to the
    // message loop.
    for (HWND other = GetNextDlgGroupItem(parent, Handle(), false); other && other != Handle();
         other = GetNextDlgGroupItem(parent, other, false))
        PostMessage(other, WM_SKINBUTTON_UNCHECK, 0, 0);
}

void CVxSkinButton::ClickCheck()
{
    // A check box flips, while a radio button can only be switched on by a click; it goes off when
    // another in its group is checked.
    if (m_behaviour == SkinBehaviour::CheckBox)
        ChangeCheck(!IsChecked());
    else if (m_behaviour == SkinBehaviour::Radio)
        ChangeCheck(true);
}

bool CVxSkinButton::CursorOverButton() const
{
    Point cursor;
    // Asks which window is under the cursor, so a part of the button covered by another window
    // counts as off it.
    return GetCursorPos(&cursor) && WindowFromPoint(cursor) == Handle();
}

bool CVxSkinButton::Pushed() const
{
    return (GetState() & BST_PUSHED) != 0;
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
    SetPushed(over);
    return true;
}

void CVxSkinButton::DrawItem(const DRAWITEMSTRUCT& item)
{
    if (FollowPress())
        return;
    DeviceContext& dc = *item.hDC;
    const Point origin{item.rcItem.left, item.rcItem.top};
    Rect caption = item.rcItem;
    // With a focus margin of 3 the caption starts 5 pixels in from each side.
    caption.left += m_focusMargin + kCaptionInset;
    caption.right -= m_focusMargin + kCaptionInset;
    Rect edge = item.rcItem;
    // Disabled comes first and returns early: a checked or focused button that is disabled shows
    // neither the pressed frame nor the focus rectangle.
    if (item.itemState & ODS_DISABLED) {
        DrawSkinFrame(dc, m_strip, kFrameDisabled, origin, m_maskFrame);
        if (m_drawEdge)
            dc.DrawEdge(&edge, EDGE_RAISED, BF_RECT);
        DrawCaption(dc, caption, item.itemState);
        return;
    }
    if ((item.itemState & ODS_SELECTED) || IsChecked()) {
        DrawSkinFrame(dc, m_strip, kFramePressed, origin, m_maskFrame);
        // The caption moves 2 right and 1 down, so that it seems to sink with the button.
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
    const std::u16string text = Text();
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
    // This colour was read once at construction, whereas the disabled colours are read at each
    // paint.
    dc.SetTextColor(m_textColor);
    dc.DrawText(text, &area, kFormat);
}
