/*
 * Draws, prints, measures and copies a cell through its virtual accessors, so a cell that computes
 * its properties is handled like one that stores them. Draw paints in layers on one shrinking
 * rectangle: background, header edge, image, sort mark, then the text in what is left. Draw and
 * PrintCell return false when the grid or the default cell is missing, and the private helpers
 * they call rely on that check. Both wrap their changes to the device context in SaveDC and
 * RestoreDC, so the caller gets its font, colours and clipping back.
 */
#include "controls/GridCtrl/GridCellBase.h"

#include "controls/GridCtrl/GridCellPaint.h"
#include "controls/GridCtrl/GridCtrl.h"

#include "platform/gfx/SystemColors.h"
#include "platform/ui/Cursor.h"

#include <algorithm>

using namespace platform;

namespace {

// The rotation (tenths of a degree) of fonts that write top to bottom.
constexpr int kVerticalEscapement = 900;
// The sort mark keeps this much room below and around it.
constexpr int kSortMarkInset = 4;
constexpr int kSortMarkBottomGap = 2;

// A rectangle that includes its right and bottom pixel, as one that does not.
Rect Widened(const Rect& r)
{
    // An inclusive cell with left 0 and right 9 covers ten pixels; with right moved to 10, Width()
    // gives that ten.
    return {r.left, r.top, r.right + 1, r.bottom + 1};
}

}  // namespace

CGridCellBase* CGridCellBase::GetDefaultCell() const
{
    // The choice rests on the cell's state bits, not on its position, so GVIS_FIXEDROW and
    // GVIS_FIXEDCOL must be set before anything is resolved against the default cell.
    CGridCtrl* grid = GetGrid();
    if (!grid)
        return nullptr;
    return grid->GetDefaultCell(IsFixedRow(), IsFixedCol());
}

CGridCellBase& CGridCellBase::operator=(const CGridCellBase& other)
{
    // Copying a cell onto itself would change it: the resolved format and margin would be stored
    // as its own values and stop following the default cell.
    if (this == &other)
        return *this;
    SetGrid(other.GetGrid());
    SetText(other.GetText());
    SetImage(other.GetImage());
    SetData(other.GetData());
    // The fixed-row and fixed-column bits come along, so this cell resolves against the same
    // default cell as its source.
    SetState(other.GetState());
    SetFormat(other.GetFormat());
    SetTextClr(other.GetTextClr());
    SetBackClr(other.GetBackClr());
    SetFont(other.IsDefaultFont() ? nullptr : other.GetFont());
    SetMargin(other.GetMargin());
    return *this;
}

bool CGridCellBase::OnSetCursor()
{
    SetCursor(LoadCursor(IDC_ARROW));
    return true;
}

LRESULT CGridCellBase::SendMessageToParent(int row, int col, int code) const
{
    const CGridCtrl* grid = GetGrid();
    return grid ? grid->SendMessageToParent(row, col, code) : 0;
}

bool CGridCellBase::ImageSize(Size* size) const
{
    const CGridCtrl* grid = GetGrid();
    const GridImageList* images = grid ? grid->GetImageList() : nullptr;
    const int image = GetImage();
    // A cell without an image holds index -1, which this range check turns away too. The size is
    // left untouched on false.
    if (!images || image < 0 || image >= images->GetImageCount())
        return false;
    *size = images->GetImageSize();
    return true;
}

