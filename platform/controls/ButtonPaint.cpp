/*
 * Draws a button from a ButtonLook, which holds its state, and the colours of a Theme. PaintButton
 * chooses a painter by kind and BS_PUSHLIKE. Check boxes and radio buttons split their area into a
 * mark and a text rectangle, and share DrawContent with push buttons; it returns where the content
 * landed, so that the focus mark can fit closely around it. GroupBoxShape works out the window
 * region that keeps a group box's fill off its inside.
 */
#include "platform/controls/ButtonPaint.h"

#include "platform/gfx/IconDraw.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kPushPadding = 6;
constexpr int kGroupCaptionIndent = 8;
constexpr int kGroupCaptionGap = 3;
// BS_CENTER (0x300) is BS_LEFT and BS_RIGHT together, so it also serves as the mask of the
// horizontal bits; BS_VCENTER (0xC00) does the same for BS_TOP and BS_BOTTOM.
constexpr uint32_t kHorizontalMask = BS_CENTER;
constexpr uint32_t kVerticalMask = BS_VCENTER;

// DT_ flags for the button's text alignment; the kind's own default where the style gives none.
unsigned TextFormat(uint32_t style, uint32_t defaultHorizontal)
{
    // No horizontal bits means no choice was made: push buttons then pass BS_CENTER, check boxes
    // and radio buttons BS_LEFT.
    const uint32_t horizontal = (style & kHorizontalMask) ? (style & kHorizontalMask) : defaultHorizontal;
    unsigned format = horizontal == BS_CENTER ? DT_CENTER : horizontal == BS_RIGHT ? DT_RIGHT : DT_LEFT;
    // A multi-line button wraps its text at word breaks to its width.
    format |= (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    return format;
}

// Draws the text (or the image in its place) in the rectangle and returns where it landed.
Rect DrawContent(DeviceContext& dc, const Rect& rect, const ButtonLook& look, uint32_t color,
                 uint32_t defaultHorizontal)
{
    if (look.icon || look.bitmap) {
        // An icon is scaled to a square of the shorter side: in a 68 by 20 rectangle it becomes 20
        // by 20, placed 24 pixels from the left. A bitmap keeps its size, and one too large loses
        // its right and bottom parts.
        const int size = std::min(rect.Width(), rect.Height());
        const int width = look.icon ? size : std::min(look.bitmap->Width(), rect.Width());
        const int height = look.icon ? size : std::min(look.bitmap->Height(), rect.Height());
        const Rect place{rect.left + (rect.Width() - width) / 2, rect.top + (rect.Height() - height) / 2,
                         rect.left + (rect.Width() - width) / 2 + width,
                         rect.top + (rect.Height() - height) / 2 + height};
        if (look.icon) {
            DrawIconEx(dc, place.left, place.top, look.icon, width, height);
        } else {
            DeviceContext source;
            source.SelectBitmap(look.bitmap);
            dc.BitBlt(place.left, place.top, width, height, &source, 0, 0, SRCCOPY);
        }
        return place;
    }
    const unsigned format = TextFormat(look.style, defaultHorizontal);
    Rect measured = rect;
    // DT_CALCRECT only measures and changes the rectangle it is given, hence the copy; rect is
    // still needed for the alignment.
    dc.DrawText(look.text, &measured, format | DT_CALCRECT);
    const uint32_t vertical = look.style & kVerticalMask;
    // Centred unless the style says top or bottom: text 14 high in a rectangle 20 high starts 3
    // pixels down.
    int top = rect.top + (rect.Height() - measured.Height()) / 2;
    if (vertical == BS_TOP)
        top = rect.top;
    else if (vertical == BS_BOTTOM)
        top = rect.bottom - measured.Height();
    Rect place{rect.left, top, rect.right, top + measured.Height()};
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(color);
    dc.DrawText(look.text, &place, format);
    // The text was drawn across the full width; place now shrinks to the text itself. Centred text
    // 40 wide in a rectangle from 0 to 100 gives 30 to 70.
    const int width = std::min(measured.Width(), rect.Width());
    if (format & DT_CENTER)
        place.left += (rect.Width() - width) / 2;
    else if (format & DT_RIGHT)
        place.left = rect.right - width;
    place.right = place.left + width;
    return place;
}

uint32_t TextColor(const ButtonLook& look, const Theme& theme)
{
    // The parent's text colour counts only while the button is enabled.
    return look.enabled ? look.textColor : theme.grayText;
}

void FrameSolid(DeviceContext& dc, const Rect& rect, uint32_t color)
{
    dc.FrameRect(rect, Brush::Solid(color));
}

void FillBackground(DeviceContext& dc, const Rect& area, const ButtonLook& look)
{
    // Without a usable brush the area keeps what is already there.
    if (look.background && !look.background->IsNull())
        dc.FillRect(area, *look.background);
}

// A focus mark around the text of a check box, radio button or push button.
void DrawFocus(DeviceContext& dc, const Rect& around)
{
    if (around.IsEmpty())
        return;
    // The context still holds the colour the text was drawn in, so both colours are set afresh for
    // the mark.
    dc.SetTextColor(0x000000);
    dc.SetBkColor(0xFFFFFF);
    dc.DrawFocusRect(around);
}

}  // namespace

