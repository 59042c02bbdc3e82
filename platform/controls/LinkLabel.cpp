/*
 * Shows text with embedded links and turns mouse and keyboard input on them into NM_CLICK
 * notifications. The window text is parsed into runs and links, and the runs are laid out into
 * pieces only when painting, hit testing or a height query needs them. A change of text, font or
 * size drops that layout. Links are known by their index in the parsed text, which the focused and
 * pressed links also use, with -1 for none.
 */
#include "platform/controls/LinkLabel.h"

#include "platform/controls/LinkLabelPaint.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Copies as much of the text as fits, always ending with a zero.
template <size_t N>
void CopyCut(const std::u16string& text, char16_t (&out)[N])
{
    // One element is kept back for the zero, so a 48-element array takes at most 47 characters.
    const size_t count = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), count, out);
    out[count] = 0;
}

bool IsKeyDown(const MSG* msg, uint32_t key)
{
    return msg && msg->message == WM_KEYDOWN && msg->wParam == key;
}

bool ShiftHeld()
{
    // GetKeyState sets the high bit while the key is down, which makes its short result negative.
    return GetKeyState(VK_SHIFT) < 0;
}

}  // namespace

LinkLabel::LinkLabel(HWND hwnd, const CreateStruct&) : Control(hwnd)
{
    m_text = ParseLinkText(Text());
}

const std::vector<LinkPiece>& LinkLabel::Pieces()
{
    // The cached layout stays valid until Relayout clears the flag, so whatever changes the text,
    // font or width must go through Relayout.
    if (m_laidOut)
        return m_pieces;
    Rect client;
    GetClientRect(Handle(), &client);
    DeviceContext measuring;
    measuring.SelectFont(GetFont());
    const MeasureText measure = [&](std::u16string_view text) { return measuring.GetTextExtent(text).cx; };
    m_pieces = LayoutLinkText(m_text, client.Width(), measuring.GetTextMetrics().height, measure);
    m_laidOut = true;
    return m_pieces;
}

void LinkLabel::Relayout()
{
    m_laidOut = false;
    Invalidate(true);
}

int LinkLabel::HitTest(Point client)
{
    return LinkAt(Pieces(), client);
}

bool LinkLabel::GetItem(int link, LITEM* item) const
{
    // Also turns away the -1 that HitTest gives for no link, so HitTestItem can pass its result
    // straight on.
    if (!item || link < 0 || link >= LinkCount())
        return false;
    const LinkTarget& target = m_text.links[static_cast<size_t>(link)];
    item->iLink = link;
    if (item->mask & LIF_ITEMID)
        CopyCut(target.id, item->szID);
    if (item->mask & LIF_URL)
        CopyCut(target.url, item->szUrl);
    if (item->mask & LIF_STATE) {
        const uint32_t state = LIS_ENABLED | (link == m_focused ? LIS_FOCUSED : 0u);
        // Only the bits the caller asked about are reported; a stateMask of 0 gives a state of 0.
        item->state = state & item->stateMask;
    }
    return true;
}

bool LinkLabel::HitTestItem(LHITTESTINFO* info)
{
    // The masks are set here because GetItem fills only what they ask for, whatever the sender
    // left in them.
    info->item.mask = LIF_ITEMINDEX | LIF_STATE | LIF_ITEMID | LIF_URL;
    info->item.stateMask = LIS_FOCUSED | LIS_ENABLED;
    return GetItem(HitTest(info->pt), &info->item);
}

bool LinkLabel::HandleMessage(uint32_t message, WPARAM, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case LM_HITTEST: {
        auto* info = reinterpret_cast<LHITTESTINFO*>(lParam);
        *result = info && HitTestItem(info);
        return true;
    }
    case LM_GETITEM: {
        auto* item = reinterpret_cast<LITEM*>(lParam);
        *result = item && GetItem(item->iLink, item);
        return true;
    }
    case LM_GETIDEALHEIGHT: *result = LaidOutHeight(Pieces()); return true;
    case WM_SETCURSOR:
        // Outside the client area or off a link the message is reported as not handled, so the
        // hand appears over links only.
        if (LowWord(static_cast<uintptr_t>(lParam)) != HTCLIENT || !SetCursorOverLink())
            return false;
        *result = 1;
        return true;
    default: return false;
    }
}

bool LinkLabel::SetCursorOverLink()
{
    Point point;
    if (!GetCursorPos(&point) || !ScreenToClient(Handle(), &point) || HitTest(point) < 0)
        return false;
    SetCursor(LoadCursor(IDC_HAND));
    return true;
}

