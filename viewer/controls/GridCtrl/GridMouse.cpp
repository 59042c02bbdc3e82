/*
 * Turns mouse input into selection, resizing, editing, dragging and cell notifications, with
 * m_MouseMode as the state that links the handlers. Hovering or pressing picks a mode, moves with
 * the left button held act on it, and the release completes it and returns to Nothing.
 * m_LeftClickDownCell carries the pressed cell, or the line being sized, from press to release,
 * and m_LastMousePoint tells where the tracker band was last drawn. A timer started by a cell
 * selection keeps scrolling and extending it while the pointer is outside the scrollable area.
 */
#include "controls/GridCtrl/GridCtrl.h"

#include "controls/GridCtrl/TitleTip.h"

#include "platform/ui/Cursor.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Timer.h"

#include <algorithm>

using namespace platform;

namespace {

// The auto-scroll timer's id.
constexpr uintptr_t kAutoScrollTimer = WM_LBUTTONDOWN;
// The tracker band shown while a divider is dragged.
constexpr int kTrackerThickness = 2;

void ShowCursor(int id)
{
    SetCursor(LoadCursor(id));
}

}  // namespace

void CGridCtrl::OnMouseDown(int button, Point point, uint32_t keys)
{
    if (button == VK_LBUTTON)
        OnLButtonDown(point, keys);
}

void CGridCtrl::OnMouseUp(int button, Point point, uint32_t)
{
    if (button == VK_LBUTTON)
        OnLButtonUp(point);
    else if (button == VK_RBUTTON)
        OnRButtonUp(point);
}

void CGridCtrl::OnDoubleClick(int button, Point point, uint32_t keys)
{
    if (button == VK_LBUTTON)
        OnLButtonDblClk(point);
    else
        OnMouseDown(button, point, keys);
}

