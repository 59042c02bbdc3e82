/*
 * Paints a one-line field from values already worked out in EditLook, so nothing here decides
 * alignment, scrolling or colours by state. The background comes first, then the text, the
 * selection and the caret, each over the one before.
 */
#include "platform/controls/EditPaint.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kCaretWidth = 1;

int LineTop(DeviceContext& dc, const Rect& client)
{
    return client.top + (client.Height() - dc.GetTextMetrics().height) / 2;
}

}  // namespace

void PaintEdit(DeviceContext& dc, const EditLook& look, const Theme& theme)
{
    dc.FillSolidRect(look.client, look.backColor);
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(look.textArea);
    const int top = LineTop(dc, look.client);
    const int lineHeight = dc.GetTextMetrics().height;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(look.textColor);
    dc.TextOut(look.originX, top, look.display);
    // The whole text is drawn again, clipped to the band, so selected glyphs keep the exact places
    // they had in the first pass.
    if (look.selectionRight > look.selectionLeft) {
        const Rect band{look.selectionLeft, top, look.selectionRight, top + lineHeight};
        dc.IntersectClipRect(band);
        dc.FillSolidRect(band, look.selectionActive ? theme.selection : theme.selectionInactive);
        dc.SetTextColor(look.selectionActive ? theme.selectionText : theme.selectionInactiveText);
        dc.TextOut(look.originX, top, look.display);
    }
    dc.RestoreDC(saved);
    if (look.caretX) {
        // Keeps a caret at the right edge visible: with right at 100, an x of 100 becomes 99.
        const int x = std::clamp(*look.caretX, look.textArea.left, look.textArea.right - kCaretWidth);
        dc.FillSolidRect({x, top, x + kCaretWidth, top + lineHeight}, look.textColor);
    }
}

}  // namespace platform
