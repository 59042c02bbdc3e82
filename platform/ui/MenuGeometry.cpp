/*
 * Turns item texts and flags into the looks a menu shows, and places those looks as one column of
 * touching rows. LayoutMenu first measures the widest label and accelerator, then derives the
 * columns and row rectangles from them. Row i belongs to item i, and the same rectangles serve
 * painting and hit testing.
 */
#include "platform/ui/MenuGeometry.h"

#include "platform/ui/Menu.h"

#include <algorithm>

namespace platform {

MenuItemLook MenuItemLookOf(const std::u16string& text, uint32_t flags)
{
    MenuItemLook look;
    look.separator = (flags & MF_SEPARATOR) != 0;
    look.grayed = (flags & (MF_GRAYED | MF_DISABLED)) != 0;
    look.checked = (flags & MF_CHECKED) != 0;
    look.radio = (flags & MFT_RADIOCHECK) != 0;
    look.popup = (flags & MF_POPUP) != 0;
    // Without a tab, find gives npos and substr(0, npos) takes the whole text. "Save\tCtrl+S"
    // splits into "Save" and "Ctrl+S".
    const size_t tab = text.find(u'\t');
    look.label = text.substr(0, tab);
    if (tab != std::u16string::npos)
        look.accelerator = text.substr(tab + 1);
    return look;
}

MenuLayout LayoutMenu(const std::vector<MenuItemLook>& items, DeviceContext& dc)
{
    using M = MenuMetrics;
    // The font can raise the row height but not push it under the minimum: a height of 16 gives
    // 24, while 12 would give 20 and is lifted to 22.
    const int itemHeight = std::max(M::kMinItemHeight, dc.GetTextMetrics().height + M::kTextPadding);
    int labelWidth = 0;
    int acceleratorWidth = 0;
    for (const MenuItemLook& item : items) {
        if (item.separator)
            continue;
        Rect measure{0, 0, 0, 0};
        // Measured with the same call that later draws the label, so that '&' is treated alike in
        // both.
        dc.DrawText(item.label, &measure, DT_CALCRECT | DT_SINGLELINE);
        labelWidth = std::max(labelWidth, measure.Width());
        if (!item.accelerator.empty())
            acceleratorWidth = std::max(acceleratorWidth, dc.GetTextExtent(item.accelerator).cx);
    }
    MenuLayout layout;
    layout.labelLeft = M::kBorder + M::kPaddingX + M::kCheckColumn + M::kLabelGap;
    // The gap is reserved only when some item has an accelerator.
    const int accelerators = acceleratorWidth > 0 ? M::kAcceleratorGap + acceleratorWidth : 0;
    // With a label of 50 and an accelerator of 40 the width is 36 + 50 + 32 + 40 + 22 + 3 + 1 =
    // 184, and accelerators end at 158. The same label alone comes to 112 and is widened to 140.
    const int width = std::max(M::kMinWidth, layout.labelLeft + labelWidth + accelerators + M::kArrowColumn +
                                                 M::kPaddingX + M::kBorder);
    layout.acceleratorRight = width - M::kBorder - M::kPaddingX - M::kArrowColumn;
    // Rows start at 4, below border and padding. An item, a separator and an item of height 22
    // take 4 to 26, 26 to 35 and 35 to 57, for a total height of 61.
    int y = M::kBorder + M::kPaddingY;
    for (const MenuItemLook& item : items) {
        const int height = item.separator ? M::kSeparatorHeight : itemHeight;
        layout.items.push_back({M::kBorder + M::kPaddingX, y, width - M::kBorder - M::kPaddingX, y + height});
        y += height;
    }
    layout.size = {width, y + M::kPaddingY + M::kBorder};
    return layout;
}

// Separators are hits too; a caller that cannot use them has to filter them out.
int MenuItemAt(const MenuLayout& layout, Point point)
{
    for (size_t i = 0; i < layout.items.size(); ++i)
        if (layout.items[i].Contains(point.x, point.y))
            return static_cast<int>(i);
    return -1;
}

}  // namespace platform
