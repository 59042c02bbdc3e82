/*
 * Sets up the grid's starting state and routes its window messages. Both constructors go through
 * Initialise, which loads the system colours, makes the default cells and the title tip, and sets
 * the counts last. HandleMessage then decides for each message whether a grid handler takes it or
 * it goes on, with menu commands passing through HandleCommand. Refresh asks for a repaint, and
 * does nothing without a window or while drawing is switched off.
 */
#include "controls/GridCtrl/GridCtrl.h"

#include "controls/GridCtrl/TitleTip.h"

#include "platform/gfx/SystemColors.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBar.h"

using namespace platform;

namespace {

// Double clicks, and a full redraw when the window's width or height changes.
constexpr uint32_t kClassStyle = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;

}  // namespace

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols) : Control(nullptr)
{
    Initialise(nRows, nCols, nFixedRows, nFixedCols);
}

CGridCtrl::CGridCtrl(HWND hwnd, const CreateStruct&) : Control(hwnd)
{
    Initialise(0, 0, 0, 0);
}

CGridCtrl::~CGridCtrl()
{
    // Set before the cells go, so that code reached from DeleteAllItems can tell. Virtual calls
    // made from here run CGridCtrl's own versions, since any derived part is already gone.
    m_bDestroying = true;
    DeleteAllItems();
}

