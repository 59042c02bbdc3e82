/*
 * Puts a procedure in front of a header window's own and paints the items that are owner-drawn.
 * Proc answers the draw request reflected to the header, corrects the layout the base procedure
 * has worked out, and passes other messages on. The colour setters store their values and
 * invalidate the window if one is attached, so they can be called before SubclassWindow; DrawItem
 * reads the values at the next paint.
 */
#include "controls/ColorListCtrl/ColorHeaderCtrl.h"

#include "controls/ColorListCtrl/DrawGradient.h"

#include "platform/controls/listview/HeaderRecords.h"
#include "platform/gfx/SystemColors.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"

#include <array>

using namespace platform;

namespace {

constexpr int kTextIndent = 5;
constexpr int kTextRoom = 256;

}  // namespace

CColorHeaderCtrl::CColorHeaderCtrl()
    : m_gradientTop(GetSysColor(COLOR_3DDKSHADOW)),
      m_gradientBottom(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_lightEdge(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_darkEdge(GetSysColor(COLOR_3DDKSHADOW))
{
}

CColorHeaderCtrl::~CColorHeaderCtrl()
{
    // After WM_NCDESTROY the handle is null and nothing is put back. While the window lives, its
    // procedure still points at this object and has to be replaced before the object goes.
    if (m_hwnd && IsWindow(m_hwnd))
        SetWindowProc(m_hwnd, m_base);
}

bool CColorHeaderCtrl::SubclassWindow(HWND header)
{
    if (m_hwnd || !header || !IsWindow(header))
        return false;
    m_hwnd = header;
    // The lambda holds this object's address, so the object must stay where it is for as long as
    // the procedure is installed.
    m_base = SetWindowProc(header, [this](HWND h, uint32_t m, WPARAM w, LPARAM l) { return Proc(h, m, w, l); });
    return true;
}

void CColorHeaderCtrl::Detach()
{
    // The old procedure is not reinstalled, because the window is already going. With the handle
    // null, SubclassWindow can take another header later.
    m_hwnd = nullptr;
    m_base = nullptr;
}

void CColorHeaderCtrl::SetTextColor(uint32_t color)
{
    m_textColor = color;
    if (m_hwnd)
        InvalidateRect(m_hwnd, nullptr, true);
}

void CColorHeaderCtrl::SetBkColor(uint32_t color)
{
    m_bkColor = color;
    if (m_hwnd)
        InvalidateRect(m_hwnd, nullptr, true);
}

void CColorHeaderCtrl::SetGradient(uint32_t top, uint32_t bottom)
{
    m_gradient = true;
    m_gradientTop = top;
    m_gradientBottom = bottom;
    if (m_hwnd)
        InvalidateRect(m_hwnd, nullptr, true);
}

LRESULT CColorHeaderCtrl::Proc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // A copy, because Detach clears m_base during WM_NCDESTROY and that message must still reach
    // the old procedure afterwards.
    const WindowProc base = m_base;
    switch (message) {
    case OCM_DRAWITEM: DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return 1;
    case HDM_LAYOUT: {
        const LRESULT done = base(hwnd, message, wParam, lParam);
        auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
        if (done && layout && layout->prc && layout->pwpos) {
            // The base procedure has filled in the position; the height is replaced and the area
            // left for the list is moved to start right beneath. With y = 0 and a height of 25, cy
            // becomes 25 and the list's area starts at 25.
            layout->pwpos->cy = m_height;
            layout->prc->top = layout->pwpos->y + m_height;
        }
        return done;
    }
    case WM_NCDESTROY: Detach(); return base(hwnd, message, wParam, lParam);
    default: return base(hwnd, message, wParam, lParam);
    }
}

// A graded face with light top and left edges and dark right and bottom ones, or a solid one,
// then the text left-aligned a little inside, centred vertically.
void CColorHeaderCtrl::DrawItem(const DRAWITEMSTRUCT& item) const
{
    DeviceContext& dc = *item.hDC;
    const Rect& area = item.rcItem;
    // Zeroed, so an item that gives no text is drawn as an empty string.
    std::array<char16_t, kTextRoom> text{};
    HDITEM query;
    query.mask = HDI_TEXT;
    query.pszText = text.data();
    query.cchTextMax = kTextRoom;
    SendMessage(m_hwnd, HDM_GETITEM, item.itemID, reinterpret_cast<LPARAM>(&query));
    if (m_gradient) {
        DrawGradient(dc, area, m_gradientTop, m_gradientBottom, false);
        const Pen old = dc.SelectPen(Pen::Solid(m_lightEdge));
        // Right and bottom lie just outside the area, hence the -1: for an area from 0 to 100 the
        // last column inside is 99.
        dc.MoveTo(area.right - 1, area.top);
        dc.LineTo(area.left, area.top);
        dc.LineTo(area.left, area.bottom - 1);
        dc.SelectPen(Pen::Solid(m_darkEdge));
        // Starts again at the top right corner, after the light lines, so that shared corner ends
        // up dark.
        dc.MoveTo(area.right - 1, area.top);
        dc.LineTo(area.right - 1, area.bottom - 1);
        dc.LineTo(area.left, area.bottom - 1);
        dc.SelectPen(old);
    } else {
        const Brush old = dc.SelectBrush(Brush::Solid(m_bkColor));
        dc.Rectangle(area);
        dc.SelectBrush(old);
    }
    // Keeps the background just painted visible behind the letters. Mode and colour are put back
    // below because the context belongs to the caller.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const uint32_t oldColor = dc.SetTextColor(m_textColor);
    Rect textArea{area.left + kTextIndent, area.top, area.right, area.bottom};
    dc.DrawText(text.data(), &textArea, DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
}
