/*
 * Turns keys, typed characters and wheel movement into commands, focus moves, edits and scrolling.
 * OnKeyDown runs a Ctrl command if there is one, asks NextCellForKey where the focus goes, then
 * updates the selection and the focus and brings the new cell into view. NextCellForKey is more
 * than a lookup: depending on the key it also cuts text, opens the editor or scrolls the grid, so
 * it must be called just once for a key press.
 */
#include "controls/GridCtrl/GridCtrl.h"

#include "platform/ui/DialogCodes.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBar.h"

#include <cstdlib>

using namespace platform;

namespace {

constexpr uint32_t VK_ADD = 0x6B;
constexpr int kWheelDelta = 120;

bool KeyDown(int key)
{
    // GetKeyState sets the high bit of its result while the key is down, which makes the value
    // negative.
    return GetKeyState(key) < 0;
}

}  // namespace

LRESULT CGridCtrl::OnGetDlgCode(const MSG*)
{
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Ctrl+Tab is left to the dialog even when the grid handles Tab itself.
    if (m_bHandleTabKey && !KeyDown(VK_CONTROL))
        code |= DLGC_WANTTAB;
    return code;
}

bool CGridCtrl::OnKeyDown(uint32_t key, LPARAM)
{
    if (!IsValid(m_idCurrentCell))
        return false;
    const bool ctrl = KeyDown(VK_CONTROL);
    const bool shift = KeyDown(VK_SHIFT);
    // A command does not end the call. The key goes on to NextCellForKey, where Ctrl+C, for one,
    // moves nothing and is reported as unhandled.
    if (ctrl) {
        switch (key) {
        case VK_INSERT:
        case VK_C: OnEditCopy(); break;
        case VK_A: OnEditSelectAll(); break;
        case VK_V: OnEditPaste(); break;
        case VK_X: OnEditCut(); break;
        case VK_ADD:
            AutoSizeColumns(0);
            Invalidate(true);
            break;
        default: break;
        }
    }
    if (shift && key == VK_INSERT) {
        OnEditPaste();
        return false;
    }
    bool tabRowChange = false;
    bool handled = true;
    const CCellID next = NextCellForKey(key, ctrl, shift, &tabRowChange, &handled);
    if (next == m_idCurrentCell)
        return handled;
    // While another mode is active, the key moves the focus but leaves the selection alone.
    // Otherwise a selection mode is set just for OnSelecting and the notifications around it.
    if (m_MouseMode == GridMouseMode::Nothing) {
        m_prevSelectedCellMap.clear();
        m_MouseMode = m_bListMode ? GridMouseMode::SelectRows : GridMouseMode::SelectCells;
        // Shift keeps the start cell, so repeated Shift+Down extends the selection from the same
        // place. With Tab, Shift only means backwards, so the start cell moves along.
        if (!shift || key == VK_TAB)
            m_SelectionStartCell = next;
        SendMessageToParent(next.row, next.col, GVN_SELCHANGING);
        OnSelecting(next);
        SendMessageToParent(next.row, next.col, GVN_SELCHANGED);
        m_MouseMode = GridMouseMode::Nothing;
    }
    SetFocusCell(next);
    SetMarkCell(next);
    if (!IsCellVisible(next))
        ScrollForKey(key, shift, tabRowChange);
    Invalidate(true);
    // For an arrow key ScrollForKey moves by a single line, which can fall short of the target;
    // EnsureVisible makes up the rest.
    EnsureVisible(next);
    return handled;
}

// Where a key moves the focus; the focus itself when it does not move it.
CCellID CGridCtrl::NextCellForKey(uint32_t key, bool ctrl, bool, bool* tabRowChange, bool* handled)
{
    CCellID next = m_idCurrentCell;
    // Finds the nearest row with a height, `stop` included. The result is -1 when there is none,
    // and the arrow keys then leave the focus where it is.
    auto visibleRow = [&](int from, int step, int stop) {
        for (int row = from; step > 0 ? row <= stop : row >= stop; row += step)
            if (GetRowHeight(row) > 0)
                return row;
        return -1;
    };
    auto visibleCol = [&](int from, int step, int stop) {
        for (int col = from; step > 0 ? col <= stop : col >= stop; col += step)
            if (GetColumnWidth(col) > 0)
                return col;
        return -1;
    };
    const int before = GetTopLeftNonFixedCell().row;
    switch (key) {
    case VK_DELETE: CutSelectedText(); break;
    case VK_DOWN: {
        const int row = visibleRow(next.row + 1, 1, m_nRows - 1);
        if (row >= 0)
            next.row = row;
        break;
    }
    case VK_UP: {
        const int row = visibleRow(next.row - 1, -1, m_nFixedRows);
        if (row >= 0)
            next.row = row;
        break;
    }
    case VK_RIGHT: {
        const int col = visibleCol(next.col + 1, 1, m_nCols - 1);
        if (col >= 0)
            next.col = col;
        break;
    }
    case VK_LEFT: {
        const int col = visibleCol(next.col - 1, -1, m_nFixedCols);
        if (col >= 0)
            next.col = col;
        break;
    }
    case VK_TAB: {
        bool passOn = false;
        next = NextCellForTab(KeyDown(VK_SHIFT), tabRowChange, &passOn);
        *handled = !passOn;
        break;
    }
    case VK_NEXT: {
        SendVScroll(SB_PAGEDOWN);
        // The focus moves by as many rows as the view did: if the top row goes from 10 to 30, a
        // focus on row 12 goes to 32. No movement means that the view is at its end, so the focus
        // jumps to the last row. This relies on the top-left cell being up to date when
        // SendVScroll returns.
        const int moved = GetTopLeftNonFixedCell().row - before;
        next.row = moved == 0 ? m_nRows - 1 : std::min(m_nRows - 1, next.row + moved);
        break;
    }
    case VK_PRIOR: {
        SendVScroll(SB_PAGEUP);
        const int moved = GetTopLeftNonFixedCell().row - before;
        next.row = moved == 0 ? m_nFixedRows : std::max(m_nFixedRows, next.row + moved);
        break;
    }
    case VK_HOME:
    case VK_END: {
        const bool home = key == VK_HOME;
        if (ctrl) {
            SendVScroll(home ? SB_TOP : SB_BOTTOM);
            next.row = home ? m_nFixedRows : m_nRows - 1;
        }
        SendHScroll(home ? SB_LEFT : SB_RIGHT);
        next.col = home ? m_nFixedCols : m_nCols - 1;
        // A hidden column at the edge is passed over by searching inwards, and the same is done
        // for rows. Without Ctrl the row search starts on the current row, so a shown row stays as
        // it is.
        const int col = home ? visibleCol(next.col, 1, m_nCols - 1) : visibleCol(next.col, -1, m_nFixedCols);
        if (col >= 0)
            next.col = col;
        const int row = home ? visibleRow(next.row, 1, m_nRows - 1) : visibleRow(next.row, -1, m_nFixedRows);
        if (row >= 0)
            next.row = row;
        break;
    }
    case VK_F2: OnEditCell(next.row, next.col, {-1, -1}, VK_LBUTTON); break;
    default: *handled = false; break;
    }
    return next;
}