// GetCellRect fills the rectangle and GetTextRect then replaces it with the text's area. All four
// edges count as inside.
bool CGridCtrl::PressOnText(const CCellID& cell, Point point) const
{
    Rect rect;
    const CGridCellBase* object = GetCell(cell.row, cell.col);
    if (!object || !GetCellRect(cell, &rect) || !object->GetTextRect(&rect))
        return false;
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

void CGridCtrl::OnLButtonDown(Point point, uint32_t keys)
{
    SetFocus(Handle());
    m_LeftClickDownPoint = point;
    m_bLMouseButtonDown = true;
    // Stored even when invalid: OnMouseMove then ignores moves in an active mode, and OnLButtonUp
    // posts no WM_COMMAND.
    m_LeftClickDownCell = GetCellFromPt(point);
    if (!IsValid(m_LeftClickDownCell))
        return;
    const CCellID cell = m_LeftClickDownCell;
    m_CurRow = cell.row;
    // Shift keeps a valid start cell so the selection extends from it, and falls back to the focus
    // cell if there is none. A press without Shift starts again at the pressed cell.
    if (!(keys & MK_SHIFT) || !IsValid(m_SelectionStartCell))
        m_SelectionStartCell = (keys & MK_SHIFT) ? m_idCurrentCell : cell;
    EndEditing();
    bool onText = false;
    if (CGridCellBase* object = GetCell(cell.row, cell.col)) {
        object->OnClickDown(GetPointClicked(cell.row, cell.col, point));
        onText = PressOnText(cell, point);
    }
    // A press on the text of the cell that already has the focus only prepares an edit.
    // OnLButtonUp opens the editor, unless a move in between turns the press into a drag.
    if (cell == m_idCurrentCell && !(keys & MK_CONTROL) && onText && IsCellEditable(cell)) {
        m_MouseMode = GridMouseMode::PrepareEdit;
        return;
    }
    if (!IsCellSelected(cell)) {
        const bool overDivider =
            m_MouseMode == GridMouseMode::OverRowDivide || m_MouseMode == GridMouseMode::OverColumnDivide;
        // Grabbing a divider or pressing a fixed cell must not move the focus.
        if (!overDivider && !IsCellFixed(cell.row, cell.col)) {
            SetFocusCell(cell);
            SetMarkCell(cell);
        }
    } else {
        SetFocusCell(cell);
        SetMarkCell(cell);
        // Ctrl on an already selected cell is finished here, so no capture is taken and no timer
        // starts.
        if (keys & MK_CONTROL) {
            if (m_bListMode)
                SelectRows(cell, true, false);
            else
                SelectCells(cell, true, false);
            return;
        }
        // The selection is left alone for now, since the whole of it may be dragged. If no drag
        // follows, OnLButtonUp clears it and treats the press as a click.
        if (m_bAllowDragAndDrop)
            m_MouseMode = GridMouseMode::PrepareDrag;
    }
    SetCapture(Handle());
    // Catches a press on a divider that no earlier hover has noticed, so resizing does not depend
    // on a preceding move.
    if (m_MouseMode == GridMouseMode::Nothing) {
        if (m_bAllowColumnResize && MouseOverResizeArea(false, point)) {
            ShowCursor(IDC_SIZEWE);
            m_MouseMode = GridMouseMode::OverColumnDivide;
        } else if (m_bAllowRowResize && MouseOverResizeArea(true, point)) {
            ShowCursor(IDC_SIZENS);
            m_MouseMode = GridMouseMode::OverRowDivide;
        }
    }
    if (m_MouseMode == GridMouseMode::OverColumnDivide) {
        StartSizing(false, point);
    } else if (m_MouseMode == GridMouseMode::OverRowDivide) {
        StartSizing(true, point);
    } else if (m_MouseMode != GridMouseMode::PrepareDrag) {
        SendMessageToParent(cell.row, cell.col, GVN_SELCHANGING);
        // With Ctrl, the selection as it was before this press is set aside; otherwise the map
        // stays empty.
        m_prevSelectedCellMap.clear();
        if (keys & MK_CONTROL)
            m_prevSelectedCellMap = m_selectedCellMap;
        CCellID pressed = cell;
        // The row test comes first, so a corner cell, fixed both ways, is handled by
        // OnFixedRowClick.
        if (cell.row < m_nFixedRows) {
            OnFixedRowClick(pressed);
        } else if (cell.col < m_nFixedCols) {
            OnFixedColumnClick(pressed);
        } else {
            m_MouseMode = m_bListMode ? GridMouseMode::SelectRows : GridMouseMode::SelectCells;
            OnSelecting(cell);
            m_nTimerID = SetTimer(Handle(), kAutoScrollTimer, m_nTimerInterval);
        }
    }
    m_LastMousePoint = point;
}

void CGridCtrl::OnFixedRowClick(CCellID& cell)
{
    if (!IsValid(cell))
        return;
    if (m_bSortOnClick) {
        // Clicking the current sort column reverses its direction; another column starts
        // ascending. With column 2 sorted ascending, a click on column 2 asks for descending and a
        // click on column 4 for ascending.
        const bool ascending = cell.col == m_nSortColumn ? !m_bAscending : true;
        SortItems(cell.col, ascending);
        Invalidate(true);
    }
    if (m_bFixedRowSelection) {
        // The part of the fixed rows that lies over the fixed columns selects the whole grid;
        // elsewhere the click selects columns, and the mode lets a following move extend them.
        m_MouseMode = cell.col < m_nFixedCols ? GridMouseMode::SelectAll : GridMouseMode::SelectColumns;
        OnSelecting(cell);
    }
}

void CGridCtrl::OnFixedColumnClick(CCellID& cell)
{
    if (!IsValid(cell) || !m_bFixedColumnSelection)
        return;
    m_MouseMode = cell.row < m_nFixedRows ? GridMouseMode::SelectAll : GridMouseMode::SelectRows;
    OnSelecting(cell);
}

// Applies the current mode to the given cell. Modes other than the four listed do nothing, so
// OnTimer and OnMouseMove can call it without checking.
void CGridCtrl::OnSelecting(const CCellID& current)
{
    if (!m_bEnableSelection)
        return;
    switch (m_MouseMode) {
    case GridMouseMode::SelectAll: SelectAllCells(); break;
    case GridMouseMode::SelectColumns: SelectColumns(current, false, true); break;
    case GridMouseMode::SelectRows: SelectRows(current, false, true); break;
    case GridMouseMode::SelectCells: SelectCells(current, false, true); break;
    default: break;
    }
}

// Near a divider between two rows (within the fixed column) or two columns (within the fixed
// row), the first line's near edge excepted.
bool CGridCtrl::MouseOverResizeArea(bool rows, Point point) const
{
    if (rows ? point.x >= GetFixedColumnWidth() : point.y >= GetFixedRowHeight())
        return false;
    const CCellID cell = GetCellFromPt(point);
    Point origin;
    if (!GetCellOrigin(cell, &origin))
        return false;
    const int index = rows ? cell.row : cell.col;
    const int fromStart = rows ? point.y - origin.y : point.x - origin.x;
    const int r = m_nResizeCaptureRange;
    // With a capture range of 3 and a column starting at 100 and 50 wide, x = 102 is 2 from the
    // start and x = 148 is 2 from the end, so both hit a divider; x = 120 does not.
    return (fromStart < r && index != 0) || LineExtent(rows, index) - fromStart < r;
}

// Inverting the same band twice restores the pixels, so the band is erased by a second call at the
// position where it was drawn.
void CGridCtrl::InvertTracker(bool vertical, int at)
{
    Rect client;
    GetClientRect(Handle(), &client);
    WindowDC windowDc(Handle());
    const Rect band = vertical ? Rect{at, client.top, at + kTrackerThickness, client.bottom}
                               : Rect{client.left, at, client.right, at + kTrackerThickness};
    windowDc.Dc().InvertRect(band);
}

// The row above or column left of a divider is the one sized; a collapsed last one is grabbed
// at the far end of the cells. The pointer is kept from crossing the sized line's near edge.
void CGridCtrl::StartSizing(bool rows, Point point)
{
    m_MouseMode = rows ? GridMouseMode::SizingRow : GridMouseMode::SizingColumn;
    const int r = m_nResizeCaptureRange;
    const int count = rows ? m_nRows : m_nCols;
    const int at = rows ? point.y : point.x;
    Rect visRect;
    GetVisibleNonFixedCellRange(&visRect);
    CCellID line = m_LeftClickDownCell;
    int& index = rows ? line.row : line.col;
    // A last line narrower than the capture range is hard to hit, so a press near the end of the
    // visible cells selects it instead.
    if (LineExtent(rows, count - 1) < r && std::abs(at - (rows ? visRect.bottom : visRect.right)) < r)
        index = count - 1;
    Point origin;
    if (!GetCellOrigin(line, &origin))
        return;
    const int start = rows ? origin.y : origin.x;
    const bool onNearBorder = at - start < r;
    const bool unhide = rows ? m_bHiddenRowUnhide : m_bHiddenColUnhide;
    // Unless hidden lines may be reopened, zero-sized ones are stepped over. Pressing at the start
    // of column 4 with column 3 hidden moves index to 3, and the step back further down then gives
    // column 2. A press at the far end of the last line needs no search.
    if (!unhide && !(at - start >= r && index + 1 >= count && index >= 0)) {
        const int offset = onNearBorder ? 1 : 0;
        while (index - offset >= 0 && LineExtent(rows, index - offset) <= 0)
            --index;
        if (index - offset < 0)
            return;
    }
    InvertTracker(!rows, at);
    // A divider at a line's start belongs to the line before it. A collapsed last line is the
    // exception: it stays chosen so that it can be pulled open.
    if (onNearBorder && (index < count - 1 || LineExtent(rows, count - 1) >= r)) {
        --index;
        if (!GetCellOrigin(line, &origin))
            return;
    }
    // FinishSizing reads the line to resize from here, so the pressed cell is replaced by the
    // sized one.
    m_LeftClickDownCell = line;
    Rect client;
    GetClientRect(Handle(), &client);
    // Starting one pixel past the near edge keeps the size at 1 or more while dragging. ClipCursor
    // expects screen coordinates, hence the mapping.
    const int from = (rows ? origin.y : origin.x) + 1;
    Rect confine = rows ? Rect{client.left, from, client.right, from + client.Height() - GetFixedRowHeight()}
                        : Rect{from, client.top, from + client.Width() - GetFixedColumnWidth(), client.bottom};
    MapWindowRect(Handle(), nullptr, &confine);
    ClipCursor(&confine);
}

void CGridCtrl::OnMouseMove(Point point, uint32_t keys)
{
    Rect client;
    GetClientRect(Handle(), &client);
    // Leaving early keeps m_LastMousePoint at the last position inside, where the tracker band
    // still is. Selection beyond the edge is left to OnTimer.
    if (!client.Contains(point.x, point.y) && m_MouseMode != GridMouseMode::Dragging)
        return;
    if (!(keys & MK_LBUTTON) || m_MouseMode == GridMouseMode::Nothing) {
        HoverMove(point);
        m_LastMousePoint = point;
        return;
    }
    if (!IsValid(m_LeftClickDownCell)) {
        m_LastMousePoint = point;
        return;
    }
    switch (m_MouseMode) {
    case GridMouseMode::SelectColumns:
    case GridMouseMode::SelectRows:
    case GridMouseMode::SelectCells: {
        const CCellID cell = GetCellFromPt(point);
        if (!IsValid(cell))
            return;
        // Moves within the focus cell change nothing, which avoids selecting again on every pixel.
        if (cell != m_idCurrentCell) {
            OnSelecting(cell);
            const bool rowsOrColumns =
                m_MouseMode == GridMouseMode::SelectColumns || m_MouseMode == GridMouseMode::SelectRows;
            // The focus follows the pointer over ordinary cells, and over fixed ones only when
            // whole rows or columns are being selected. Row 0 does not take it.
            if ((!IsCellFixed(cell.row, cell.col) || rowsOrColumns) && cell.row != 0) {
                SetFocusCell(cell);
                SetMarkCell(cell);
            }
        }
        break;
    }
    case GridMouseMode::SizingRow:
        // The first call erases the old band and the second draws the new one.
        InvertTracker(false, m_LastMousePoint.y);
        InvertTracker(false, point.y);
        break;
    case GridMouseMode::SizingColumn:
        InvertTracker(true, m_LastMousePoint.x);
        InvertTracker(true, point.x);
        break;
    case GridMouseMode::PrepareEdit:
    // Moving with the button held gives up a pending edit in favour of a drag.
    case GridMouseMode::PrepareDrag:
        m_MouseMode = GridMouseMode::PrepareDrag;
        OnBeginDrag();
        break;
    default: break;
    }
    m_LastMousePoint = point;
}

void CGridCtrl::HoverMove(Point point)
{
    // Column dividers are tested first and win where both kinds are in reach. The cursor is set
    // only when the mode changes, not on each move.
    if (m_bAllowColumnResize && MouseOverResizeArea(false, point)) {
        if (m_MouseMode != GridMouseMode::OverColumnDivide)
            ShowCursor(IDC_SIZEWE);
        m_MouseMode = GridMouseMode::OverColumnDivide;
    } else if (m_bAllowRowResize && MouseOverResizeArea(true, point)) {
        if (m_MouseMode != GridMouseMode::OverRowDivide)
            ShowCursor(IDC_SIZENS);
        m_MouseMode = GridMouseMode::OverRowDivide;
    } else if (m_MouseMode != GridMouseMode::Nothing) {
        ShowCursor(IDC_ARROW);
        m_MouseMode = GridMouseMode::Nothing;
    }
    if (m_bVirtualMode && !m_bTitleTips)
        return;
    const CCellID cell = GetCellFromPt(point);
    CGridCellBase* object = GetCell(cell.row, cell.col);
    if (!object)
        return;
    object->OnMouseOver();
    if (m_bTitleTips)
        ShowTitleTipFor(cell);
}

void CGridCtrl::ShowTitleTipFor(const CCellID& cell)
{
    CGridCellBase* object = GetCell(cell.row, cell.col);
    Rect cellRect;
    Rect tipRect;
    if (!object || object->GetTipText().empty() || object->IsEditing() || !GetCellRect(cell, &cellRect))
        return;
    // GetTipTextRect starts from the cell's rectangle and adjusts it in place; when it returns
    // false, no tip is shown.
    tipRect = cellRect;
    if (!object->GetTipTextRect(&tipRect))
        return;
    m_titleTip->Show(tipRect, object->GetTipText(), 0, &cellRect, object->GetFont(), m_crTTipTextClr, m_crTTipBackClr);
}

void CGridCtrl::HideTitleTip() const
{
    if (m_titleTip)
        m_titleTip->Hide();
}

void CGridCtrl::OnTimer(uintptr_t id)
{
    Point point;
    if (id != kAutoScrollTimer || !GetCursorPos(&point))
        return;
    ScreenToClient(Handle(), &point);
    Rect client;
    GetClientRect(Handle(), &client);
    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    const Point read = point;
    // The two axes are handled separately, so a pointer beyond a corner scrolls both ways.
    // SendMessage returns only after the key has been handled, so the cell lookup that follows
    // sees the scrolled grid. The other coordinate is clamped to the client area: with a right
    // edge of 400, x = 450 is read as 400.
    if (read.y > client.bottom) {
        SendMessage(Handle(), WM_KEYDOWN, VK_DOWN, 0);
        OnSelecting(GetCellFromPt({std::clamp(read.x, client.left, client.right), client.bottom}));
    } else if (read.y < fixedHeight) {
        SendMessage(Handle(), WM_KEYDOWN, VK_UP, 0);
        // One pixel past the fixed rows lands in the first scrollable row instead of a fixed one.
        OnSelecting(GetCellFromPt({std::clamp(read.x, client.left, client.right), fixedHeight + 1}));
    }
    if (read.x > client.right) {
        SendMessage(Handle(), WM_KEYDOWN, VK_RIGHT, 0);
        OnSelecting(GetCellFromPt({client.right, std::clamp(read.y, client.top, client.bottom)}));
    } else if (read.x < fixedWidth) {
        SendMessage(Handle(), WM_KEYDOWN, VK_LEFT, 0);
        OnSelecting(GetCellFromPt({fixedWidth + 1, std::clamp(read.y, client.top, client.bottom)}));
    }
}

void CGridCtrl::FinishSizing(bool column, Point point)
{
    InvertTracker(column, column ? m_LastMousePoint.x : m_LastMousePoint.y);
    // A click on a divider without movement leaves the size as it is.
    if (point == m_LeftClickDownPoint || point == Point{0, 0})
        return;
    Point start;
    if (!GetCellOrigin(m_LeftClickDownCell, &start))
        return;
    if (column) {
        // The size runs from the line's near edge to the release point: a start of 100 and a
        // release at 160 give 60. A release at 40 gives -60, which is raised to 1, or to 0 when
        // hidden columns may be reopened.
        const int width = std::max(point.x - start.x, m_bHiddenColUnhide ? 0 : 1);
        SetColumnWidth(m_LeftClickDownCell.col, width);
    } else {
        const int height = std::max(point.y - start.y, m_bHiddenRowUnhide ? 0 : 1);
        SetRowHeight(m_LeftClickDownCell.row, height);
    }
    ResetScrollBars();
    Invalidate(true);
}

void CGridCtrl::OnLButtonUp(Point point)
{
    m_bLMouseButtonDown = false;
    // Undoes the confinement set by StartSizing; without this the pointer would stay locked in
    // that area.
    ClipCursor(nullptr);
    if (GetCapture() == Handle()) {
        ReleaseCapture();
        KillTimer(Handle(), m_nTimerID);
        m_nTimerID = 0;
    }
    const CCellID focus = m_idCurrentCell;
    Point origin;
    // The release point relative to the focus cell, or zero when that cell has no origin;
    // OnEditCell receives it.
    const Point rel = GetCellOrigin(focus, &origin) ? Point{point.x - origin.x, point.y - origin.y} : Point{};
    CGridCellBase* focusCell = GetCell(focus.row, focus.col);
    switch (m_MouseMode) {
    case GridMouseMode::PrepareEdit: OnEditCell(focus.row, focus.col, rel, VK_LBUTTON); break;
    // Still in this mode, the press never became a drag, so it counts as a click and the selection
    // that was kept for dragging is cleared.
    case GridMouseMode::PrepareDrag:
        if (focusCell)
            focusCell->OnClick(GetPointClicked(focus.row, focus.col, point));
        SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, NM_CLICK);
        SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_SELCHANGING);
        ResetSelectedRange();
        SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
        break;
    case GridMouseMode::SizingColumn: FinishSizing(true, point); break;
    case GridMouseMode::SizingRow: FinishSizing(false, point); break;
    default:
        SendMessageToParent(focus.row, focus.col, GVN_SELCHANGED);
        if (focusCell)
            focusCell->OnClick(GetPointClicked(focus.row, focus.col, point));
        SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, NM_CLICK);
        break;
    }
    m_MouseMode = GridMouseMode::Nothing;
    ShowCursor(IDC_ARROW);
    // Posted rather than sent, so the parent handles the command after this handler has finished.
    if (IsValid(m_LeftClickDownCell) && Parent())
        PostMessage(Parent(), WM_COMMAND, MakeCommandWParam(Id(), 0), reinterpret_cast<LPARAM>(Handle()));
}

