/*
 * Draws the laid-out pieces of a link label into a context that already holds the plain font and
 * text colour. The background goes first, then every piece in its own font and colour, and last
 * the focus marks, so they lie over the text.
 */
#include "platform/controls/LinkLabelPaint.h"

namespace platform {

namespace {

// DT_NOPREFIX draws an ampersand as it stands instead of underlining the next letter.
constexpr unsigned kPieceFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP;

Rect Shifted(const Rect& rect, const Rect& area)
{
    return {rect.left + area.left, rect.top + area.top, rect.right + area.left, rect.bottom + area.top};
}

void DrawPiece(DeviceContext& dc, const LinkPiece& piece, const Rect& area)
{
    Rect place = Shifted(piece.rect, area);
    place.right += 1;  // the last glyph's overhang stays inside
    dc.DrawText(piece.text, &place, kPieceFormat);
}

}  // namespace

std::shared_ptr<Font> UnderlinedFont(const Font& plain)
{
    // Works on a copy of the plain font's request, so the two fonts differ only in the underline.
    LogFont request = plain.Request();
    request.underline = true;
    return Font::Create(request);
}

void PaintLinkLabel(DeviceContext& dc, const Rect& area, const LinkLabelLook& look, const Theme& theme)
{
    if (look.background && !look.background->IsNull())
        dc.FillRect(area, *look.background);
    if (!look.pieces)
        return;
    // Read before the loop, which overwrites the context's text colour with each piece.
    const uint32_t plainColor = look.enabled ? dc.GetTextColor() : theme.grayText;
    const uint32_t linkColor = look.enabled ? theme.accent : theme.grayText;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const std::shared_ptr<Font> plainFont = dc.CurrentFont();
    for (const LinkPiece& piece : *look.pieces) {
        const bool isLink = piece.link >= 0;
        // Without a link font, links fall back to the plain one and differ only by colour.
        dc.SelectFont(isLink && look.linkFont ? look.linkFont : plainFont);
        dc.SetTextColor(isLink ? linkColor : plainColor);
        DrawPiece(dc, piece, area);
    }
    dc.SelectFont(plainFont);
    dc.SetTextColor(plainColor);
    dc.SetBkMode(oldMode);
    if (look.focusedLink < 0)
        return;
    dc.SetTextColor(0x000000);
    dc.SetBkColor(0xFFFFFF);
    // A link wrapped over two lines gets two rectangles, each a pixel wider at both sides but no
    // taller than its line.
    for (const LinkPiece& piece : *look.pieces)
        if (piece.link == look.focusedLink)
            dc.DrawFocusRect(Shifted(piece.rect, area).Inflate(1, 0));
}

}  // namespace platform
