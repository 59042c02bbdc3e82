/*
 * Checks what a report list and its header put on the screen, by reading pixels back and by
 * writing pictures for people. The pixel helpers have pending painting done first, so a test can
 * change the list and look at it at once, mostly at places taken from the view's own rectangles.
 * One test joins the painting as the parent answering custom-draw notifications, another by
 * replacing the header's window procedure.
 */
#include "ListFixture.h"

#include "platform/gfx/RasterOps.h"
#include "platform/ui/Paint.h"

using namespace platform;
using listtest::ListFixture;

namespace {

// These are COLORREF values with red in the lowest byte, so 0x00FFFF is yellow and 0x0000FF is
// red.
constexpr uint32_t kKey = 0xFF00FF;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kRed = 0x0000FF;

// Three 16 x 16 images on the key colour: a green disc, a red disc with a bar (locked) and an
// amber square (repairable).
std::unique_ptr<ImageList> RecordingImages()
{
    // The strip starts out filled with the key colour, so AddMasked leaves everything around the
    // shapes transparent.
    auto strip = Bitmap::CreateColor(48, 16, kKey);
    DeviceContext dc;
    dc.SelectBitmap(strip);
    dc.SelectPen(Pen::Null());
    dc.SelectBrush(Brush::Solid(0x3C9C2E));
    dc.Ellipse({2, 2, 15, 15});
    dc.SelectBrush(Brush::Solid(0x2B39C0));
    // Image n starts at x = 16 * n. This disc at 18 to 31 is therefore 2 to 15 inside image 1, and
    // the square at 35 to 45 is 3 to 13 inside image 2.
    dc.Ellipse({18, 2, 31, 15});
    dc.FillSolidRect({21, 7, 28, 10}, 0xFFFFFF);
    dc.FillSolidRect({35, 3, 45, 13}, 0x1C9CF0);
    auto list = ImageList::Create(16, 16, ILC_COLOR32 | ILC_MASK, 8, 8);
    list->AddMasked(*strip, kKey);
    return list;
}

uint32_t PixelOf(HWND hwnd, Point point)
{
    // Without this the pixel could still be the one from before the last change.
    UpdateWindow(hwnd);
    WindowDC dc(hwnd);
    return dc.Dc().GetPixel(point.x, point.y);
}

// Dark pixels (text) in a rectangle of a window.
int DarkPixels(HWND hwnd, const Rect& area)
{
    UpdateWindow(hwnd);
    WindowDC dc(hwnd);
    int dark = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        // Only the lowest byte, red, is tested, so saturated green or blue would count as dark
        // too. The measure suits dark text on a light ground.
        for (int x = area.left; x < area.right; ++x)
            dark += (dc.Dc().GetPixel(x, y) & 0xFF) < 0x60 ? 1 : 0;
    }
    return dark;
}

class ListViewDrawTest : public ListFixture {};

// A parent colouring one row and one cell and keeping another row from being drawn: the stages
// come in order with the records the answers ask for.
TEST_F(ListViewDrawTest, CustomDrawStagesFollowTheParentsAnswers)
{
    HWND list = MakeList(LVS_REPORT);
    Fill(list, 4);
    std::vector<std::pair<uint32_t, int>> stages;  // stage, item * 10 + sub-item
    m_answer = [&](NMHDR* head, LRESULT* result) {
        if (head->code != NM_CUSTOMDRAW)
            return false;
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(head);
        const int item = static_cast<int>(draw->nmcd.dwItemSpec);
        const uint32_t stage = draw->nmcd.dwDrawStage;
        // Item 1 with sub-item 2 is stored as 12. The sub-item is read only in sub-item stages,
        // and stages of the whole list, which have no item, are stored as -1.
        stages.emplace_back(stage, stage & CDDS_ITEM ? item * 10 + ((stage & CDDS_SUBITEM) ? draw->iSubItem : 0) : -1);
        *result = CDRF_DODEFAULT;
        // Later stages come only on request: one flag asks for the item stages, the other for the
        // closing CDDS_POSTPAINT.
        if (stage == CDDS_PREPAINT)
            *result = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        else if (stage == CDDS_ITEMPREPAINT && item == 1) {
            // The colour set for the row still shows in its first cell, whose own stage leaves it
            // alone, while sub-item 2 replaces it with red.
            draw->clrTextBk = kYellow;
            *result = CDRF_NOTIFYSUBITEMDRAW;
        } else if (stage == CDDS_ITEMPREPAINT && item == 2)
            *result = CDRF_SKIPDEFAULT;
        else if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && draw->iSubItem == 2)
            draw->clrTextBk = kRed;
        return true;
    };
    // This only marks the list for painting. The paint itself runs inside the first PixelOf below,
    // after the stages have been cleared.
    InvalidateRect(list, nullptr, true);
    stages.clear();
    auto& view = ListOf(list);
    Rect first, last, skipped;
    view.GetSubItemRect(1, 0, LVIR_LABEL, &first);
    view.GetSubItemRect(1, 2, LVIR_BOUNDS, &last);
    view.GetItemRect(2, &skipped, LVIR_LABEL);
    // Left-aligned text leaves the right end of its cell free and right-aligned text the left end,
    // so both points show plain background. The later looks find nothing left to paint, so stages
    // holds a single paint.
    EXPECT_EQ(PixelOf(list, {first.right - 3, first.top + 2}), kYellow);
    EXPECT_EQ(PixelOf(list, {last.left + 3, last.top + 2}), kRed);
    EXPECT_EQ(DarkPixels(list, skipped), 0);
    // Row 3 is the counter-check: it shows that the count does find text in a row that is drawn.
    Rect drawn;
    view.GetItemRect(3, &drawn, LVIR_LABEL);
    EXPECT_GT(DarkPixels(list, drawn), 0);

    using Stage = std::pair<uint32_t, int>;
    const uint32_t sub = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    // Only row 1 asked for its cells, so 10, 11 and 12 follow its own stage. Row 2 is skipped, but
    // its item stage is still heard, since the skip is the answer to it.
    const std::vector<Stage> expected{
        {CDDS_PREPAINT, -1}, {CDDS_ITEMPREPAINT, 0},  {CDDS_ITEMPREPAINT, 10}, {sub, 10},           {sub, 11},
        {sub, 12},           {CDDS_ITEMPREPAINT, 20}, {CDDS_ITEMPREPAINT, 30}, {CDDS_POSTPAINT, -1}};
    EXPECT_EQ(stages, expected);
    // This forces another paint, so it has to come after the stages are compared.
    ASSERT_TRUE(Snapshot(list, "custom_draw.png"));
}

