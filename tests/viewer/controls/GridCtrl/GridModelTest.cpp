/*
 * Checks the grid's own bookkeeping without any window: each test constructs a CGridCtrl directly,
 * changes its size, focus, selection or cell state, and reads the result back through the getters.
 * Most of the checks concern how one change carries over to other state, such as a row count that
 * moves the focus or a fixed count that rewrites cell flags. No state passes from one test to the
 * next.
 */
#include "controls/GridCtrl/GridCtrl.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(GridModelTest, ANewGridHasItsDefaults)
{
    CGridCtrl grid;
    EXPECT_EQ(grid.GetGridLines(), GVL_BOTH);
    EXPECT_EQ(grid.GetGridLineColor(), 0xC0C0C0u);
    EXPECT_EQ(grid.GetAutoSizeStyle(), 3);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(-1, -1));
    EXPECT_EQ(grid.GetSortColumn(), -1);
    EXPECT_TRUE(grid.IsEditable());
    EXPECT_EQ(grid.GetDefaultCell(false, false)->GetFormat(), 0x8824u);
}

TEST(GridModelTest, FixedRowsCarryTheirStateAndGiveItBackWhenTheyLeave)
{
    // The constructor takes rows, columns, fixed rows and fixed columns, in that order.
    CGridCtrl grid(3, 3, 0, 1);
    // Set while row 0 is still an ordinary row; becoming fixed resets the colour to CLR_DEFAULT.
    grid.SetItemBkColour(0, 1, 0x123456);
    ASSERT_TRUE(grid.SetFixedRowCount(1));
    EXPECT_EQ(grid.GetItemState(0, 1), static_cast<uint32_t>(GVIS_FIXED | GVIS_FIXEDROW));
    EXPECT_EQ(grid.GetItemBkColour(0, 1), CLR_DEFAULT);
    // The corner cell lies in the fixed row and the fixed column. When the row leaves, only
    // GVIS_FIXEDROW goes; GVIS_FIXED has to stay because the column still holds the cell.
    EXPECT_EQ(grid.GetItemState(0, 0), static_cast<uint32_t>(GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL));
    ASSERT_TRUE(grid.SetFixedRowCount(0));
    EXPECT_EQ(grid.GetItemState(0, 1), 0u);
    EXPECT_EQ(grid.GetItemState(0, 0), static_cast<uint32_t>(GVIS_FIXED | GVIS_FIXEDCOL));
    // A fixed count beyond the rows grows the grid first.
    ASSERT_TRUE(grid.SetFixedRowCount(5));
    EXPECT_EQ(grid.GetRowCount(), 5);
    // Shrinking to 2 rows also cuts the fixed count of 5 down to 2, as it cannot exceed the rows.
    ASSERT_TRUE(grid.SetRowCount(2));
    EXPECT_EQ(grid.GetFixedRowCount(), 2);
}

TEST(GridModelTest, DeleteAllItemsEmptiesTheGrid)
{
    CGridCtrl grid(5, 4, 1, 1);
    grid.SetFocusCell(2, 2);
    ASSERT_TRUE(grid.DeleteAllItems());
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 0);
    EXPECT_EQ(grid.GetFixedRowCount(), 0);
    EXPECT_EQ(grid.GetFixedColumnCount(), 0);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(-1, -1));
    // Reading outside the grid gives a null cell and an empty text.
    EXPECT_EQ(grid.GetCell(0, 0), nullptr);
    EXPECT_EQ(grid.GetItemText(0, 0), u"");
}

TEST(GridModelTest, InsertingAtTheFocusMovesTheFocusAlong)
{
    CGridCtrl grid(4, 4, 1, 1);
    grid.SetFocusCell(2, 2);
    // The new row 2 pushes the focused cell down, so the focus goes from (2,2) to (3,2) and stays
    // on the same cell. The column insert does the same sideways.
    ASSERT_EQ(grid.InsertRow(u"r", 2), 2);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 2));
    ASSERT_EQ(grid.InsertColumn(u"c", CGridCtrl::kHeadingFormat, 2), 2);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(3, 3));
    // Column 3 now holds the focus. Deleting it drops the focus altogether instead of passing it
    // to a neighbour.
    ASSERT_TRUE(grid.DeleteColumn(3));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(-1, -1));
}

TEST(GridModelTest, ShrinkingBelowTheFocusBringsItBackIntoTheGrid)
{
    CGridCtrl grid(10, 3, 1, 0);
    grid.SetFocusCell(8, 1);
    // Row 8 no longer exists, so the focus goes to the last row, 4, in the same column, and the
    // focused bit goes with it.
    ASSERT_TRUE(grid.SetRowCount(5));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(4, 1));
    EXPECT_TRUE(grid.GetItemState(4, 1) & GVIS_FOCUSED);
    // Only the fixed row is left, which cannot take the focus.
    ASSERT_TRUE(grid.SetRowCount(1));
    EXPECT_EQ(grid.GetFocusCell(), CCellID(-1, -1));
}

