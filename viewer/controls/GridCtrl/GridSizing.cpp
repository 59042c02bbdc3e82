#include "controls/GridCtrl/GridCtrl.h"

#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBar.h"

#include <algorithm>
#include <numeric>

using namespace platform;

namespace {

constexpr int kLayoutMagic = 0x05FD4E64;
constexpr int kAutoSizeFixed = 0x1;
constexpr int kAutoSizeOthers = 0x2;

// Adds `difference` spread evenly over the sizes at `indexes`: the quotient to each, then the
// remainder one unit at a time from the first (a zero size uses up its turn unchanged). Sizes
// never drop below zero.
void Spread(std::vector<int>& sizes, const std::vector<int>& indexes, int difference)
{
    if (indexes.empty())
        return;
    const int count = static_cast<int>(indexes.size());
    for (int index : indexes)
        sizes[static_cast<size_t>(index)] = std::max(0, sizes[static_cast<size_t>(index)] + difference / count);
    const int remainder = std::abs(difference) % count;
    for (int i = 0; i < remainder; ++i) {
        int& size = sizes[static_cast<size_t>(indexes[static_cast<size_t>(i)])];
        if (size != 0)
            size = std::max(0, size + (difference > 0 ? 1 : -1));
    }
}

}  // namespace

int CGridCtrl::GetRowHeight(int nRow) const
{
    return nRow >= 0 && nRow < m_nRows ? m_arRowHeights[static_cast<size_t>(nRow)] : -1;
}

bool CGridCtrl::SetRowHeight(int nRow, int height)
{
    if (nRow < 0 || nRow >= m_nRows || height < 0)
        return false;
    m_arRowHeights[static_cast<size_t>(nRow)] = height;
    ResetScrollBars();
    return true;
}

int CGridCtrl::GetColumnWidth(int nCol) const
{
    return nCol >= 0 && nCol < m_nCols ? m_arColWidths[static_cast<size_t>(m_arColOrder[static_cast<size_t>(nCol)])]
                                       : -1;
}

bool CGridCtrl::SetColumnWidth(int nCol, int width)
{
    if (nCol < 0 || nCol >= m_nCols || width < 0)
        return false;
    m_arColWidths[static_cast<size_t>(m_arColOrder[static_cast<size_t>(nCol)])] = width;
    ResetScrollBars();
    return true;
}

int CGridCtrl::GetFixedRowHeight() const
{
    return std::accumulate(m_arRowHeights.begin(), m_arRowHeights.begin() + m_nFixedRows, 0);
}

int CGridCtrl::GetFixedColumnWidth() const
{
    int width = 0;
    for (int col = 0; col < m_nFixedCols; ++col)
        width += GetColumnWidth(col);
    return width;
}

int CGridCtrl::GetVirtualHeight() const
{
    return std::accumulate(m_arRowHeights.begin(), m_arRowHeights.end(), 0);
}
int CGridCtrl::GetVirtualWidth() const
{
    return std::accumulate(m_arColWidths.begin(), m_arColWidths.end(), 0);
}

Size CGridCtrl::GetTextExtent(int nRow, int nCol, const std::u16string& text) const
{
    const CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetTextExtent(text) : Size{};
}

bool CGridCtrl::AutoSizeRow(int nRow, bool resetScroll)
{
    if (nRow < 0 || nRow >= m_nRows || GetRowHeight(nRow) <= 0)
        return false;
    if (m_bVirtualMode)
        SendCacheHintToParent({nRow, 0, nRow, m_nCols - 1});
    DeviceContext dc;
    int height = 0;
    for (int col = 0; col < m_nCols; ++col)
        if (const CGridCellBase* cell = GetCell(nRow, col))
            height = std::max(height, cell->GetCellExtent(&dc).cy);
    if (m_bVirtualMode)
        SendCacheHintToParent({-1, -1, -1, -1});
    m_arRowHeights[static_cast<size_t>(nRow)] = height;
    if (resetScroll)
        ResetScrollBars();
    return true;
}

bool CGridCtrl::AutoSizeColumn(int nCol, int autoSizeStyle, bool resetScroll)
{
    if (nCol < 0 || nCol >= m_nCols || GetColumnWidth(nCol) <= 0)
        return false;
    const int style = (autoSizeStyle ? autoSizeStyle : m_nAutoSizeColumnStyle) & (kAutoSizeFixed | kAutoSizeOthers);
    const int first = (style & kAutoSizeFixed) ? 0 : m_nFixedRows;
    const int last = (style & kAutoSizeOthers) ? m_nRows - 1 : m_nFixedRows - 1;
    if (m_bVirtualMode)
        SendCacheHintToParent({first, nCol, last, nCol});
    DeviceContext dc;
    int width = 0;
    for (int row = first; row <= last; ++row)
        if (const CGridCellBase* cell = GetCell(row, nCol))
            width = std::max(width, cell->GetCellExtent(&dc).cx);
    if (m_bVirtualMode)
        SendCacheHintToParent({-1, -1, -1, -1});
    SetColumnWidth(nCol, width);
    if (resetScroll)
        ResetScrollBars();
    return true;
}

void CGridCtrl::AutoSizeRows()
{
    for (int row = 0; row < m_nRows; ++row)
        if (GetRowHeight(row) > 0)
            AutoSizeRow(row, false);
    ResetScrollBars();
}