void CGridCtrl::Initialise(int nRows, int nCols, int nFixedRows, int nFixedCols)
{
    m_crWindowText = GetSysColor(COLOR_WINDOWTEXT);
    m_crWindowColour = GetSysColor(COLOR_WINDOW);
    m_cr3DFace = GetSysColor(COLOR_3DFACE);
    m_crShadow = GetSysColor(COLOR_3DSHADOW);
    m_crGridBkColour = m_crShadow;
    m_cellFactory = [] { return std::make_unique<CGridCell>(); };
    m_cellDefault = std::make_unique<CGridDefaultCell>();
    m_cellFixedColDef = std::make_unique<CGridDefaultCell>();
    m_cellFixedRowDef = std::make_unique<CGridDefaultCell>();
    m_cellFixedRowColDef = std::make_unique<CGridDefaultCell>();
    for (CGridDefaultCell* cell :
         {m_cellDefault.get(), m_cellFixedColDef.get(), m_cellFixedRowDef.get(), m_cellFixedRowColDef.get()})
        cell->SetGrid(this);
    ResetDefaultCellColors();
    m_virtualCell = std::make_unique<CGridCell>();
    m_titleTip = std::make_unique<CTitleTip>();
    m_titleTip->SetParentWnd(Handle());

    // The counts come last, so that anything they build finds the factory, the default cells and
    // the colours in place.
    SetRowCount(nRows);
    SetColumnCount(nCols);
    SetFixedRowCount(nFixedRows);
    SetFixedColumnCount(nFixedCols);
    SetFixedGradientColors(GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    SetFixedEdgeColors(GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
}

bool CGridCtrl::RegisterWindowClass()
{
    // The static runs the registration once, on the first call; later calls get the remembered
    // result, a failure included.
    static const bool registered = Control::RegisterClassOf<CGridCtrl>(kWindowClass, kClassStyle);
    return registered;
}

CGridCtrl* CGridCtrl::Create(const Rect& rect, HWND parent, int id, uint32_t style)
{
    if (!RegisterWindowClass())
        return nullptr;
    return Control::CreateChild<CGridCtrl>(kWindowClass, rect, parent, id, style);
}

bool CGridCtrl::HasWindow() const
{
    return Handle() && IsWindow(Handle());
}

void CGridCtrl::Refresh()
{
    if (HasWindow() && m_bAllowDraw)
        InvalidateRect(Handle(), nullptr, true);
}

void CGridCtrl::ResetDefaultCellColors()
{
    for (CGridDefaultCell* cell :
         {m_cellDefault.get(), m_cellFixedColDef.get(), m_cellFixedRowDef.get(), m_cellFixedRowColDef.get()}) {
        cell->SetTextClr(m_crWindowText);
        cell->SetBackClr(cell == m_cellDefault.get() ? m_crWindowColour : m_cr3DFace);
    }
}

void CGridCtrl::SetGridLines(int which)
{
    m_nGridLines = which;
    Refresh();
}

void CGridCtrl::SetFixedGradientColors(COLORREF from, COLORREF to)
{
    m_fixedColors.gradientFrom = from;
    m_fixedColors.gradientTo = to;
}

void CGridCtrl::SetFixedEdgeColors(COLORREF light, COLORREF dark)
{
    m_fixedColors.edgeLight = light;
    m_fixedColors.edgeDark = dark;
}

void CGridCtrl::SetTitleTipColors(COLORREF back, COLORREF text)
{
    m_crTTipBackClr = back;
    m_crTTipTextClr = text;
}

// The window: a client edge, and a vertical scroll bar whose room is always kept.
bool CGridCtrl::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    // True ends the message here with *result as its answer; false lets it go on to the usual
    // handling.
    switch (message) {
    case WM_CREATE:
        m_titleTip->SetParentWnd(Handle());
        SetWindowLongPtr(Handle(), GWL_EXSTYLE, static_cast<intptr_t>(ExStyle() | WS_EX_CLIENTEDGE));
        // The new edge shows only once the frame is worked out again, which SWP_FRAMECHANGED
        // forces; the other flags make the zero position and size ignored.
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        return false;
    case WM_NCCALCSIZE:
        // The style is put back before the client area is worked out, so the bar's width is taken
        // off it each time.
        SetWindowLongPtr(Handle(), GWL_STYLE, static_cast<intptr_t>(Style() | WS_VSCROLL));
        return false;
    // Reports the background as erased without painting it, which leaves it to the drawing code
    // and avoids a flash between the two.
    case WM_ERASEBKGND: *result = 1; return true;
    case WM_HSCROLL: OnScroll(false, LowWord(wParam)); return true;
    case WM_VSCROLL: OnScroll(true, LowWord(wParam)); return true;
    case WM_SETCURSOR: *result = OnSetCursorMessage(LowWord(static_cast<uintptr_t>(lParam))) ? 1 : 0; return true;
    case WM_SETFONT: {
        SetFont(reinterpret_cast<HFONT>(wParam), false);
        if (auto font = FontFromHandle(reinterpret_cast<HFONT>(wParam))) {
            for (CGridDefaultCell* cell :
                 {m_cellDefault.get(), m_cellFixedColDef.get(), m_cellFixedRowDef.get(), m_cellFixedRowColDef.get()})
                cell->SetFont(&font->Request());
            Refresh();
        }
        return true;
    }
    case WM_GETFONT: *result = reinterpret_cast<LRESULT>(FontHandle()); return true;
    case WM_SYSCOLORCHANGE: ResetDefaultCellColors(); return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // A key ends the title tip; the key itself goes on as usual.
        HideTitleTip();
        return false;
    case WM_IME_CHAR:
        // GetKeyState is negative while the key is down, so this needs Ctrl to be up. The point
        // (-1, -1) stands for no click.
        if (GetKeyState(VK_CONTROL) >= 0 && m_MouseMode == GridMouseMode::Nothing && wParam != VK_ESCAPE)
            OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, {-1, -1}, static_cast<unsigned>(wParam));
        // Taken even when no edit starts, since default handling would turn it into a WM_CHAR and
        // the character would arrive twice.
        return true;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header || header->code != GVN_ENDLABELEDIT || header->idFrom != IDC_INPLACE_CONTROL)
            return false;
        // The cast relies on hdr being the record's first member, and on the checks above having
        // settled which control and code sent it.
        OnEndInPlaceEdit(*reinterpret_cast<const GridDisplayInfoRecord*>(lParam));
        return true;
    }
    case WM_COMMAND: return HandleCommand(static_cast<int>(LowWord(wParam)));
    default: return false;
    }
}

bool CGridCtrl::HandleCommand(int id)
{
    switch (id) {
    case ID_EDIT_COPY: OnEditCopy(); return true;
    case ID_EDIT_CUT: OnEditCut(); return true;
    case ID_EDIT_PASTE: OnEditPaste(); return true;
    case ID_EDIT_SELECT_ALL: OnEditSelectAll(); return true;
    default: return false;
    }
}

void CGridCtrl::OnDestroy()
{
    // The edit ends first, while the grid's window still exists. After that only the tip's window
    // is destroyed; the CTitleTip object stays until the grid goes.
    EndEditing();
    m_titleTip->DestroyWindow();
}

void CGridCtrl::OnSetFocus(HWND) {}
// The focus leaving every window of the program takes the title tip with it.
void CGridCtrl::OnKillFocus(HWND next)
{
    if (!next)
        HideTitleTip();
}