TEST(GridModelTest, FocusAndMarkClampIntoTheGridAndIgnoreMinusOne)
{
    struct Case {
        int row;
        int col;
        CCellID expected;
    };
    // With one fixed row and column, the legal cells are rows 1 to 5 and columns 1 to 3. A -1 in
    // either place leaves the whole position as it was, so (3,-1) does not even move the row,
    // while other values are clamped: (-5,2) becomes (1,2).
    for (const Case& c : {Case{3, 2, {3, 2}}, Case{0, 0, {1, 1}}, Case{6, 1, {5, 1}}, Case{99, 99, {5, 3}},
                          Case{-1, -1, {2, 2}}, Case{3, -1, {2, 2}}, Case{-5, 2, {1, 2}}}) {
        CGridCtrl grid(6, 4, 1, 1);
        // Starting from (2,2) tells an ignored call apart from one clamped to the first cell.
        grid.SetFocusCell(2, 2);
        grid.SetMarkCell(2, 2);
        grid.SetFocusCell(c.row, c.col);
        grid.SetMarkCell(c.row, c.col);
        EXPECT_EQ(grid.GetFocusCell(), c.expected) << c.row << "," << c.col;
        EXPECT_EQ(grid.GetMarkCell(), c.expected) << c.row << "," << c.col;
        EXPECT_TRUE(grid.IsValid(grid.GetFocusCell()));
    }
}

TEST(GridModelTest, TheSelectedMapFollowsTheSelectedBit)
{
    CGridCtrl grid(6, 6, 1, 1);
    grid.SetItemState(3, 2, GVIS_SELECTED);
    EXPECT_TRUE(grid.IsInSelectionMap(3, 2));
    grid.SetItemState(3, 2, 0);
    EXPECT_FALSE(grid.IsInSelectionMap(3, 2));

    // The range includes the fixed row and column, which are left out of the selection.
    grid.SetSelectedRange(0, 0, 5, 5);
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 5, 5));
    grid.ResetSelectedRange();
    EXPECT_EQ(grid.GetSelectedCount(), 0u);
    EXPECT_FALSE(grid.IsValid(grid.GetSelectedCellRange()));

    grid.EnableSelection(false);
    grid.SelectAllCells();
    EXPECT_EQ(grid.GetSelectedCount(), 0u);
}

TEST(GridModelTest, ModifiedMarksCellsAndClearingItClearsThemAll)
{
    CGridCtrl grid(3, 3);
    // Clears marks left from building the grid, so the checks below see just the one text change.
    grid.SetModified(false);
    grid.SetItemText(1, 1, u"x");
    EXPECT_TRUE(grid.GetModified(1, 1));
    EXPECT_TRUE(grid.GetModified());
    grid.SetModified(false);
    EXPECT_FALSE(grid.GetModified(1, 1));
    EXPECT_FALSE(grid.GetModified());
}

TEST(GridModelTest, VirtualModeAsksForEveryCellAndStoresNone)
{
    CGridCtrl grid;
    grid.SetVirtualMode(true);
    grid.SetRowCount(4);
    grid.SetColumnCount(3);
    grid.SetFixedRowCount(1);
    grid.SetFocusCell(2, 1);
    EXPECT_FALSE(grid.SetItemText(1, 1, u"x"));
    // Virtual mode hands out one shared cell that is refilled on each GetCell. The focus state
    // must therefore be read before the header is fetched, after which both pointers show the
    // header.
    CGridCellBase* focus = grid.GetCell(2, 1);
    EXPECT_TRUE(focus->GetState() & GVIS_FOCUSED);
    CGridCellBase* header = grid.GetCell(0, 2);
    EXPECT_EQ(header, focus);
    // The mask includes GVIS_FOCUSED to prove that the bit from the previous fill is gone.
    EXPECT_EQ(header->GetState() & (GVIS_FIXED | GVIS_FIXEDROW | GVIS_FOCUSED),
              static_cast<uint32_t>(GVIS_FIXED | GVIS_FIXEDROW));
    EXPECT_EQ(grid.GetRowOrder(), (std::vector<int>{0, 1, 2, 3}));
    // Row 1 is taken out and put back at place 3, so rows 2 and 3 each move up one.
    EXPECT_TRUE(grid.MoveRow(1, 3));
    EXPECT_EQ(grid.GetRowOrder(), (std::vector<int>{0, 2, 3, 1}));
}

TEST(GridModelTest, MovingARowOutsideVirtualModeTouchesNothing)
{
    CGridCtrl grid(4, 2, 1, 0);
    EXPECT_FALSE(grid.MoveRow(1, 3));
    // The order list is filled only in virtual mode.
    EXPECT_TRUE(grid.GetRowOrder().empty());
}

TEST(GridModelTest, ACellCopiesResolvedFormatAndMargin)
{
    CGridCtrl grid(2, 2, 1, 0);
    CGridCell copy;
    // The copy belongs to no grid and so has no defaults to look up; the assignment has to store
    // the values the source resolves to.
    copy = *grid.GetCell(1, 1);
    EXPECT_EQ(copy.GetMargin(), grid.GetDefaultCell(false, false)->GetMargin());
    EXPECT_EQ(copy.GetFormat(), 0x8824u);
    // Assigning through the base reference makes the cell its own source, which must leave its
    // format intact.
    CGridCellBase& self = copy;
    copy = self;
    EXPECT_EQ(copy.GetFormat(), 0x8824u);
}

}  // namespace