void CGridCtrl::OnLButtonDblClk(Point point)
{
    const CCellID cell = GetCellFromPt(point);
    if (!IsValid(cell))
        return;
    const int r = m_nResizeCaptureRange;
    Point start;
    if (m_MouseMode == GridMouseMode::OverColumnDivide) {
        if (!GetCellOrigin(0, cell.col, &start))
            return;
        // Close to a column's start, the divider belongs to the column before it, and hidden
        // columns are passed over. With a range of 3 and column 4 starting at 200, x = 201 picks
        // column 3, or column 2 if 3 has no width.
        int col = point.x - start.x < r ? cell.col - 1 : cell.col;
        while (col >= 0 && GetColumnWidth(col) <= 0)
            --col;
        if (col < 0)
            return;
        AutoSizeColumn(col, m_nAutoSizeColumnStyle, true);
        Invalidate(true);
    } else if (m_MouseMode == GridMouseMode::OverRowDivide) {
        if (!GetCellOrigin(cell.row, 0, &start))
            return;
        int row = point.y - start.y < r ? cell.row - 1 : cell.row;
        while (row >= 0 && GetRowHeight(row) <= 0)
            --row;
        if (row < 0)
            return;
        AutoSizeRow(row, true);
        Invalidate(true);
    } else if (m_MouseMode == GridMouseMode::Nothing) {
        const Point rel = GetPointClicked(cell.row, cell.col, point);
        const bool onText = PressOnText(cell, point);
        const bool outsideFixed = !IsCellFixed(cell.row, cell.col);
        // List mode also lets a double-click on the text of a fixed cell reach OnEditCell;
        // otherwise fixed cells are excluded.
        if ((outsideFixed && IsValid(m_LeftClickDownCell) && onText) || (m_bListMode && onText))
            OnEditCell(cell.row, cell.col, rel, VK_LBUTTON);
        if (CGridCellBase* object = GetCell(cell.row, cell.col))
            object->OnDblClick(rel);
        SendMessageToParent(cell.row, cell.col, NM_DBLCLK);
    }
}

