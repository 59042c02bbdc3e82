/*
 * Paints the grid and decides which parts of the window are painted again. OnPaint draws through
 * OnDraw, directly or by way of a bitmap, and lays the focus row's highlight on top. OnDraw erases
 * the background, draws four bands of cells and then the grid lines, all in client pixels. The
 * invalidating methods queue a later paint, while the highlight and redraw methods can draw at
 * once on a window DC. They share m_bAllowDraw, which SetRedraw switches and which stops them
 * while it is off.
 */
#include "controls/GridCtrl/GridCtrl.h"

#include "platform/ui/Paint.h"

#include <algorithm>

using namespace platform;

namespace {

// The focus row is darkened by masking each pixel with the inverse of this colour (white
// becomes 0xB2B4BF in RGB), then framed with a dotted rectangle.
constexpr COLORREF kRowHighlightMask = 0x404B4D;
// Masks equally in all channels: white becomes 0xBFBFBF.
constexpr COLORREF kCellHighlightMask = 0x404040;
constexpr COLORREF kWhite = 0xFFFFFF;

// The darkening and the dotted frame over one rectangle (including its right and bottom pixel).
void DrawHighlight(DeviceContext& dc, const Rect& inclusive, COLORREF mask)
{
    const Rect area{inclusive.left, inclusive.top, inclusive.right, inclusive.bottom};
    const Pen oldPen = dc.SelectPen(Pen::Solid(kWhite));
    // This mode keeps only the pixel bits that the mask lacks, so a second pass over the same
    // pixels darkens them no further.
    const int oldRop = dc.SetRop2(R2_MASKNOTPEN);
    dc.FillRgn(Region(area), Brush::Solid(mask));
    dc.SetRop2(oldRop);
    dc.DrawFocusRect(area);
    dc.SetRop2(R2_WHITE);
    dc.SelectPen(oldPen);
    // The caller's mode has to be back here, since RedrawRow and RedrawColumn pass one DC on from
    // cell to cell.
    dc.SetRop2(oldRop);
}

}  // namespace

void CGridCtrl::OnPaint(DeviceContext& dc)
{
    Rect clip;
    dc.GetClipBox(&clip);
    if (m_bDoubleBuffer && !clip.IsEmpty()) {
        DeviceContext memory;
        memory.SelectBitmap(dc.CreateCompatibleBitmap(clip.Width(), clip.Height()));
        // Shifts the origin so that OnDraw can use client coordinates although the bitmap covers
        // the clip box only: a clip starting at (100, 40) puts that point at the bitmap's first
        // pixel.
        memory.SetWindowOrg(clip.left, clip.top);
        memory.SelectFont(dc.CurrentFont());
        // OnDraw may return without drawing anything, and the copy below would then show whatever
        // the new bitmap held.
        memory.FillSolidRect(clip, dc.GetBkColor());
        OnDraw(memory);
        dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memory, clip.left, clip.top, SRCCOPY);
    } else {
        OnDraw(dc);
    }
    // Comes after the copy, because the highlight works on pixels that are already on the target.
    DrawRowHighlight(m_idCurrentCell.row, m_idCurrentCell.col, &dc);
}

void CGridCtrl::OnDraw(DeviceContext& dc)
{
    Rect clip;
    if (!m_bAllowDraw || dc.GetClipBox(&clip) == 0)
        return;
    EraseBkgnd(dc);
    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    const CCellID topLeft = GetTopLeftNonFixedCell();
    Rect visRect;
    const CCellRange visible = GetVisibleNonFixedCellRange(&visRect);
    // Sent before the first cell is asked for, so that the owner can fetch the whole visible block
    // at once; a range of -1 follows when the drawing is over.
    if (m_bVirtualMode)
        SendCacheHintToParent(visible);
    // The corner where fixed rows and columns meet is drawn without the clip test. The bands after
    // it are the fixed columns, the fixed rows and the scrolled cells, and they start at the
    // top-left cell in the directions that scroll.
    DrawBand(dc, clip, 0, m_nFixedRows - 1, 0, 0, m_nFixedCols - 1, 0, false);
    DrawBand(dc, clip, topLeft.row, visible.maxRow, fixedHeight, 0, m_nFixedCols - 1, 0, true);
    DrawBand(dc, clip, 0, m_nFixedRows - 1, 0, topLeft.col, visible.maxCol, fixedWidth, true);
    DrawBand(dc, clip, topLeft.row, visible.maxRow, fixedHeight, topLeft.col, visible.maxCol, fixedWidth, true);
    DrawGridLines(dc, visRect, visible);
    if (m_bVirtualMode)
        SendCacheHintToParent({-1, -1, -1, -1});
}