void CGridCellBase::FillBackground(DeviceContext& dc, int, int, Rect* rect, const GridFixedColors& colors,
                                   bool eraseBackground, bool gradient) const
{
    // Used without a null check because Draw has already made sure there is a default cell.
    const CGridCellBase* def = GetDefaultCell();
    COLORREF textColor = GetTextClr() == CLR_DEFAULT ? def->GetTextClr() : GetTextClr();
    COLORREF backColor = GetBackClr();
    // A cell with its own back colour is filled even when the caller asked for no erasing; one on
    // the default colour then leaves what is already there.
    if (backColor == CLR_DEFAULT)
        backColor = def->GetBackClr();
    else
        eraseBackground = true;

    const Rect area = Widened(*rect);
    // Selection wins over the cell's own colours and the gradient, and is filled whatever
    // eraseBackground says.
    if (IsSelected()) {
        dc.FillSolidRect(area, GetSysColor(COLOR_HIGHLIGHT));
        textColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (eraseBackground) {
        // The gradient is the fixed cells' resting look; a focused or drop-highlighted one shows
        // its plain colour.
        if (IsFixed() && gradient && !IsFocused() && !IsDropHighlighted())
            FillVerticalGradient(dc, area, colors.gradientFrom, colors.gradientTo);
        else
            dc.FillSolidRect(area, backColor);
    }
    // The colour stays set for DrawCellText, which chooses none itself.
    dc.SetTextColor(textColor);
}

bool CGridCellBase::Draw(DeviceContext& dc, int row, int col, Rect rect, const GridFixedColors& colors,
                         bool eraseBackground, bool gradient)
{
    CGridCtrl* grid = GetGrid();
    if (!grid || rect.Width() <= 0 || rect.Height() <= 0 || !GetDefaultCell())
        return false;
    // Taken before rect shrinks, because the text is finally limited to the whole cell and not to
    // the area inside the margins.
    const Rect cellArea = Widened(rect);
    const int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    FillBackground(dc, row, col, &rect, colors, eraseBackground, gradient);

    if (IsFixed() && grid->GetGridLines() != GVL_NONE) {
        const CCellID focus = grid->GetFocusCell();
        // Headers in the focused cell's row or column get a sunken edge instead of the raised one.
        if (grid->GetTrackFocusCell() && grid->IsValid(focus) && (focus.row == row || focus.col == col)) {
            Rect edge = Widened(rect);
            dc.DrawEdge(&edge, BDR_SUNKENINNER, BF_RECT);
        } else {
            DrawFixedCellEdges(dc, rect, colors.edgeLight, colors.edgeDark);
        }
        rect = rect.Inflate(-1, -1);
    }
    // Selected before the sort mark and the text, since both measure with the context's current
    // font.
    if (auto font = GetFontObject())
        dc.SelectFont(font);

    const int margin = static_cast<int>(GetMargin());
    // From here rect leaves out its right and bottom pixel: with margin 3, an inclusive 0..99
    // shrinks to 3..96 and is then widened to end at 97.
    rect = Widened(rect.Inflate(-margin, -margin));
    DrawImage(dc, rect, true);
    // Must come before the text, as the mark takes its width off the right side of rect.
    if (row == 0 && grid->GetSortColumn() == col)
        DrawSortMark(dc, col, &rect);
    GetTextRect(&rect);
    DrawCellText(dc, Widened(rect).Intersect(cellArea));
    dc.RestoreDC(saved);
    return true;
}

void CGridCellBase::DrawImage(DeviceContext& dc, const Rect& rect, bool fitTest) const
{
    Size size;
    if (!ImageSize(&size))
        return;
    // When drawing on screen, an image that would cross the rectangle is left out whole. Printing
    // passes false and skips this test.
    if (fitTest && (rect.left + size.cx > rect.right || rect.top + size.cy > rect.bottom))
        return;
    GetGrid()->GetImageList()->Draw(dc, GetImage(), {rect.left, rect.top});
}

void CGridCellBase::DrawSortMark(DeviceContext& dc, int, Rect* rect) const
{
    const Size m = dc.GetTextExtent(u"M");
    // The size follows the font: an "M" 16 high gives a mark of 12. In a rectangle only 10 high
    // that becomes 10 - 4 = 6, and at 4 or less no mark is drawn.
    int h = m.cy - kSortMarkInset;
    if (h >= rect->Height())
        h = rect->Height() - kSortMarkInset;
    if (h <= 0 || rect->left + h >= rect->right)
        return;
    const LogFont* font = GetFont();
    const bool vertical = font && font->escapement == kVerticalEscapement;
    const int base = rect->bottom - h - kSortMarkBottomGap;
    // Vertical text gets the mark centred and keeps its full width; otherwise the mark sits at the
    // right edge and the text area ends where it begins.
    const int x = vertical ? (rect->right + rect->left - h) / 2 : rect->right - h;
    DrawSortTriangle(dc, x, base, h, GetGrid()->GetSortAscending());
    if (!vertical)
        rect->right -= h;
}

// Centres the text in its rectangle when it fits; a wider text starts at the rectangle's left
// and ends in an ellipsis. Either way it is clipped to the cell, so it never covers the image
// or the next cell.
void CGridCellBase::DrawCellText(DeviceContext& dc, Rect rect) const
{
    const std::u16string text = GetText();
    if (text.empty() || rect.IsEmpty())
        return;
    // The clip lasts until Draw's RestoreDC, so whatever is painted after this would be cut to the
    // text area as well.
    dc.IntersectClipRect(rect);
    // A text 60 wide in a rectangle of 100 has 40 to spare and starts 20 in.
    const int spare = rect.Width() - dc.GetTextExtent(text).cx;
    if (spare > 0)
        rect.left += spare / 2;
    dc.DrawText(text, &rect, GetFormat() | DT_NOPREFIX);
}

bool CGridCellBase::GetTextRect(Rect* rect) const
{
    Size size;
    // With margin 3 and an image 16 wide, the text starts 3 + 16 + 1 = 20 further right.
    if (ImageSize(&size))
        rect->left += static_cast<int>(GetMargin()) + size.cx + 1;
    return true;
}

Size CGridCellBase::GetTextExtent(const std::u16string& text, DeviceContext* dc) const
{
    // The width and height for an empty text exist only on CGridDefaultCell, hence the cast;
    // without one an empty text measures zero.
    const CGridDefaultCell* def = GetGrid() ? dynamic_cast<CGridDefaultCell*>(GetDefaultCell()) : nullptr;
    if (text.empty()) {
        if (def)
            return {def->GetWidth(), def->GetHeight()};
        return {};
    }
    DeviceContext scratch;
    DeviceContext& measure = dc ? *dc : scratch;
    std::shared_ptr<Font> previous;
    const std::shared_ptr<Font> font = GetFontObject();
    if (font)
        previous = measure.SelectFont(font);
    Size size;
    const uint32_t format = GetFormat();
    // Wrapped text is measured in two passes: the widest of its own lines first, then the height
    // DrawText needs at that width.
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
        int widest = 0;
        size_t start = 0;
        while (start <= text.size()) {
            // After a trailing newline start equals the text's length; substr then gives an empty
            // piece, and the next step ends the loop.
            const size_t end = std::min(text.find(u'\n', start), text.size());
            widest = std::max(widest, measure.GetTextExtent(text.substr(start, end - start)).cx);
            start = end + 1;
        }
        // The extra pixel keeps the widest line from being wrapped, so the height counts only the
        // text's own line breaks.
        Rect box{0, 0, widest + 1, 0};
        measure.DrawText(text, &box, format | DT_CALCRECT);
        size = {box.Width(), box.Height()};
    } else {
        size = measure.GetTextExtent(text);
    }
    // A context passed in by the caller gets its earlier font back.
    if (font)
        measure.SelectFont(previous);
    const int margin = static_cast<int>(GetMargin());
    const LogFont* logFont = GetFont();
    // Text turned a quarter either way swaps its sides: 60 by 15 with margin 3 becomes 21 wide and
    // 78 high, where level text would take 66 by 21.
    if (logFont && (logFont->escapement == kVerticalEscapement || logFont->escapement == -kVerticalEscapement))
        return {size.cy + 2 * margin, size.cx + 6 * margin};
    return {size.cx + 2 * margin, size.cy + 2 * margin};
}

