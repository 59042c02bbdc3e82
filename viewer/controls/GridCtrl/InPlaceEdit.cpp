#include "controls/GridCtrl/InPlaceEdit.h"

#include "controls/GridCtrl/GridDefs.h"

#include "platform/controls/Control.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

#include <algorithm>

using namespace platform;

namespace {

constexpr uint32_t EM_SETSEL = 0x00B1;
constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr unsigned kFirstWideChar = 0x80;
// Shown after the text while it is typed, so the caret never touches the edge.
constexpr const char16_t* kGrowSlack = u"  ";

// One editor reports at a time: closing one moves the focus, which would report again.
bool g_ending = false;

bool IsNavigationKey(WPARAM key)
{
    return key >= VK_PRIOR && key <= VK_DOWN;
}

}  // namespace

CInPlaceEdit::CInPlaceEdit(int row, int col, const std::u16string& text, unsigned firstChar, const Rect& rect)
    : m_row(row), m_col(col), m_initialText(text), m_exitOnArrows(firstChar != VK_LBUTTON), m_rect(rect)
{
}

HWND CInPlaceEdit::Open(HWND grid, const Rect& cellRect, uint32_t style, int id, int row, int col,
                        const std::u16string& text, unsigned firstChar)
{
    const Rect rect{cellRect.left, cellRect.top, cellRect.right + 1, cellRect.bottom + 1};
    WindowCreate create;
    create.className = u"Edit";
    create.style = style | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
    create.rect = rect;
    create.parent = grid;
    create.id = id;
    const HWND hwnd = grid ? CreateWindowEx(create) : nullptr;
    if (!hwnd)
        return nullptr;
    auto* editor = new CInPlaceEdit(row, col, text, firstChar, rect);
    editor->m_hwnd = hwnd;
    editor->m_baseProc =
        SetWindowProc(hwnd, [editor](HWND h, uint32_t m, WPARAM w, LPARAM l) { return editor->Proc(h, m, w, l); });
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<intptr_t>(editor));
    SendMessage(hwnd, WM_SETFONT, static_cast<WPARAM>(SendMessage(grid, WM_GETFONT, 0, 0)), 0);
    SetWindowText(hwnd, text);
    SetFocus(hwnd);
    editor->StartWith(firstChar);
    return hwnd;
}

void CInPlaceEdit::End(HWND edit)
{
    if (auto* editor = reinterpret_cast<CInPlaceEdit*>(GetWindowLongPtr(edit, GWLP_USERDATA)))
        editor->EndEdit();
}

void CInPlaceEdit::StartWith(unsigned firstChar)
{
    const auto length = static_cast<LPARAM>(m_initialText.size());
    switch (firstChar) {
    case VK_LBUTTON:
    case VK_RETURN: SendMessage(m_hwnd, EM_SETSEL, static_cast<WPARAM>(length), length); return;
    case VK_BACK:
        SendMessage(m_hwnd, EM_SETSEL, static_cast<WPARAM>(length), length);
        PostMessage(m_hwnd, WM_CHAR, VK_BACK, 0);
        return;
    default: break;
    }
    SendMessage(m_hwnd, EM_SETSEL, 0, -1);
    if (firstChar == VK_TAB || (firstChar >= VK_SPACE && firstChar <= VK_DOWN))
        return;
    PostMessage(m_hwnd, firstChar < kFirstWideChar ? WM_CHAR : WM_IME_CHAR, firstChar, 0);
}

LRESULT CInPlaceEdit::Proc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_CHAR:
        if (OnChar(wParam))
            return 0;
        break;
    case WM_KEYDOWN:
        if (OnKeyDown(wParam))
            return 0;
        break;
    case WM_KILLFOCUS: {
        const LRESULT result = m_baseProc(hwnd, message, wParam, lParam);
        EndEdit();
        return result;
    }
    case WM_NCDESTROY: {
        const WindowProc base = m_baseProc;
        delete this;
        return base(hwnd, message, wParam, lParam);
    }
    default: break;
    }
    const LRESULT result = m_baseProc(hwnd, message, wParam, lParam);
    if (message == WM_CHAR || message == WM_IME_CHAR)
        GrowToText();
    return result;
}

bool CInPlaceEdit::OnChar(WPARAM key)
{
    if (key == VK_TAB || key == VK_RETURN) {
        Leave(static_cast<unsigned>(key));
        return true;
    }
    if (key == VK_ESCAPE) {
        SetWindowText(m_hwnd, m_initialText);
        Leave(VK_ESCAPE);
        return true;
    }
    return false;
}

bool CInPlaceEdit::OnKeyDown(WPARAM key)
{
    if (!IsNavigationKey(key) || key == VK_HOME || key == VK_END)
        return false;
    if (!m_exitOnArrows && GetKeyState(VK_CONTROL) >= 0)
        return false;
    Leave(static_cast<unsigned>(key));
    return true;
}

void CInPlaceEdit::Leave(unsigned key)
{
    m_lastChar = key;
    SetFocus(GetParent(m_hwnd));
}

// The box grows to the right with its text, within the grid, and never shrinks.
void CInPlaceEdit::GrowToText()
{
    WindowDC windowDc(m_hwnd);
    DeviceContext& dc = windowDc.Dc();
    if (auto font = FontFromHandle(reinterpret_cast<HFONT>(SendMessage(m_hwnd, WM_GETFONT, 0, 0))))
        dc.SelectFont(font);
    const int width = dc.GetTextExtent(GetWindowText(m_hwnd) + kGrowSlack).cx;
    if (width <= m_rect.Width())
        return;
    Rect parentClient;
    GetClientRect(GetParent(m_hwnd), &parentClient);
    m_rect.right = std::min(m_rect.left + width, parentClient.right);
    MoveWindow(m_hwnd, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), true);
}

void CInPlaceEdit::EndEdit()
{
    if (g_ending)
        return;
    g_ending = true;
    const HWND hwnd = m_hwnd;
    GridDisplayInfoRecord record;
    record.hdr.hwndFrom = hwnd;
    record.hdr.idFrom = static_cast<uintptr_t>(GetDlgCtrlID(hwnd));
    record.hdr.code = GVN_ENDLABELEDIT;
    record.item.row = m_row;
    record.item.col = m_col;
    record.item.mask = GVIF_TEXT | GVIF_PARAM;
    record.item.text = GetWindowText(hwnd);
    record.item.data = static_cast<LPARAM>(m_lastChar);
    if (const HWND owner = GetParent(hwnd))
        SendMessage(owner, WM_NOTIFY, record.hdr.idFrom, reinterpret_cast<LPARAM>(&record));
    if (IsWindow(hwnd))
        SendMessage(hwnd, WM_CLOSE, 0, 0);
    g_ending = false;
}