Rect ButtonMarkRect(const Rect& area, uint32_t style)
{
    // The mark shrinks with a small area and stops at zero, which the mark painters catch with
    // IsEmpty.
    const int size = std::max(0, std::min({kButtonMarkSize, area.Width(), area.Height()}));
    const int left = (style & BS_LEFTTEXT) ? area.right - size : area.left;
    int top = area.top + (area.Height() - size) / 2;
    if ((style & kVerticalMask) == BS_TOP)
        top = area.top;
    else if ((style & kVerticalMask) == BS_BOTTOM)
        top = area.bottom - size;
    return {left, top, left + size, top + size};
}

Rect ButtonMarkTextRect(const Rect& area, uint32_t style)
{
    // The mark's place decides the text's. The limits below keep the rectangle from turning inside
    // out in a narrow button: its width then becomes zero.
    const Rect mark = ButtonMarkRect(area, style);
    if (style & BS_LEFTTEXT)
        return {area.left, area.top, std::max(area.left, mark.left - kButtonMarkGap), area.bottom};
    return {std::min(area.right, mark.right + kButtonMarkGap), area.top, area.right, area.bottom};
}

Region GroupBoxShape(const Rect& area, int captionHeight)
{
    Region shape(area);
    // For an area of 100 by 60 and a caption height of 14, the part from (1, 14) to (99, 59) is
    // cut out, leaving the caption strip and a one-pixel edge on the other sides. A box too small
    // to have an inside stays whole.
    const Rect inside{area.left + 1, area.top + std::max(1, captionHeight), area.right - 1, area.bottom - 1};
    if (!inside.IsEmpty())
        shape.Combine(shape, Region(inside), RGN_DIFF);
    return shape;
}

void PaintButton(DeviceContext& dc, const Rect& area, const ButtonLook& look, const Theme& theme)
{
    const bool pushLike = (look.style & BS_PUSHLIKE) != 0;
    switch (look.kind) {
    case ButtonKind::CheckBox:
    case ButtonKind::Radio:
        if (!pushLike)
            return PaintCheckMarkButton(dc, area, look, theme);
        // A push-like box has no mark; PaintPushButton shows its check by the pressed look.
        return PaintPushButton(dc, area, look, theme);
    case ButtonKind::GroupBox: return PaintGroupBox(dc, area, look, theme);
    case ButtonKind::Push:
    case ButtonKind::OwnerDraw: return PaintPushButton(dc, area, look, theme);
    }
}

void PaintPushButton(DeviceContext& dc, const Rect& area, const ButtonLook& look, const Theme& theme)
{
    // A checked or indeterminate push-like button looks the same as one held down.
    const bool down = look.pressed || look.check != BST_UNCHECKED;
    uint32_t face = theme.face;
    uint32_t border = theme.border;
    // The order is the precedence: disabled, then down, then hot. Being the default or having the
    // focus changes only the border, and only when none of the others applies.
    if (!look.enabled) {
        face = theme.faceDisabled;
        border = theme.borderDisabled;
    } else if (down) {
        face = theme.facePressed;
        border = theme.accent;
    } else if (look.hot) {
        face = theme.faceHot;
        border = theme.borderHot;
    } else if (look.isDefault || look.focused) {
        border = theme.accent;
    }
    dc.FillSolidRect(area, face);
    FrameSolid(dc, area, border);
    if (look.enabled && look.focused)  // a two-pixel ring for the focus
        FrameSolid(dc, area.Inflate(-1, -1), theme.accent);
    // Keeps the content clear of the border and focus ring: an area of 80 by 24 leaves 68 by 20.
    const Rect inside = area.Inflate(-kPushPadding, -2);
    DrawContent(dc, inside, look, TextColor(look, theme), BS_CENTER);
}

void PaintCheckMarkButton(DeviceContext& dc, const Rect& area, const ButtonLook& look, const Theme& theme)
{
    FillBackground(dc, area, look);
    const Rect mark = ButtonMarkRect(area, look.style);
    if (look.kind == ButtonKind::Radio)
        PaintRadioMark(dc, mark, look, theme);
    else
        PaintCheckBoxMark(dc, mark, look, theme);
    // With neither text nor image there is nothing to put a focus mark around, so the mark is the
    // whole picture.
    if (look.text.empty() && !look.icon && !look.bitmap)
        return;
    const Rect text = ButtonMarkTextRect(area, look.style);
    const Rect drawn = DrawContent(dc, text, look, TextColor(look, theme), BS_LEFT);
    // One pixel of air on each side of the text, but never beyond the button's area.
    if (look.focused)
        DrawFocus(dc, drawn.Inflate(1, 0).Intersect(area));
}