Size CGridCellBase::GetCellExtent(DeviceContext* dc) const
{
    Size size = GetTextExtent(GetText(), dc);
    Size image;
    // With margin 3, a text extent of 66 by 22 and a 16 by 16 image give 66 + 19 + 1 = 86 wide and
    // 22 + 1 = 23 high; a fixed cell then adds one pixel each way.
    if (ImageSize(&image)) {
        const int margin = static_cast<int>(GetMargin());
        const int imageWidth = image.cx + (size.cx > 2 * margin ? margin : 0);
        const int imageHeight = image.cy + 2 * margin;
        size.cx += imageWidth + 1;
        size.cy = std::max(size.cy, imageHeight) + 1;
    }
    if (IsFixed()) {
        size.cx += 1;
        size.cy += 1;
    }
    return size;
}

bool CGridCellBase::Edit(int, int, const Rect&, Point, int, unsigned)
{
    return false;
}

bool CGridCellBase::PrintCell(DeviceContext& dc, int, int, Rect rect)
{
    CGridCtrl* grid = GetGrid();
    const CGridCellBase* def = GetDefaultCell();
    if (!grid || !def || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    const int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    // Text prints black unless the grid prints shaded; selection and focus do not affect the
    // printout.
    COLORREF textColor = 0;
    if (grid->GetShadedPrintOut()) {
        COLORREF back = GetBackClr();
        // Fixed cells are filled even in their default colour, while an ordinary cell in the
        // default colour is left unfilled so the paper shows.
        if (IsFixed())
            back = back == CLR_DEFAULT ? def->GetBackClr() : back;
        else if (back == def->GetBackClr())
            back = CLR_DEFAULT;
        textColor = GetTextClr() == CLR_DEFAULT ? def->GetTextClr() : GetTextClr();
        if (back != CLR_DEFAULT)
            dc.FillSolidRect(Widened(rect), back);
    }
    dc.SetTextColor(textColor);
    if (auto font = GetFontObject())
        dc.SelectFont(font);
    if (IsFixed() && grid->GetGridLines() != GVL_NONE) {
        DrawFixedCellEdges(dc, rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        rect = rect.Inflate(-1, -1);
    }
    const int margin = static_cast<int>(GetMargin());
    // Only the sides get a margin here; the full height stays available to the text.
    rect.left += margin;
    rect.right -= margin;
    DrawImage(dc, rect, false);
    Size image;
    if (ImageSize(&image))
        rect.left += margin + image.cx;
    Rect textRect = Widened(rect);
    dc.DrawText(GetText(), &textRect, GetFormat() | DT_NOPREFIX);
    dc.RestoreDC(saved);
    return true;
}