// Cells from (firstRow, firstCol) at (left, top) on, each next one past the previous one's
// last pixel; hidden rows and columns take no room.
void CGridCtrl::DrawBand(DeviceContext& dc, const Rect& clip, int firstRow, int lastRow, int top, int firstCol,
                         int lastCol, int left, bool clipTest)
{
    if (firstRow < 0 || firstCol < 0)
        return;
    Rect rect;
    // The edges are inclusive, so the walk starts one pixel before the band. With top 20 and rows
    // of 20 pixels the first row covers 20 to 39 and the next 40 to 59.
    rect.bottom = top - 1;
    for (int row = firstRow; row <= lastRow && row < m_nRows; ++row) {
        const int height = GetRowHeight(row);
        if (height <= 0)
            continue;
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + height - 1;
        if (clipTest && rect.top > clip.bottom)
            break;
        // A row before the clip is skipped only after rect has moved past it, which keeps the rows
        // below in place; a row beyond the clip ends the loop instead.
        if (clipTest && rect.bottom < clip.top)
            continue;
        // Each row walks its columns from the left edge again, as rect is shared by the rows.
        rect.right = left - 1;
        for (int col = firstCol; col <= lastCol && col < m_nCols; ++col) {
            const int width = GetColumnWidth(col);
            if (width <= 0)
                continue;
            rect.left = rect.right + 1;
            rect.right = rect.left + width - 1;
            if (clipTest && rect.left > clip.right)
                break;
            if (clipTest && rect.right < clip.left)
                continue;
            // Where there is no cell object, the colour laid down by EraseBkgnd stays.
            if (CGridCellBase* cell = GetCell(row, col)) {
                cell->SetCoords(row, col);
                cell->Draw(dc, row, col, rect, m_fixedColors, false, true);
            }
        }
    }
}

// Runs after the cells, so the lines lie over each cell's last pixel column and row. With a fixed
// width of 50 and a column of 80 the cell covers 50 to 129 and its line stands at 129. Hidden
// columns and rows get no line, and the fixed bands are left out.
void CGridCtrl::DrawGridLines(DeviceContext& dc, const Rect& visRect, const CCellRange& visible)
{
    const int fixedHeight = GetFixedRowHeight();
    const int fixedWidth = GetFixedColumnWidth();
    const Pen old = dc.SelectPen(Pen::Solid(m_crGridLineColour));
    if ((m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) && visible.minCol >= 0) {
        for (int col = visible.minCol, x = fixedWidth; col <= visible.maxCol; ++col) {
            const int width = GetColumnWidth(col);
            if (width <= 0)
                continue;
            x += width;
            dc.MoveTo(x - 1, fixedHeight);
            dc.LineTo(x - 1, visRect.bottom);
        }
    }
    if ((m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) && visible.minRow >= 0) {
        for (int row = visible.minRow, y = fixedHeight; row <= visible.maxRow; ++row) {
            const int height = GetRowHeight(row);
            if (height <= 0)
                continue;
            y += height;
            dc.MoveTo(fixedWidth, y - 1);
            dc.LineTo(visRect.right, y - 1);
        }
    }
    dc.SelectPen(old);
}

void CGridCtrl::EraseBkgnd(DeviceContext& dc)
{
    Rect clip;
    if (dc.GetClipBox(&clip) == 0)
        return;
    Rect visRect;
    GetVisibleNonFixedCellRange(&visRect);
    const int fixedWidth = GetFixedColumnWidth();
    const int fixedHeight = GetFixedRowHeight();
    if (clip.left < fixedWidth && clip.top < fixedHeight)
        dc.FillSolidRect({clip.left, clip.top, fixedWidth, fixedHeight}, m_cellFixedRowColDef->GetBackClr());
    if (clip.left < fixedWidth && clip.top < visRect.bottom)
        dc.FillSolidRect({clip.left, clip.top, fixedWidth, visRect.bottom}, m_cellFixedColDef->GetBackClr());
    if (clip.top < fixedHeight && clip.right > fixedWidth && clip.left < visRect.right)
        dc.FillSolidRect({fixedWidth - 1, clip.top, visRect.right, fixedHeight}, m_cellFixedRowDef->GetBackClr());
    // The intersection and the two max calls keep the default cell colour inside the scrolled area
    // and off the fixed bands.
    const Rect common = visRect.Intersect(clip);
    if (!common.IsEmpty())
        dc.FillSolidRect(
            {std::max(common.left, fixedWidth), std::max(common.top, fixedHeight), common.right, common.bottom},
            m_cellDefault->GetBackClr());
    // The strip right of the cells takes the clip's full height; the strip below them ends at
    // visRect.right, so the two do not overlap.
    if (visRect.right < clip.right)
        dc.FillSolidRect({visRect.right, clip.top, clip.right, clip.bottom}, m_crGridBkColour);
    if (visRect.bottom < clip.bottom && clip.left < visRect.right)
        dc.FillSolidRect({clip.left, visRect.bottom, visRect.right, clip.bottom}, m_crGridBkColour);
}