CCellID CGridCtrl::NextCellForTab(bool shift, bool* tabRowChange, bool* passOn)
{
    CCellID next = m_idCurrentCell;
    if (!shift) {
        next.col = next.col + 1;
        // With four columns, one of them fixed, Tab on row 2, column 3 goes to row 3, column 1. On
        // the last row there is no next row, and passOn makes OnKeyDown report the key as
        // unhandled.
        if (next.col >= m_nCols && next.row < m_nRows - 1) {
            int row = next.row + 1;
            while (row < m_nRows - 1 && GetRowHeight(row) <= 0)
                ++row;
            next = {row, m_nFixedCols};
            *tabRowChange = true;
        } else if (next.col >= m_nCols) {
            *passOn = true;
        }
        while (next.col < m_nCols && GetColumnWidth(next.col) <= 0)
            ++next.col;
        // Returning the current cell tells OnKeyDown that nothing moved.
        if (next.col >= m_nCols)
            return m_idCurrentCell;
        return next;
    }
    next.col = next.col - 1;
    // The reverse of the step above: from row 3, column 1 the focus goes back to row 2, column 3.
    // Fixed columns are never entered.
    if (next.col == m_nFixedCols - 1 && next.row > m_nFixedRows) {
        int row = next.row - 1;
        while (row > m_nFixedRows && GetRowHeight(row) <= 0)
            --row;
        next = {row, m_nCols - 1};
        *tabRowChange = true;
    } else if (next.col < m_nFixedCols) {
        *passOn = true;
    }
    while (next.col >= m_nFixedCols && GetColumnWidth(next.col) <= 0)
        --next.col;
    if (next.col < m_nFixedCols)
        return m_idCurrentCell;
    return next;
}

void CGridCtrl::ScrollForKey(uint32_t key, bool shift, bool tabRowChange)
{
    switch (key) {
    case VK_RIGHT: SendHScroll(SB_LINERIGHT); break;
    case VK_LEFT: SendHScroll(SB_LINELEFT); break;
    case VK_DOWN: SendVScroll(SB_LINEDOWN); break;
    case VK_UP: SendVScroll(SB_LINEUP); break;
    case VK_TAB:
        // A new row also means a jump sideways, to the start of the row or, with Shift, to its
        // end.
        if (tabRowChange) {
            SendVScroll(shift ? SB_LINEUP : SB_LINEDOWN);
            SetScrollPos32(SB_HORZ, shift ? m_nHScrollMax : 0);
        } else {
            SendHScroll(shift ? SB_LINELEFT : SB_LINERIGHT);
        }
        break;
    default: break;
    }
}

bool CGridCtrl::OnChar(char16_t character, LPARAM)
{
    const bool gridTab = character == VK_TAB && m_bHandleTabKey;
    // VK_TAB and VK_ESCAPE have the same values as the characters those keys produce, so they can
    // be compared with a typed character.
    if (!KeyDown(VK_CONTROL) && m_MouseMode == GridMouseMode::Nothing && character != VK_ESCAPE && !gridTab)
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, {-1, -1}, character);
    return false;
}

// Each notch posts its scroll messages, so they are handled after this one.
bool CGridCtrl::OnMouseWheel(int delta, Point, uint32_t)
{
    if (m_nRowsPerWheelNotch == -1) {
        // Only full notches page the view; a delta of 60 gives 0 and posts nothing.
        const int notches = delta / kWheelDelta;
        for (int i = 0; i < std::abs(notches); ++i)
            PostMessage(Handle(), WM_VSCROLL, notches > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return true;
    }
    // Multiplying first lets part of a notch count: at 3 rows a notch, a delta of 60 gives one
    // line up and -240 gives six lines down.
    const int lines = delta * m_nRowsPerWheelNotch / kWheelDelta;
    for (int i = 0; i < std::abs(lines); ++i)
        PostMessage(Handle(), WM_VSCROLL, lines > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    return true;
}