void CGridCtrl::AutoSizeColumns(int autoSizeStyle)
{
    for (int col = 0; col < m_nCols; ++col)
        if (GetColumnWidth(col) > 0)
            AutoSizeColumn(col, autoSizeStyle, false);
    ResetScrollBars();
}

void CGridCtrl::AutoSize(int autoSizeStyle)
{
    const int style = (autoSizeStyle ? autoSizeStyle : m_nAutoSizeColumnStyle) & (kAutoSizeFixed | kAutoSizeOthers);
    const int first = (style & kAutoSizeFixed) ? 0 : m_nFixedRows;
    const int last = (style & kAutoSizeOthers) ? m_nRows - 1 : m_nFixedRows - 1;
    DeviceContext dc;
    for (int row = first; row <= last; ++row)
        if (GetRowHeight(row) > 0)
            m_arRowHeights[static_cast<size_t>(row)] = 1;
    for (int col = 0; col < m_nCols; ++col) {
        if (GetColumnWidth(col) <= 0)
            continue;
        int width = 0;
        for (int row = first; row <= last; ++row) {
            const CGridCellBase* cell = GetRowHeight(row) > 0 ? GetCell(row, col) : nullptr;
            if (!cell)
                continue;
            const Size extent = cell->GetCellExtent(&dc);
            width = std::max(width, extent.cx);
            int& height = m_arRowHeights[static_cast<size_t>(row)];
            height = std::max(height, extent.cy);
        }
        SetColumnWidth(col, width);
    }
    ResetScrollBars();
    Refresh();
}

void CGridCtrl::ExpandColumnsToFit(bool expandFixed)
{
    if (!HasWindow() || m_nCols == 0 || (!expandFixed && m_nCols <= m_nFixedCols))
        return;
    if (m_nBarState & 0x1)
        EnableScrollBars(SB_HORZ, false);
    std::vector<int> affected;
    for (int col = expandFixed ? 0 : m_nFixedCols; col < m_nCols; ++col)
        if (GetColumnWidth(col) != 0)
            affected.push_back(m_arColOrder[static_cast<size_t>(col)]);
    if (affected.empty())
        return;
    Rect client;
    GetClientRect(Handle(), &client);
    Spread(m_arColWidths, affected, client.Width() - GetVirtualWidth());
    if (m_bAllowDraw && HasWindow())
        InvalidateRect(Handle(), nullptr, true);
    ResetScrollBars();
}

void CGridCtrl::ExpandRowsToFit(bool expandFixed)
{
    if (!HasWindow() || m_nRows == 0 || (!expandFixed && m_nRows <= m_nFixedRows))
        return;
    if (m_nBarState & 0x2)
        EnableScrollBars(SB_VERT, false);
    std::vector<int> affected;
    for (int row = expandFixed ? 0 : m_nFixedRows; row < m_nRows; ++row)
        if (GetRowHeight(row) != 0)
            affected.push_back(row);
    if (affected.empty())
        return;
    Rect client;
    GetClientRect(Handle(), &client);
    Spread(m_arRowHeights, affected, client.Height() - GetVirtualHeight());
    if (m_bAllowDraw && HasWindow())
        InvalidateRect(Handle(), nullptr, true);
    ResetScrollBars();
}

void CGridCtrl::ExpandLastColumn()
{
    int last = m_nCols - 1;
    while (last >= 0 && GetColumnWidth(last) == 0)
        --last;
    if (last <= 0 || !HasWindow())
        return;
    if (m_nBarState & 0x1)
        EnableScrollBars(SB_HORZ, false);
    Rect client;
    GetClientRect(Handle(), &client);
    const int difference = client.Width() - GetVirtualWidth();
    if (difference > 0) {
        SetColumnWidth(last, GetColumnWidth(last) + difference);
        if (HasWindow())
            InvalidateRect(Handle(), nullptr, true);
    }
    ResetScrollBars();
}

void CGridCtrl::ExpandToFit(bool expandFixed)
{
    ExpandColumnsToFit(expandFixed);
    ExpandRowsToFit(expandFixed);
    ExpandColumnsToFit(expandFixed);
    Refresh();
}

void CGridCtrl::AutoFill()
{
    if (!HasWindow())
        return;
    Rect client;
    GetClientRect(Handle(), &client);
    SetColumnCount(client.Width() / m_cellDefault->GetWidth() + 1);
    SetRowCount(client.Height() / m_cellDefault->GetHeight() + 1);
    SetFixedRowCount(1);
    SetFixedColumnCount(1);
    ExpandToFit(true);
    Refresh();
}

std::vector<int> CGridCtrl::GetLayout() const
{
    std::vector<int> block{kLayoutMagic, m_nCols};
    block.insert(block.end(), m_arColOrder.begin(), m_arColOrder.end());
    block.insert(block.end(), m_arColWidths.begin(), m_arColWidths.end());
    return block;
}

void CGridCtrl::SetLayout(const std::vector<int>& block)
{
    const size_t columns = static_cast<size_t>(m_nCols);
    if (block.size() != 2 + 2 * columns || block[0] != kLayoutMagic || block[1] != m_nCols)
        return;
    // An order that is not a permutation of the columns would read widths outside the grid.
    std::vector<int> order(block.begin() + 2, block.begin() + 2 + static_cast<long>(columns));
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < columns; ++i)
        if (sorted[i] != static_cast<int>(i))
            return;
    std::copy_n(block.begin() + 2, columns, m_arColOrder.begin());
    std::copy_n(block.begin() + 2 + static_cast<long>(columns), columns, m_arColWidths.begin());
}
