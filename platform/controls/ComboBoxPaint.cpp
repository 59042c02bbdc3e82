/*
 * Draws the combo box's face from a ComboFaceLook in layers: background, border, chevron, and
 * then, unless an edit field covers that part, the selection fill and the text. Later layers lie
 * over earlier ones, so the order matters.
 */
#include "platform/controls/ComboBoxPaint.h"

#include "platform/controls/ComboBoxGeometry.h"
#include "platform/controls/FieldFrame.h"

namespace platform {

namespace {

constexpr int kChevronHalfWidth = 4;
constexpr int kSelectionInset = 2;
constexpr int kTextIndent = 3;

}  // namespace

void PaintChevron(DeviceContext& dc, const Rect& box, uint32_t color)
{
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2 - kChevronHalfWidth / 2;
    const Pen old = dc.SelectPen(Pen::Solid(color));
    for (int thickness = 0; thickness < 2; ++thickness) {
        const int y = cy + thickness;
        // The right arm ends one step further along its slope, at cx + 5, because a GDI polyline
        // leaves out its last pixel.
        dc.Polyline({{cx - kChevronHalfWidth, y}, {cx, y + kChevronHalfWidth}, {cx + kChevronHalfWidth + 1, y - 1}});
    }
    dc.SelectPen(old);
}

void PaintComboFace(DeviceContext& dc, const ComboFaceLook& look, const Theme& theme)
{
    dc.FillSolidRect(look.client, look.enabled ? theme.window : theme.faceDisabled);
    dc.FrameRect(look.client, Brush::Solid(FieldBorderColor(theme, look.enabled, look.focused || look.dropped)));
    PaintChevron(dc, ComboButtonRect(look.client), look.enabled ? theme.text : theme.grayText);
    if (look.hasEdit)
        return;
    const Rect field = ComboFieldRect(look.client);
    uint32_t textColor = look.enabled ? theme.text : theme.grayText;
    // While the list is open its own highlight shows the choice, so the face drops the fill.
    if (look.focused && !look.dropped && look.enabled) {
        dc.FillSolidRect(field.Inflate(-kSelectionInset, -kSelectionInset), theme.selection);
        textColor = theme.selectionText;
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(textColor);
    // Text starts 5 pixels into the field, 3 inside the selection fill's edge, focused or not, so
    // it does not shift.
    Rect textRect{field.left + kTextIndent + kSelectionInset, field.top, field.right - kSelectionInset, field.bottom};
    dc.DrawText(look.text, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace platform
