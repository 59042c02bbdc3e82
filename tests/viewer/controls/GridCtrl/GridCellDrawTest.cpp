#include "GridFixture.h"

#include "platform/backend/DroppedFiles.h"

using namespace platform;

namespace {

constexpr uint32_t kBack = 0xFFFFFF;

// Draws one cell of a grid into a white surface and tells whether any pixel outside
// [left, right) changed.
bool DrawsOutside(const std::u16string& text, int left, int right)
{
    CGridCtrl grid(1, 1);
    grid.SetItemText(0, 0, text);
    grid.SetItemBkColour(0, 0, kBack);
    DeviceContext dc;
    dc.SelectBitmap(dc.CreateCompatibleBitmap(300, 30));
    dc.FillSolidRect({0, 0, 300, 30}, kBack);
    grid.GetCell(0, 0)->Draw(dc, 0, 0, {left, 0, right - 1, 23}, grid.GetFixedColors(), false, true);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 300; ++x)
            if ((x < left || x >= right) && dc.GetPixel(x, y) != kBack)
                return true;
    return false;
}

TEST(GridCellDrawTest, TextStaysInsideItsCellWhateverItsLength)
{
    EXPECT_FALSE(DrawsOutside(u"short", 100, 200));
    EXPECT_FALSE(DrawsOutside(u"a text much wider than the hundred pixels of its cell", 100, 200));
}

TEST(GridCellDrawTest, ADrawIntoAnEmptyRectangleDrawsNothing)
{
    CGridCtrl grid(1, 1);
    DeviceContext dc;
    EXPECT_FALSE(grid.GetCell(0, 0)->Draw(dc, 0, 0, {10, 10, 10, 30}, grid.GetFixedColors(), false, true));
}

// The rightmost column that a long underlined text of one cell inks, the cell drawn into
// [kCellLeft, kCellRight] with that margin: the underline runs to the end of the text's room.
constexpr int kCellLeft = 100;
constexpr int kCellRight = 199;
int LastInkedColumn(uint32_t margin)
{
    CGridCtrl grid(1, 1);
    grid.SetItemText(0, 0, std::u16string(80, u'x'));
    grid.SetItemBkColour(0, 0, kBack);
    grid.SetItemFormat(0, 0, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    LogFont font = *grid.GetItemFont(0, 0);
    font.underline = true;
    grid.SetItemFont(0, 0, &font);
    grid.GetCell(0, 0)->SetMargin(margin);
    DeviceContext dc;
    dc.SelectBitmap(dc.CreateCompatibleBitmap(300, 30));
    dc.FillSolidRect({0, 0, 300, 30}, kBack);
    grid.GetCell(0, 0)->Draw(dc, 0, 0, {kCellLeft, 0, kCellRight, 23}, grid.GetFixedColors(), false, true);
    for (int x = 299; x >= 0; --x)
        for (int y = 0; y < 30; ++y)
            if (dc.GetPixel(x, y) != kBack)
                return x;
    return -1;
}

// The text's room ends where the margin before the cell's right edge begins, and never past
// the cell.
TEST(GridCellDrawTest, TheTextReachesTheMarginBeforeTheCellsRightEdge)
{
    EXPECT_EQ(LastInkedColumn(4), kCellRight - 4 + 1);
    EXPECT_EQ(LastInkedColumn(0), kCellRight);
}

// A fixed cell rests on the header gradient; focused or marked as a drop target it shows its own
// colour plainly.
TEST(GridCellDrawTest, OnlyARestingFixedCellIsFilledWithTheGradient)
{
    constexpr uint32_t kPlain = 0x336699;
    struct Case {
        uint32_t state;
        bool gradient;
    };
    for (const Case& c : {Case{0, true}, Case{GVIS_FOCUSED, false}, Case{GVIS_DROPHILITED, false}}) {
        SCOPED_TRACE(c.state);
        CGridCtrl grid(2, 1, 1, 0);
        grid.SetItemBkColour(0, 0, kPlain);
        grid.SetItemState(0, 0, grid.GetItemState(0, 0) | c.state);
        DeviceContext dc;
        dc.SelectBitmap(Bitmap::CreateColor(100, 24));
        ASSERT_TRUE(grid.GetCell(0, 0)->Draw(dc, 0, 0, {0, 0, 99, 23}, grid.GetFixedColors(), false, true));
        const uint32_t top = dc.GetPixel(50, 2);
        const uint32_t bottom = dc.GetPixel(50, 21);
        if (c.gradient) {
            EXPECT_NE(top, bottom);
        } else {
            EXPECT_EQ(top, kPlain);
            EXPECT_EQ(bottom, kPlain);
        }
    }
}

class GridDropTest : public gridtest::GridWindowTest {};

// Files dropped on the grid are the main window's to open.
TEST_F(GridDropTest, FilesDroppedOnTheGridReachItsOwner)
{
    CGridCtrl* grid = MakeViewerGrid(3);
    SetWindowLongPtr(m_owner, GWL_EXSTYLE, GetWindowLongPtr(m_owner, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
    m_log->Clear();
    ASSERT_TRUE(DeliverDrop(Screen(grid, CellCentre(grid, 1, 1)), {u"/media/card/DCIM"}));
    Drain();
    const auto drops = m_log->Of(WM_DROPFILES);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].hwnd, m_owner);
    DragFinish(reinterpret_cast<HDROP>(drops[0].wParam));
}

TEST_F(GridDropTest, WithDragAndDropOffNothingIsAcceptedOrLeftMarked)
{
    CGridCtrl* grid = MakeViewerGrid(3);
    const Point over = CellCentre(grid, 2, 1);
    EXPECT_EQ(grid->OnDragEnter(true, 0, over), 0);
    EXPECT_EQ(grid->OnDragOver(true, 0, over), 0);
    EXPECT_FALSE(grid->OnDrop(true, 0, over));
    for (int col = 0; col < 8; ++col)
        EXPECT_FALSE(grid->GetItemState(2, col) & GVIS_DROPHILITED);
}

}  // namespace