// Drawn pictures for people to look at: a viewer-style list with check boxes, images, grid
// lines, a selected and a focused row, scrolled; and the same list without focus, scrolled right.
TEST_F(ListViewDrawTest, ReportListsLookFinished)
{
    auto images = RecordingImages();
    HWND list = MakeList(LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER, {10, 10, 500, 250});
    auto& view = ListOf(list);
    view.SetExtendedStyle(0, 0x226 | LVS_EX_GRIDLINES);
    view.SetImageList(images.get(), LVSIL_SMALL);
    const char16_t* titles[] = {u"ID", u"Resolution", u"StartTime", u"Length", u"Estimate Size"};
    const int widths[] = {110, 80, 140, 70, 100};
    for (int c = 0; c < 5; ++c)
        view.InsertColumn(c, titles[c], c >= 3 ? LVCFMT_RIGHT : LVCFMT_LEFT, widths[c]);
    for (int i = 0; i < 14; ++i) {
        // The id is a zero followed by the tens and units of i + 1: i = 0 gives 001 and i = 13
        // gives 014. Below, substr(1) takes both of those digits and substr(2) the last one.
        std::u16string id = u"0" + std::u16string(1, static_cast<char16_t>(u'0' + (i + 1) / 10)) +
                            std::u16string(1, static_cast<char16_t>(u'0' + (i + 1) % 10));
        const int image = i == 1 ? 1 : i == 4 ? 2 : 0;
        view.InsertItem(i, id + (image == 1 ? u" -Locked" : image == 2 ? u" -Repairable" : u""), image);
        view.SetItemText(i, 1, i % 3 ? u"HD" : u"VGA");
        view.SetItemText(i, 2, u"2024/05/01 10:" + id.substr(1) + u":00");
        view.SetItemText(i, 3, u"00:01:0" + id.substr(2));
        view.SetItemText(i, 4, id.substr(1) + u" MB");
        view.SetCheck(i, i % 3 == 0);
    }
    SetFocus(list);
    // Selection and focus go to different rows so that the picture shows the two marks apart.
    view.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    view.SetItemState(5, LVIS_FOCUSED, LVIS_FOCUSED);
    view.EnsureVisible(2, false);
    SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    ASSERT_TRUE(Snapshot(list, "report.png"));

    Rect selected;
    // A cell beyond the first column shows that the highlight covers the whole row. Its corner is
    // clear of text.
    view.GetSubItemRect(3, 2, LVIR_BOUNDS, &selected);
    EXPECT_EQ(PixelOf(list, {selected.left + 2, selected.top + 2}), DefaultTheme().selection);

    // LVS_SHOWSELALWAYS keeps the selection drawn after the focus has left, in the theme's
    // inactive colour. The rectangle is asked for again because scrolling moves the cell.
    SetFocus(m_parent);
    view.Scroll(150, 0);
    ASSERT_TRUE(Snapshot(list, "report_inactive_scrolled.png"));
    view.GetSubItemRect(3, 2, LVIR_BOUNDS, &selected);
    EXPECT_EQ(PixelOf(list, {selected.left + 2, selected.top + 2}), DefaultTheme().selectionInactive);
}

