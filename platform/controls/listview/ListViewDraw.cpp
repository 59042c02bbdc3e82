/*
 * Paints the rows and lets the parent step in through NM_CUSTOMDRAW at three levels: the whole
 * list, each row and each cell. The answer at one level decides whether the next is asked at all.
 * Colours travel the same way, as each cell starts from the row's record as the parent left it.
 * Grid lines go over the finished rows, and the list's postpaint stage comes after them.
 */
#include "platform/controls/listview/HeaderControl.h"
#include "platform/controls/listview/ListViewControl.h"
#include "platform/controls/listview/ListViewPaint.h"

namespace platform {

LRESULT ListViewControl::CustomDraw(NMLVCUSTOMDRAW& record, DeviceContext& dc, uint32_t stage) const
{
    // The record is passed by reference, so colours the parent changes in it are seen by the
    // caller, and the returned CDRF_ bits steer what is drawn next.
    record.nmcd.dwDrawStage = stage;
    record.nmcd.hdc = &dc;
    return Notify(record.nmcd.hdr, NM_CUSTOMDRAW);
}

void ListViewControl::OnPaint(DeviceContext& dc)
{
    Rect client;
    GetClientRect(Handle(), &client);
    NMLVCUSTOMDRAW whole;
    whole.nmcd.rc = client;
    whole.clrText = m_textColor;
    whole.clrTextBk = m_textBkColor;
    const LRESULT prepaint = CustomDraw(whole, dc, CDDS_PREPAINT);
    // Leaves before the background fill, so the parent must paint everything itself, and no
    // postpaint stage follows.
    if (prepaint & CDRF_SKIPDEFAULT)
        return;
    const Rect items{client.left, m_headerHeight, client.right, client.bottom};
    dc.FillSolidRect(items, m_bkColor);
    const ListLayout layout = Layout();
    // The extra row is the one cut off at the bottom edge. With top row 10, 8 rows a page and 100
    // items, last is 19 and rows 10 to 18 are painted.
    const int last = std::min(m_items.Count(), m_topIndex + CountPerPage(layout) + 1);
    for (int item = m_topIndex; item < last; ++item)
        PaintItem(dc, item, prepaint);
    if (m_exStyle & LVS_EX_GRIDLINES) {
        std::vector<int> rights;
        // Adds up right edges from the scrolled origin: a scroll of 30 with widths 100 and 50
        // gives lines at 70 and 120.
        int right = -m_scrollX;
        for (int width : layout.widths)
            rights.push_back(right += width);
        PaintListGridLines(dc, items, layout.top, m_rowHeight, rights, GetTheme().gridLine);
    }
    if (prepaint & CDRF_NOTIFYPOSTPAINT)
        CustomDraw(whole, dc, CDDS_POSTPAINT);
}

bool ListViewControl::ShowsSelection() const
{
    return Focused() || (Style() & LVS_SHOWSELALWAYS);
}

bool ListViewControl::HighlightsCell(int item, int column) const
{
    return (m_items.At(item).state & LVIS_SELECTED) && ShowsSelection() &&
           (column == 0 || (m_exStyle & LVS_EX_FULLROWSELECT));
}

ListViewControl::CellColors ListViewControl::ColorsOf(int item, int column, const NMLVCUSTOMDRAW& asked) const
{
    const Theme& theme = GetTheme();
    // Selection colours win over those the parent asked for. On other cells of a disabled list
    // grey replaces the asked text colour, but the asked background stays.
    if (HighlightsCell(item, column))
        return Focused() ? CellColors{theme.selectionText, theme.selection}
                         : CellColors{theme.selectionInactiveText, theme.selectionInactive};
    return {Enabled() ? asked.clrText : theme.grayText, asked.clrTextBk};
}

void ListViewControl::PaintItem(DeviceContext& dc, int item, LRESULT prepaint)
{
    NMLVCUSTOMDRAW record;
    const uint32_t state = m_items.At(item).state;
    record.nmcd.dwItemSpec = static_cast<uintptr_t>(item);
    record.nmcd.rc = RowBounds(Layout(), item);
    // The parent hears of a selection even when ShowsSelection hides it, but of the focus only
    // while the list has the keyboard.
    record.nmcd.uItemState = ((state & LVIS_SELECTED) ? uint32_t{CDIS_SELECTED} : 0u) |
                             ((state & LVIS_FOCUSED) && Focused() ? uint32_t{CDIS_FOCUS} : 0u);
    record.nmcd.lItemlParam = m_items.At(item).lParam;
    // Each row starts again from the list's colours, so what the parent sets for one row does not
    // reach the next.
    record.clrText = m_textColor;
    record.clrTextBk = m_textBkColor;
    // Bounds what the parent changes in the device context, such as a selected font, to this row.
    const int saved = dc.SaveDC();
    const LRESULT answer = (prepaint & CDRF_NOTIFYITEMDRAW) ? CustomDraw(record, dc, CDDS_ITEMPREPAINT) : 0;
    // Checked again because the parent may have deleted items while it handled the notification;
    // PaintCell does the same after its own.
    if (!(answer & CDRF_SKIPDEFAULT) && m_items.Valid(item)) {
        bool focusShown = !(answer & CDRF_SKIPPOSTPAINT);
        // PaintCell stands before the && so that the remaining cells are still painted once one
        // has turned the focus frame off. A single such cell hides it for the whole row.
        for (int column = 0; column < GetColumnCount(); ++column)
            focusShown = PaintCell(dc, item, column, answer, record) && focusShown;
        if (focusShown)
            PaintFocus(dc, item);
    }
    if (answer & CDRF_NOTIFYPOSTPAINT)
        CustomDraw(record, dc, CDDS_ITEMPOSTPAINT);
    dc.RestoreDC(saved);
}

bool ListViewControl::PaintCell(DeviceContext& dc, int item, int column, LRESULT itemAnswer, NMLVCUSTOMDRAW& itemRecord)
{
    // A copy, so colours set for one cell do not spread to the next. Changes to the device context
    // do last until PaintItem restores it.
    NMLVCUSTOMDRAW record = itemRecord;
    LRESULT answer = 0;
    if (itemAnswer & CDRF_NOTIFYSUBITEMDRAW) {
        record.iSubItem = column;
        record.nmcd.rc = CellBounds(Layout(), item, column);
        answer = CustomDraw(record, dc, CDDS_ITEMPREPAINT | CDDS_SUBITEM);
    }
    if (!(answer & CDRF_SKIPDEFAULT) && m_items.Valid(item))
        PaintCellContent(dc, item, column, ColorsOf(item, column, record));
    if (answer & CDRF_NOTIFYPOSTPAINT)
        CustomDraw(record, dc, CDDS_ITEMPOSTPAINT | CDDS_SUBITEM);
    return !(answer & CDRF_SKIPPOSTPAINT);
}

void ListViewControl::PaintCellContent(DeviceContext& dc, int item, int column, const CellColors& colors)
{
    const ListLayout layout = Layout();
    const Rect cell = CellBounds(layout, item, column);
    // Skips cells of no width and those scrolled out of sight: one from -120 to -20 ends left of
    // the client area.
    if (cell.IsEmpty() || cell.right <= 0 || cell.left >= layout.client.cx)
        return;
    const int saved = dc.SaveDC();
    // Keeps long text and images from running into the neighbouring cells.
    dc.IntersectClipRect(cell);
    ListCellLook look;
    // A row may hold fewer texts than there are columns; the missing ones are drawn as empty.
    look.text = m_items.At(item).texts.size() > static_cast<size_t>(column)
                    ? std::u16string_view(m_items.At(item).texts[static_cast<size_t>(column)])
                    : std::u16string_view();
    look.textColor = colors.text;
    look.backColor = colors.back;
    look.image = m_items.Image(item, column);
    if (column == 0) {
        // Without full row select the highlight covers the label alone and leaves the images
        // before it on the plain background.
        look.fill = HighlightsCell(item, 0) && !(m_exStyle & LVS_EX_FULLROWSELECT) ? LabelRect(layout, item) : cell;
        look.icon = IconRect(layout, item);
        look.label = LabelRect(layout, item);
        look.images = m_smallImages;
    } else {
        HDITEM format;
        format.mask = HDI_FORMAT;
        Header()->GetItem(column, &format);
        look.alignment = format.fmt;
        look.fill = cell;
        look.label = cell;
        if ((m_exStyle & LVS_EX_SUBITEMIMAGES) && m_smallImages && look.image >= 0) {
            look.images = m_smallImages;
            look.icon = {cell.left + kListIconGap, cell.top, cell.left + kListIconGap + layout.iconWidth, cell.bottom};
            // The text moves past the image: with a cell at 100, a gap of 4 and an icon 16 wide,
            // the icon spans 104 to 120 and the label starts at 124.
            look.label.left = look.icon.right + kListIconGap;
        }
    }
    PaintListCell(dc, look);
    // Drawn after the cell, whose fill can cover the place of the state image.
    if (column == 0)
        PaintStateImage(dc, item, StateIconRect(layout, item));
    dc.RestoreDC(saved);
}

void ListViewControl::PaintStateImage(DeviceContext& dc, int item, const Rect& area)
{
    const uint32_t index = StateImageIndexOf(m_items.At(item).state);
    if (m_stateImages) {
        if (index > 0) {
            // Centres the image in the row: in an area from 40 to 60 an image 16 high starts at
            // 42. State indexes count from 1, with 0 for none, hence the - 1 below.
            const int y = area.top + (area.Height() - m_stateImages->ImageSize().cy) / 2;
            m_stateImages->Draw(dc, static_cast<int>(index) - 1, area.left, y, ILD_TRANSPARENT);
        }
        // A state image list takes the place of the drawn check boxes, even for an item with no
        // state image.
        return;
    }
    if ((m_exStyle & LVS_EX_CHECKBOXES) && index > 0)
        PaintListCheckBox(dc, area, GetCheck(item), Enabled(), GetTheme());
}

void ListViewControl::PaintFocus(DeviceContext& dc, int item)
{
    if (!(m_items.At(item).state & LVIS_FOCUSED) || !Focused())
        return;
    const ListLayout layout = Layout();
    const Rect area = (m_exStyle & LVS_EX_FULLROWSELECT) ? RowBounds(layout, item) : LabelRect(layout, item);
    if (area.IsEmpty())
        return;
    // A dotted frame in the outline colour, one pixel inside the focused area.
    for (int x = area.left; x < area.right; x += 2) {
        // Right and bottom lie outside the area, hence the - 1. An area from 10 to 16 gets dots at
        // x = 10, 12 and 14.
        dc.FillSolidRect({x, area.top, x + 1, area.top + 1}, m_outlineColor);
        dc.FillSolidRect({x, area.bottom - 1, x + 1, area.bottom}, m_outlineColor);
    }
    for (int y = area.top; y < area.bottom; y += 2) {
        dc.FillSolidRect({area.left, y, area.left + 1, y + 1}, m_outlineColor);
        dc.FillSolidRect({area.right - 1, y, area.right, y + 1}, m_outlineColor);
    }
}

}  // namespace platform
