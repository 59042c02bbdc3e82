#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/listview/ReportItems.h"
#include "platform/controls/listview/ListViewGeometry.h"
#include "platform/controls/listview/ListViewRecords.h"
#include "platform/gfx/ImageList.h"

#include <optional>
#include <string>

namespace platform {

class HeaderControl;

// The list view ("SysListView32") in its report (details) view: rows of cells under a column
// header (its child with id 0), with small images, check boxes as state images, selection and
// focus by mouse and keys, scrolling, grid lines and custom drawing through NM_CUSTOMDRAW.
// Every list is drawn as a report; LVM_SETVIEW accepts only the details view.
class ListViewControl : public Control {
public:
    static constexpr const char16_t* kClassName = u"SysListView32";

    ListViewControl(HWND hwnd, const CreateStruct& create);

    // Columns.
    int InsertColumn(int column, const LVCOLUMN& record);
    int InsertColumn(int column, std::u16string_view heading, int format = LVCFMT_LEFT, int width = -1);
    bool SetColumn(int column, const LVCOLUMN& record);
    bool GetColumn(int column, LVCOLUMN* record) const;
    bool DeleteColumn(int column);
    int GetColumnCount() const;
    // A width or LVSCW_AUTOSIZE / LVSCW_AUTOSIZE_USEHEADER.
    bool SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;

    // Items.
    int GetItemCount() const { return m_items.Count(); }
    int InsertItem(const LVITEM& record);
    int InsertItem(int index, std::u16string_view text, int image = 0);
    bool SetItem(const LVITEM& record);
    bool GetItem(LVITEM* record) const;
    bool SetItemText(int item, int subItem, std::u16string_view text);
    std::u16string GetItemText(int item, int subItem) const;
    bool SetItemData(int item, LPARAM data);
    LPARAM GetItemData(int item) const;
    bool DeleteItem(int item);
    bool DeleteAllItems();
    void SetItemCount(int count) { m_items.Reserve(count); }

    // States. Item -1 means every item. Changes are told with LVN_ITEMCHANGING (the parent may
    // refuse) and LVN_ITEMCHANGED.
    bool SetItemState(int item, uint32_t state, uint32_t mask);
    uint32_t GetItemState(int item, uint32_t mask) const;
    bool SetCheck(int item, bool checked);
    bool GetCheck(int item) const;
    int GetNextItem(int start, uint32_t flags) const;
    int GetSelectedCount() const { return m_items.CountWith(LVIS_SELECTED); }

    // Looks.
    uint32_t SetExtendedStyle(uint32_t mask, uint32_t style);  // mask 0: every bit; returns the old style
    uint32_t GetExtendedStyle() const { return m_exStyle; }
    HIMAGELIST SetImageList(HIMAGELIST list, int kind);  // returns the previous one
    HIMAGELIST GetImageList(int kind) const;
    void SetTextColor(uint32_t color);
    uint32_t GetTextColor() const { return m_textColor; }
    void SetTextBkColor(uint32_t color);
    uint32_t GetTextBkColor() const { return m_textBkColor; }
    void SetBkColor(uint32_t color);
    uint32_t GetBkColor() const { return m_bkColor; }
    uint32_t SetOutlineColor(uint32_t color);  // returns the previous one
    uint32_t GetOutlineColor() const { return m_outlineColor; }
    bool SetView(uint32_t view);
    HWND GetHeader() const { return m_header; }
    int GetRowHeight() const { return m_rowHeight; }

    // Places and scrolling.
    bool GetItemRect(int item, Rect* rect, int part) const;
    bool GetSubItemRect(int item, int subItem, int part, Rect* rect) const;
    ListHit HitTest(Point point) const;
    bool EnsureVisible(int item, bool partialOk);
    int GetTopIndex() const { return m_topIndex; }
    int GetCountPerPage() const;
    bool Scroll(int dx, int dy);
    int GetScrollX() const { return m_scrollX; }

protected:
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouseDown(int button, Point point, uint32_t keys) override;
    void OnMouseUp(int button, Point point, uint32_t keys) override;
    void OnDoubleClick(int button, Point point, uint32_t keys) override;
    bool OnMouseWheel(int delta, Point screen, uint32_t keys) override;
    bool OnKeyDown(uint32_t key, LPARAM flags) override;
    void OnSize(Size client) override;
    void OnFontChanged() override;
    LRESULT OnGetDlgCode(const MSG* msg) override;

private:
    enum class Pending { None, Left, Right };
    struct CellColors {
        uint32_t text;
        uint32_t back;
    };

    // Messages.
    bool HandleItemMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleColumnMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleLookMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandlePlaceMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    LRESULT OnHeaderNotify(NMHDR* header);

    // Items and states.
    bool ChangeState(int item, uint32_t state, uint32_t mask);
    void ClearStateExcept(int keep, uint32_t bits);
    LRESULT NotifyItemChange(int code, int item, uint32_t changed, uint32_t newState, uint32_t oldState);
    void NotifyDelete(int item);
    void GiveCheckBoxes(bool on);
    int FitColumnWidth(int column, bool withHeading) const;

    // Layout and scrolling.
    HeaderControl* Header() const;
    ListLayout Layout() const;
    void UpdateRowHeight();
    void Relayout();
    void PlaceHeader();
    void UpdateScrollBars();
    void SetTopIndex(int topIndex);
    void SetScrollX(int scrollX);
    bool OnScroll(int bar, unsigned code);

    // Drawing.
    LRESULT CustomDraw(NMLVCUSTOMDRAW& record, DeviceContext& dc, uint32_t stage) const;
    bool ShowsSelection() const;
    CellColors ColorsOf(int item, int column, const NMLVCUSTOMDRAW& asked) const;
    bool HighlightsCell(int item, int column) const;
    void PaintItem(DeviceContext& dc, int item, LRESULT prepaint);
    bool PaintCell(DeviceContext& dc, int item, int column, LRESULT itemAnswer, NMLVCUSTOMDRAW& itemRecord);
    void PaintCellContent(DeviceContext& dc, int item, int column, const CellColors& colors);
    void PaintStateImage(DeviceContext& dc, int item, const Rect& area);
    void PaintFocus(DeviceContext& dc, int item);

    // Input.
    void SelectByClick(const ListHit& hit, uint32_t keys, bool right);
    void SelectRange(int from, int to, bool keepOthers);
    void MoveFocus(int item, bool extend, bool keepSelection);
    // The row a navigation key moves the focus to; none for another key.
    std::optional<int> KeyTarget(uint32_t key) const;
    void NotifyClick(int code, const ListHit& hit, Point point, uint32_t keys);
    void ToggleCheck(int item);

    HWND m_header = nullptr;
    ReportItems m_items;
    uint32_t m_exStyle = 0;
    HIMAGELIST m_normalImages = nullptr;
    HIMAGELIST m_smallImages = nullptr;
    HIMAGELIST m_stateImages = nullptr;
    uint32_t m_textColor;
    uint32_t m_textBkColor = kListColorNone;
    uint32_t m_bkColor;
    uint32_t m_outlineColor;
    int m_rowHeight = 1;
    int m_headerHeight = 0;
    int m_topIndex = 0;
    int m_scrollX = 0;
    int m_anchor = -1;  // where a shift-extended selection starts
    Pending m_pending = Pending::None;
    ListHit m_pendingHit;
    bool m_layingOut = false;
    bool m_layoutAgain = false;  // the client area changed while laying out
};

}  // namespace platform