void PaintCheckBoxMark(DeviceContext& dc, const Rect& box, const ButtonLook& look, const Theme& theme)
{
    if (box.IsEmpty())
        return;
    const bool marked = look.check != BST_UNCHECKED;
    uint32_t fill = look.pressed ? theme.facePressed : theme.window;
    uint32_t border = look.hot || look.pressed ? theme.accent : theme.fieldBorder;
    // A mark overrides the hot and pressed colours, and the disabled colours below override both.
    if (marked) {
        fill = border = theme.accent;
    }
    if (!look.enabled) {
        fill = marked ? theme.borderDisabled : theme.faceDisabled;
        border = theme.borderDisabled;
    }
    dc.FillSolidRect(box, fill);
    FrameSolid(dc, box, border);
    if (!marked)
        return;
    const uint32_t ink = look.enabled ? theme.accentText : theme.grayText;
    const int w = box.Width();
    const int h = box.Height();
    dc.SelectPen(Pen::Solid(ink));
    if (look.check == BST_INDETERMINATE) {
        // A bar across the middle: in a box of 13 by 13 it runs from x 3 to 10 and y 5 to 7, so it
        // is 7 wide and 2 high.
        dc.FillSolidRect({box.left + w / 4, box.top + h / 2 - 1, box.right - w / 4, box.top + h / 2 + 1}, ink);
        return;
    }
    // A tick two pixels thick: down-right from the left third, then up to the right.
    const Point start{box.left + w * 3 / 13 + 0, box.top + h * 6 / 13};
    // The points are in thirteenths of the box, so the tick scales with it. At 13 pixels they are
    // (3, 6), (5, 8) and (10, 3).
    const Point corner{box.left + w * 5 / 13 + 0, box.top + h * 8 / 13};
    const Point end{box.left + w * 10 / 13 + 0, box.top + h * 3 / 13};
    for (int dy = 0; dy < 2; ++dy) {
        dc.MoveTo(start.x, start.y + dy);
        dc.LineTo(corner.x, corner.y + dy);
        // LineTo leaves out its end point, so the line aims one step further along the slope to
        // include the tip.
        dc.LineTo(end.x + 1, end.y + dy - 1);
    }
}

void PaintRadioMark(DeviceContext& dc, const Rect& box, const ButtonLook& look, const Theme& theme)
{
    if (box.IsEmpty())
        return;
    const bool marked = look.check != BST_UNCHECKED;
    uint32_t fill = look.pressed ? theme.facePressed : theme.window;
    // Unlike a check box, a marked radio button keeps its plain fill, because the dot has to stand
    // out against it.
    uint32_t border = marked || look.hot || look.pressed ? theme.accent : theme.fieldBorder;
    uint32_t dot = theme.accent;
    if (!look.enabled) {
        fill = theme.faceDisabled;
        border = theme.borderDisabled;
        dot = theme.grayText;
    }
    dc.SelectPen(Pen::Solid(border));
    dc.SelectBrush(Brush::Solid(fill));
    dc.Ellipse(box);
    if (!marked)
        return;
    // A 13-pixel circle gets an inset of 3 and so a dot 7 wide; small circles keep at least 2
    // pixels around the dot.
    const int inset = std::max(2, box.Width() * 3 / 13);
    dc.SelectPen(Pen::Solid(dot));
    dc.SelectBrush(Brush::Solid(dot));
    dc.Ellipse(box.Inflate(-inset, -inset));
}

// The window's shape (GroupBoxShape) keeps the fill off the inside, where the framed controls
// show through.
void PaintGroupBox(DeviceContext& dc, const Rect& area, const ButtonLook& look, const Theme& theme)
{
    FillBackground(dc, area, look);
    const TextMetrics metrics = dc.GetTextMetrics();
    // The top line runs through the middle of the caption, 7 pixels down for a text height of 14.
    // Without a caption it lies on the upper edge.
    const int frameTop = look.text.empty() ? area.top : area.top + metrics.height / 2;
    const Rect frame{area.left, frameTop, area.right, area.bottom};
    if (look.text.empty()) {
        FrameSolid(dc, frame, theme.borderDisabled);
        return;
    }
    Rect caption{area.left + kGroupCaptionIndent, area.top, area.right - kGroupCaptionIndent,
                 area.top + metrics.height};
    Rect measured = caption;
    dc.DrawText(look.text, &measured, DT_SINGLELINE | DT_CALCRECT);
    // Ends the caption where its text ends, so the gap in the frame is no wider than needed; a
    // long text stops at the right indent.
    caption.right = std::min(caption.right, measured.right);
    // The frame's top line stops short of the caption on both sides.
    const int saved = dc.SaveDC();
    dc.ExcludeClipRect(caption.Inflate(kGroupCaptionGap, 0));
    FrameSolid(dc, frame, theme.borderDisabled);
    // The clip must be restored before the text is drawn, since the caption lies within the
    // excluded part.
    dc.RestoreDC(saved);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TextColor(look, theme));
    dc.DrawText(look.text, &caption, DT_SINGLELINE | DT_LEFT | DT_TOP);
}

}  // namespace platform
