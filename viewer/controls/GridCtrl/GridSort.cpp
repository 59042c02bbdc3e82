#include "controls/GridCtrl/GridCtrl.h"

#include <climits>
#include <cstdlib>

using namespace platform;

namespace {

// A decimal number at the start of the text, as the C runtime reads one: leading white
// space, one sign, digits up to the first other character; 0 without digits; clamped to the
// 32-bit range.
int ToInt(const std::u16string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

int CGridCtrl::TextCompare(const CGridCellBase* first, const CGridCellBase* second, LPARAM)
{
    if (!first || !second)
        return 0;
    const std::u16string a = first->GetText();
    const std::u16string b = second->GetText();
    const int order = a.compare(b);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int CGridCtrl::NumericCompare(const CGridCellBase* first, const CGridCellBase* second, LPARAM)
{
    if (!first || !second)
        return 0;
    const int a = ToInt(first->GetText());
    const int b = ToInt(second->GetText());
    return a < b ? -1 : a > b ? 1 : 0;
}

void CGridCtrl::SetSortColumn(int nCol)
{
    if (m_nSortColumn >= 0)
        InvalidateCell(0, m_nSortColumn);
    m_nSortColumn = nCol;
    if (nCol >= 0)
        InvalidateCell(0, nCol);
}

bool CGridCtrl::SortItems(int nCol, bool ascending, LPARAM data)
{
    return SortItems(m_pfnCompare ? m_pfnCompare : TextCompare, nCol, ascending, data);
}

bool CGridCtrl::SortTextItems(int nCol, bool ascending, LPARAM data)
{
    return SortItems(TextCompare, nCol, ascending, data);
}

bool CGridCtrl::SortItems(CompareFunction compare, int nCol, bool ascending, LPARAM data)
{
    SetSortColumn(nCol);
    m_bAscending = ascending;
    ResetSelectedRange();
    return SortRange(compare, nCol, ascending, data, m_nFixedRows, -1);
}

void CGridCtrl::SwapRows(int first, int second)
{
    std::swap(m_rowData[static_cast<size_t>(first)], m_rowData[static_cast<size_t>(second)]);
    std::swap(m_arRowHeights[static_cast<size_t>(first)], m_arRowHeights[static_cast<size_t>(second)]);
}

bool CGridCtrl::SortRange(CompareFunction compare, int nCol, bool ascending, LPARAM data, int low, int high)
{
    if (nCol >= m_nCols || !compare)
        return false;
    if (high == -1)
        high = m_nRows - 1;
    if (high <= low || m_bVirtualMode)
        return false;
    const CGridCellBase* pivot = GetCell((low + high) / 2, nCol);
    const int sign = ascending ? 1 : -1;
    int lo = low;
    int hi = high;
    while (lo <= hi) {
        while (lo < high && sign * compare(GetCell(lo, nCol), pivot, data) < 0)
            ++lo;
        while (hi > low && sign * compare(GetCell(hi, nCol), pivot, data) > 0)
            --hi;
        if (lo <= hi) {
            if (compare(GetCell(lo, nCol), GetCell(hi, nCol), data) != 0)
                SwapRows(lo, hi);
            ++lo;
            --hi;
        }
    }
    if (low < hi)
        SortRange(compare, nCol, ascending, data, low, hi);
    if (lo < high)
        SortRange(compare, nCol, ascending, data, lo, high);
    return true;
}
