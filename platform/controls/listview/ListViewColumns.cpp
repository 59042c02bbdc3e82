/*
 * Manages the list's columns, which live in two places: the header child holds headings, widths
 * and formats, while m_items holds the cells. LVCOLUMN records are translated to HDITEM ones;
 * changes go to the header as messages and reads go straight to its object. Inserting and deleting
 * ask the header first and touch the cells only once it has agreed, so a refusal leaves them as
 * they were.
 */
#include "platform/controls/listview/HeaderControl.h"
#include "platform/controls/listview/ListViewControl.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>

namespace platform {

namespace {

// The header item for a column record: the list's column formats are the header's alignments.
HDITEM HeaderItemOf(const LVCOLUMN& record, int currentFormat)
{
    HDITEM item;
    if (record.mask & LVCF_WIDTH) {
        item.mask |= HDI_WIDTH;
        item.cxy = record.cx;
    }
    if (record.mask & LVCF_TEXT) {
        item.mask |= HDI_TEXT;
        item.pszText = record.pszText;
    }
    if (record.mask & LVCF_FMT) {
        item.mask |= HDI_FORMAT;
        // Only the alignment bits are replaced, so sort marks and HDF_STRING survive: a current
        // 0x4200 with LVCFMT_RIGHT gives 0x4201.
        item.fmt = (currentFormat & ~HDF_JUSTIFYMASK) | (record.fmt & LVCFMT_JUSTIFYMASK);
    }
    return item;
}

}  // namespace

int ListViewControl::GetColumnCount() const
{
    return Header() ? Header()->GetItemCount() : 0;
}

int ListViewControl::InsertColumn(int column, const LVCOLUMN& record)
{
    if (!m_header || column < 0)
        return -1;
    HDITEM item = HeaderItemOf(record, HDF_LEFT | HDF_STRING);
    if (!(record.mask & LVCF_FMT))
        item.fmt = HDF_LEFT | HDF_STRING;
    item.mask |= HDI_FORMAT | HDI_WIDTH;
    // Without a width the column is made to fit its heading plus padding on both sides, or gets 0
    // if there is no heading either.
    if (!(record.mask & LVCF_WIDTH)) {
        DeviceContext measure;
        measure.SelectFont(GetFont());
        item.cxy = record.pszText && (record.mask & LVCF_TEXT)
                       ? measure.GetTextExtent(record.pszText).cx + 2 * kListTextPadding
                       : 0;
    }
    column = static_cast<int>(
        SendMessage(m_header, HDM_INSERTITEM, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item)));
    if (column < 0)
        return -1;
    // The index the header answered, not the one asked for, places the new cells, which keeps them
    // under their heading.
    m_items.InsertColumn(column);
    Relayout();
    Invalidate(true);
    return column;
}

int ListViewControl::InsertColumn(int column, std::u16string_view heading, int format, int width)
{
    // The record needs a writable, zero-terminated pointer, which a view cannot promise; this copy
    // lives until the nested call returns.
    std::u16string text(heading);
    LVCOLUMN record;
    // A negative width leaves LVCF_WIDTH out, so the other overload measures the heading instead.
    record.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0u);
    record.pszText = text.data();
    record.fmt = format;
    record.cx = width;
    return InsertColumn(column, record);
}

bool ListViewControl::SetColumn(int column, const LVCOLUMN& record)
{
    HDITEM current;
    current.mask = HDI_FORMAT;
    if (!Header() || !Header()->GetItem(column, &current))
        return false;
    HDITEM item = HeaderItemOf(record, current.fmt);
    return SendMessage(m_header, HDM_SETITEM, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item)) != 0;
}

bool ListViewControl::GetColumn(int column, LVCOLUMN* record) const
{
    HDITEM item;
    item.mask = HDI_WIDTH | HDI_FORMAT | ((record && (record->mask & LVCF_TEXT)) ? uint32_t{HDI_TEXT} : 0u);
    if (record) {
        item.pszText = record->pszText;
        item.cchTextMax = record->cchTextMax;
    }
    // The null test comes after the header record is prepared, so the lines above guard their own
    // uses of record.
    if (!record || !Header() || !Header()->GetItem(column, &item))
        return false;
    if (record->mask & LVCF_WIDTH)
        record->cx = item.cxy;
    if (record->mask & LVCF_FMT)
        record->fmt = item.fmt & LVCFMT_JUSTIFYMASK;
    if (record->mask & LVCF_SUBITEM)
        record->iSubItem = column;
    if (record->mask & LVCF_ORDER)
        record->iOrder = column;
    return true;
}

bool ListViewControl::DeleteColumn(int column)
{
    if (!m_header || !SendMessage(m_header, HDM_DELETEITEM, static_cast<WPARAM>(column), 0))
        return false;
    m_items.EraseColumn(column);
    Relayout();
    Invalidate(true);
    return true;
}

int ListViewControl::FitColumnWidth(int column, bool withHeading) const
{
    DeviceContext measure;
    measure.SelectFont(GetFont());
    int widest = withHeading && Header() ? measure.GetTextExtent(Header()->GetItemText(column)).cx : 0;
    for (int i = 0; i < m_items.Count(); ++i)
        widest = std::max(widest, measure.GetTextExtent(m_items.Text(i, column)).cx);
    const ListLayout layout = Layout();
    // Column 0 also holds the images before its label, so the label's offset within the cell is
    // added: a label starting 20 pixels in adds 20.
    const int images = column == 0 ? LabelRect(layout, 0).left - CellBounds(layout, 0, 0).left : 0;
    return widest + 2 * kListTextPadding + images;
}

bool ListViewControl::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= GetColumnCount())
        return false;
    // These two are the negative values -1 and -2, so they must be resolved before the clamp to 0
    // below.
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER)
        width = FitColumnWidth(column, width == LVSCW_AUTOSIZE_USEHEADER);
    HDITEM item;
    item.mask = HDI_WIDTH;
    item.cxy = std::max(width, 0);
    return SendMessage(m_header, HDM_SETITEM, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item)) != 0;
}

int ListViewControl::GetColumnWidth(int column) const
{
    return Header() ? Header()->GetItemWidth(column) : 0;
}

}  // namespace platform
