#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/listview/HeaderGeometry.h"
#include "platform/controls/listview/HeaderRecords.h"

#include <string>
#include <vector>

namespace platform {

// The column header ("SysHeader32"): a row of items with text, width and format. Items can
// be clicked (HDS_BUTTONS) and resized by dragging the divider at their right edge; owner-drawn
// items (HDF_OWNERDRAW) are drawn by the parent through WM_DRAWITEM. Changes and drags are told
// to the parent with the HDN_ notifications.
class HeaderControl : public Control {
public:
    static constexpr const char16_t* kClassName = u"SysHeader32";

    HeaderControl(HWND hwnd, const CreateStruct& create);

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Inserts before `index` (at the end when beyond it); the new item's index, -1 when refused.
    int InsertItem(int index, const HDITEM& item);
    bool DeleteItem(int index);
    // Fills the fields named by item->mask; the text is cut to cchTextMax - 1 characters.
    bool GetItem(int index, HDITEM* item) const;
    // Changes the fields named by item.mask, unless the parent refuses HDN_ITEMCHANGING.
    bool SetItem(int index, const HDITEM& item);
    bool GetItemRect(int index, Rect* rect) const;
    int GetItemWidth(int index) const;
    std::u16string GetItemText(int index) const;
    std::vector<int> Widths() const;
    HeaderHit HitTest(Point point) const;
    // The height the header wants with its font (0 when hidden).
    int PreferredHeight() const;
    // Places the header at the top of layout->prc and moves the rectangle's top below it.
    bool Layout(HDLAYOUT* layout) const;

protected:
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouseDown(int button, Point point, uint32_t keys) override;
    void OnMouseUp(int button, Point point, uint32_t keys) override;
    void OnDoubleClick(int button, Point point, uint32_t keys) override;
    void OnMouseMove(Point point, uint32_t keys) override;
    void OnMouseLeave() override;
    void OnCaptureChanged(HWND newCapture) override;

private:
    struct Item {
        std::u16string text;
        int width = 0;
        int format = HDF_LEFT | HDF_STRING;
        LPARAM lParam = 0;
        int image = 0;
    };
    enum class Drag { None, Press, Resize };

    void Apply(Item& target, const HDITEM& source) const;
    LRESULT NotifyItem(int code, int index, HDITEM* item) const;
    void BeginResize(const HeaderHit& hit, Point point);
    void ResizeTo(Point point);
    void EndDrag(Point point);
    void DrawItem(DeviceContext& dc, int index, const Rect& area);
    bool SetCursorForDivider() const;
    void SetHot(int item);

    std::vector<Item> m_items;
    Drag m_drag = Drag::None;
    int m_dragItem = -1;
    int m_dragOffset = 0;  // from the divider to where it was grabbed
    bool m_pressedInside = false;
    int m_hotItem = -1;
};

}  // namespace platform