void CGridCtrl::OnRButtonUp(Point point)
{
    const CCellID cell = GetCellFromPt(point);
    EndEditing();
    // A right click outside the cells is still reported, with -1 for both row and column.
    if (!IsValid(cell)) {
        SendMessageToParent(-1, -1, NM_RCLICK);
        return;
    }
    if (CGridCellBase* object = GetCell(cell.row, cell.col))
        object->OnRClick(GetPointClicked(cell.row, cell.col, point));
    SendMessageToParent(cell.row, cell.col, NM_RCLICK);
}

bool CGridCtrl::OnSetCursorMessage(unsigned hitTest)
{
    if (hitTest != HTCLIENT)
        return DefWindowProc(Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle()), hitTest) != 0;
    switch (m_MouseMode) {
    case GridMouseMode::OverRowDivide: ShowCursor(IDC_SIZENS); return true;
    case GridMouseMode::OverColumnDivide: ShowCursor(IDC_SIZEWE); return true;
    // Returning true without setting a cursor leaves the one shown during the drag in place.
    case GridMouseMode::Dragging: return true;
    default: break;
    }
    if (!m_bVirtualMode) {
        Point point;
        GetCursorPos(&point);
        ScreenToClient(Handle(), &point);
        const CCellID cell = GetCellFromPt(point);
        if (CGridCellBase* object = GetCell(cell.row, cell.col))
            return object->OnSetCursor();
    }
    ShowCursor(IDC_ARROW);
    return true;
}

// Stops auto-scrolling when another window takes the capture during a selection, since the button
// release may then never arrive here. An unfinished drag is ended for the same reason.
void CGridCtrl::OnCaptureChanged(HWND newCapture)
{
    if (newCapture == Handle())
        return;
    if (m_nTimerID) {
        KillTimer(Handle(), m_nTimerID);
        m_nTimerID = 0;
    }
    if (m_MouseMode == GridMouseMode::Dragging)
        m_MouseMode = GridMouseMode::Nothing;
}