// The viewer's colour list: the header subclassed to be 25 pixels high, its items owner-drawn
// with a vertical gradient, white text and 3-D edges through the reflected WM_DRAWITEM.
TEST_F(ListViewDrawTest, AnOwnerDrawnHeaderDrawsThroughTheReflectedDrawItem)
{
    constexpr int kHeight = 25;
    constexpr uint32_t kTop = 0xACA0A0;
    constexpr uint32_t kBottom = 0x646060;
    HWND list = MakeList(LVS_REPORT, {10, 10, 500, 200});
    Fill(list, 5);
    auto& view = ListOf(list);
    view.SetTextColor(0x80);
    view.SetExtendedStyle(0, 0x226);
    HWND header = view.GetHeader();
    // The control's own procedure is kept, and whatever the replacement does not handle goes on to
    // it.
    WindowProc base = GetWindowProc(header);
    SetWindowProc(header, [base](HWND h, uint32_t m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == HDM_LAYOUT) {
            const LRESULT done = base(h, m, w, l);
            auto* layout = reinterpret_cast<HDLAYOUT*>(l);
            // The control has already moved the top down by its own height, so only the difference
            // is added: for a height of 20, another 25 - 20 = 5. This must happen before cy is
            // overwritten, as it needs the old value.
            layout->prc->top += kHeight - layout->pwpos->cy;
            layout->pwpos->cy = kHeight;
            return done;
        }
        if (m != OCM_DRAWITEM)
            return base(h, m, w, l);
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        DeviceContext& dc = *draw->hDC;
        Rect area = draw->rcItem;
        dc.GradientFillRect(area, kTop, kBottom, true);
        dc.FillSolidRect({area.left, area.top, area.right, area.top + 1}, 0xFFFFFF);
        dc.FillSolidRect({area.left, area.top, area.left + 1, area.bottom}, 0xFFFFFF);
        dc.FillSolidRect({area.right - 1, area.top, area.right, area.bottom}, 0x404040);
        dc.FillSolidRect({area.left, area.bottom - 1, area.right, area.bottom}, 0x404040);
        // The draw record names the item but not its text, so the text is fetched from the header.
        // That message passes through this same procedure to the base one.
        char16_t text[256] = {};
        HDITEM item;
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessage(h, HDM_GETITEM, draw->itemID, reinterpret_cast<LPARAM>(&item));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(0xFFFFFF);
        // The rectangle is narrowed only now, because the fills above need the full item.
        area.left += 5;
        dc.DrawText(text, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        return 1;
    });
    for (int i = 0; i < 3; ++i) {
        HDITEM item;
        item.mask = HDI_FORMAT;
        // The format is read first so that adding the flag keeps the alignment, and the mask
        // leaves text and width alone.
        SendMessage(header, HDM_GETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        item.fmt |= HDF_OWNERDRAW;
        SendMessage(header, HDM_SETITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    view.InsertColumn(3, u"Added later", LVCFMT_LEFT, 100);  // drawn by the header itself
    SendMessage(list, LVM_SETOUTLINECOLOR, 0, 0);
    view.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetFocus(list);
    // The list grows from 490 to 500 pixels in width and lays out its header again, now through
    // the replaced procedure.
    SetWindowPos(list, nullptr, 10, 10, 500, 190, SWP_NOZORDER | SWP_NOMOVE);

    Rect row;
    view.GetItemRect(0, &row, LVIR_BOUNDS);
    EXPECT_EQ(row.top, kHeight);
    // The gradient runs from the top colour down towards the bottom one.
    const uint32_t nearTop = PixelOf(header, {20, 1});
    const uint32_t nearBottom = PixelOf(header, {20, kHeight - 2});
    // The lowest byte runs from 0xA0 at the top to 0x60 at the bottom. The samples at y = 1 and y
    // = 23 avoid the edge lines at 0 and 24.
    EXPECT_LE(nearTop & 0xFF, kTop & 0xFF);
    EXPECT_GT(nearTop & 0xFF, nearBottom & 0xFF);
    EXPECT_GE(nearBottom & 0xFF, kBottom & 0xFF);
    EXPECT_EQ(PixelOf(header, {20, 0}), 0xFFFFFFu);
    // The added column runs from 360 to 460. It lacks the owner-draw flag, so it shows the theme's
    // plain face near its right end.
    EXPECT_EQ(PixelOf(header, {455, 3}), DefaultTheme().headerFace);
    ASSERT_TRUE(Snapshot(list, "gradient_header.png"));
}

}  // namespace
