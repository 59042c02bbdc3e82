/*
 * Checks that a cell's drawing keeps to its columns, and that files dropped on the grid go to its
 * owner while the grid's own drag and drop is off. The drawing tests paint a cell into a bitmap
 * and read its pixels back; the drop tests use the grid and message log of the window fixture.
 */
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
    // The same white as the cell's background, so a changed pixel can only come from something
    // drawn over it.
    dc.FillSolidRect({0, 0, 300, 30}, kBack);
    // The rectangle ends one short of right: for 100 and 200 it runs from 100 to 199, and columns
    // up to 99 or from 200 on count as outside.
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

class GridDropTest : public gridtest::GridWindowTest {};

// Files dropped on the grid are the main window's to open.
TEST_F(GridDropTest, FilesDroppedOnTheGridReachItsOwner)
{
    CGridCtrl* grid = MakeViewerGrid(3);
    // Adds to the owner's extended style, keeping the bits it already has.
    SetWindowLongPtr(m_owner, GWL_EXSTYLE, GetWindowLongPtr(m_owner, GWL_EXSTYLE) | WS_EX_ACCEPTFILES);
    m_log->Clear();
    ASSERT_TRUE(DeliverDrop(Screen(grid, CellCentre(grid, 1, 1)), {u"/media/card/DCIM"}));
    Drain();
    const auto drops = m_log->Of(WM_DROPFILES);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].hwnd, m_owner);
    // The receiver of WM_DROPFILES owns the drop handle and has to free it.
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