void LinkLabel::OnPaint(DeviceContext& dc)
{
    Rect client;
    GetClientRect(Handle(), &client);
    // Must come before PaintLinkLabel, which takes the plain text's colour from the context.
    const HBRUSH brush = ParentColors(WM_CTLCOLORSTATIC, dc, GetTheme().face);
    LinkLabelLook look;
    look.pieces = &Pieces();
    look.linkFont = UnderlinedFont(*dc.CurrentFont());
    // m_focused can be set while the window lacks the focus, as between FocusLink and SetFocus in
    // OnMouseDown; no mark is drawn then.
    look.focusedLink = Focused() ? m_focused : -1;
    look.enabled = Enabled();
    look.background = brush;
    PaintLinkLabel(dc, client, look, GetTheme());
}

void LinkLabel::OnMouseDown(int button, Point point, uint32_t)
{
    if (button != VK_LBUTTON)
        return;
    m_pressed = HitTest(point);
    if (m_pressed < 0)
        return;
    // The link is chosen before the window takes the focus, because OnSetFocus keeps a link
    // already set but would otherwise pick the first or last one.
    FocusLink(m_pressed);
    SetFocus(Handle());
}

void LinkLabel::OnMouseUp(int button, Point point, uint32_t)
{
    if (button != VK_LBUTTON)
        return;
    // A click needs press and release on the same link: pressing link 2 and releasing on link 1
    // sends nothing. A link broken over two lines has one index, so its pieces count as the same
    // link. The press is forgotten either way.
    const int pressed = std::exchange(m_pressed, -1);
    if (pressed >= 0 && HitTest(point) == pressed)
        SendClick(pressed);
}

bool LinkLabel::OnKeyDown(uint32_t key, LPARAM)
{
    switch (key) {
    case VK_TAB: {
        const int next = NextLink(ShiftHeld());
        // With no further link in this direction the key is left unused, so Tab can leave the
        // control.
        if (next < 0)
            return false;
        FocusLink(next);
        return true;
    }
    case VK_RETURN:
    case VK_SPACE:
        if (m_focused < 0)
            return false;
        SendClick(m_focused);
        return true;
    default: return false;
    }
}

void LinkLabel::OnSetFocus(HWND)
{
    // Entering with Shift held starts at the last link, so stepping backwards passes through the
    // links in reverse.
    if (m_focused < 0 && LinkCount() > 0)
        m_focused = ShiftHeld() ? LinkCount() - 1 : 0;
    Invalidate();
}

void LinkLabel::OnKillFocus(HWND)
{
    // Forgetting the link lets the next OnSetFocus choose one by the direction of entry.
    m_focused = -1;
    Invalidate();
}

void LinkLabel::OnEnable(bool)
{
    Invalidate(true);
}

void LinkLabel::OnSize(Size)
{
    Relayout();
}

void LinkLabel::OnTextChanged()
{
    m_text = ParseLinkText(Text());
    // Old indexes may not exist in the new text, so the focus mark goes back to the first link and
    // a pending press is dropped.
    m_focused = Focused() && LinkCount() > 0 ? 0 : -1;
    m_pressed = -1;
    Relayout();
}

void LinkLabel::OnFontChanged()
{
    Relayout();
}

LRESULT LinkLabel::OnGetDlgCode(const MSG* msg)
{
    // Asks a dialog for Tab only while another link remains in that direction; otherwise the
    // dialog moves on to the next control. OnKeyDown uses the same NextLink test, so the two must
    // stay in step.
    if (IsKeyDown(msg, VK_TAB) && NextLink(ShiftHeld()) >= 0)
        return DLGC_WANTTAB;
    if (m_focused >= 0 && (IsKeyDown(msg, VK_RETURN) || IsKeyDown(msg, VK_SPACE)))
        return DLGC_WANTALLKEYS;
    return 0;
}

int LinkLabel::NextLink(bool backwards) const
{
    if (m_focused < 0)
        return -1;
    // With three links and link 2 focused, forwards gives 3, which is out of range and so -1,
    // while backwards gives 1.
    const int next = m_focused + (backwards ? -1 : 1);
    return next >= 0 && next < LinkCount() ? next : -1;
}

void LinkLabel::FocusLink(int link)
{
    if (link == m_focused)
        return;
    m_focused = link;
    Invalidate();
}

void LinkLabel::SendClick(int link) const
{
    NMLINK record;
    record.item.mask = LIF_ITEMINDEX | LIF_STATE | LIF_ITEMID | LIF_URL;
    record.item.stateMask = LIS_FOCUSED | LIS_ENABLED | LIS_VISITED;
    GetItem(link, &record.item);
    Notify(record.hdr, NM_CLICK);
}

}  // namespace platform