// The flag does not nest: one call with true turns drawing on again, however many calls turned it
// off. The whole window is then invalidated, because requests made in the meantime were dropped.
void CGridCtrl::SetRedraw(bool allowDraw, bool resetScrollBars)
{
    if (allowDraw && !m_bAllowDraw) {
        m_bAllowDraw = true;
        if (HasWindow())
            InvalidateRect(Handle(), nullptr, true);
    }
    m_bAllowDraw = allowDraw;
    // Needs the new flag in place, as ResetScrollBars leaves early while drawing is off.
    if (resetScrollBars)
        ResetScrollBars();
}

bool CGridCtrl::InvalidateCell(int nRow, int nCol)
{
    Rect rect;
    if (!HasWindow() || !m_bAllowDraw || !IsValid(nRow, nCol) || !IsCellVisible(nRow, nCol) ||
        !GetCellRect(nRow, nCol, &rect))
        return false;
    // The cell rectangle includes its last pixel, while InvalidateRect takes an exclusive right
    // and bottom: 50 to 129 becomes 50 to 130.
    const Rect area{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    InvalidateRect(Handle(), &area, true);
    return true;
}

bool CGridCtrl::InvalidateCellRange(const CCellRange& range)
{
    if (!HasWindow() || !m_bAllowDraw || !IsValid(range))
        return false;
    const CCellRange visible = GetVisibleNonFixedCellRange();
    // Only the part in view is worth a repaint: rows 2 to 50 with 10 to 30 visible leave 10 to 30.
    const CCellRange common(std::max(range.minRow, visible.minRow), std::max(range.minCol, visible.minCol),
                            std::min(range.maxRow, visible.maxRow), std::min(range.maxCol, visible.maxCol));
    Rect rect;
    if (!GetCellRangeRect(common, &rect))
        return false;
    const Rect area{rect.left, rect.top, rect.right + 1, rect.bottom + 1};
    InvalidateRect(Handle(), &area, true);
    return true;
}

// Frames the row from its first to its last column, on the given DC or at once on the window. True
// does not mean that something was drawn: a fixed row, or a grid that has fixed columns, gets no
// highlight and still returns true.
bool CGridCtrl::DrawRowHighlight(int nRow, int nCol, DeviceContext* dc)
{
    if (!m_bAllowDraw || !IsCellVisible(nRow, nCol))
        return false;
    Rect first;
    Rect last;
    if (!GetCellRect(nRow, 0, &first) || !GetCellRect(nRow, m_nCols - 1, &last))
        return false;
    if (nRow < m_nFixedRows || m_nFixedCols > 0 || !GetCell(nRow, 0))
        return true;
    const Rect row{first.left, first.top, last.right, last.bottom};
    if (dc) {
        DrawHighlight(*dc, row, kRowHighlightMask);
        return true;
    }
    WindowDC windowDc(Handle());
    DrawHighlight(windowDc.Dc(), row, kRowHighlightMask);
    return true;
}

// Lays the cell highlight over the pixels already shown, without calling the cell's Draw. Fixed
// cells are left as they are and count as success.
bool CGridCtrl::RedrawCell(int nRow, int nCol, DeviceContext* dc)
{
    Rect rect;
    if (!m_bAllowDraw || !IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, &rect))
        return false;
    if (IsCellFixed(nRow, nCol) || !GetCell(nRow, nCol))
        return true;
    if (dc) {
        DrawHighlight(*dc, rect, kCellHighlightMask);
        return true;
    }
    WindowDC windowDc(Handle());
    DrawHighlight(windowDc.Dc(), rect, kCellHighlightMask);
    return true;
}

bool CGridCtrl::RedrawRow(int nRow)
{
    if (!HasWindow())
        return false;
    WindowDC windowDc(Handle());
    // RedrawCell stands left of the && below, so the remaining cells are still tried after one has
    // failed. One cell out of view is enough to make the result false.
    bool all = true;
    for (int col = 0; col < m_nCols; ++col)
        all = RedrawCell(nRow, col, &windowDc.Dc()) && all;
    return all;
}

bool CGridCtrl::RedrawColumn(int nCol)
{
    if (!HasWindow())
        return false;
    // One window DC serves the whole column instead of one per cell.
    WindowDC windowDc(Handle());
    bool all = true;
    for (int row = 0; row < m_nRows; ++row)
        all = RedrawCell(row, nCol, &windowDc.Dc()) && all;
    return all;
}
