#include "GridFixture.h"

using namespace platform;

namespace {

class GridMouseSizingTest : public gridtest::GridWindowTest {
protected:
    // A grid with one fixed row and one fixed column, sizing by the mouse on (as made).
    CGridCtrl* MakeSizableGrid()
    {
        CGridCtrl* grid = CGridCtrl::Create({10, 10, 610, 310}, m_owner, gridtest::kGridId, WS_CHILD | WS_VISIBLE);
        if (!grid)
            return nullptr;
        grid->SetRowCount(6);
        grid->SetColumnCount(5);
        grid->SetFixedRowCount(1);
        grid->SetFixedColumnCount(1);
        UpdateWindow(grid->Handle());
        return grid;
    }

    void Drag(const CGridCtrl* grid, Point from, Point to)
    {
        m_backend->MoveMouse(Screen(grid, from));
        m_backend->MouseButton(VK_LBUTTON, true);
        Drain();
        m_backend->MoveMouse(Screen(grid, to));
        Drain();
        m_backend->MouseButton(VK_LBUTTON, false);
        Drain();
    }
};

// A press near a divider in the header row (columns) or the fixed column (rows) sizes the
// line before the divider, whichever side of it the press is on; the divider ends under the
// pointer and the other lines keep their size.
TEST_F(GridMouseSizingTest, DraggingADividerSizesTheLineBeforeIt)
{
    struct Case {
        const char* name;
        bool rows;
        int pressedLine;    // the row or column whose edge is pressed
        bool atItsFarEdge;  // its right or bottom edge, else just inside its near edge
        int sized;
        int distance;
    };
    const Case cases[] = {
        {"a column at its right edge", false, 2, true, 2, 30},
        {"a column from the next one's left edge", false, 3, false, 2, 25},
        {"a column narrowed", false, 1, true, 1, -20},
        {"a row at its bottom edge", true, 2, true, 2, 12},
        {"a row from the next one's top edge", true, 3, false, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridCtrl* grid = MakeSizableGrid();
        ASSERT_NE(grid, nullptr);
        // The header cell of the line: in the fixed column for a row, the fixed row for a column.
        const auto headerOf = [&](int line, Rect* rect) {
            return c.rows ? grid->GetCellRect(line, 0, rect) : grid->GetCellRect(0, line, rect);
        };
        Rect pressed;
        ASSERT_TRUE(headerOf(c.pressedLine, &pressed));
        Rect sized;
        ASSERT_TRUE(headerOf(c.sized, &sized));
        const int untouched = c.rows ? grid->GetRowHeight(4) : grid->GetColumnWidth(4);

        Point from{(pressed.left + pressed.right) / 2, (pressed.top + pressed.bottom) / 2};
        if (c.rows)
            from.y = c.atItsFarEdge ? pressed.bottom : pressed.top + 1;
        else
            from.x = c.atItsFarEdge ? pressed.right : pressed.left + 1;
        const Point to = c.rows ? Point{from.x, from.y + c.distance} : Point{from.x + c.distance, from.y};
        Drag(grid, from, to);

        if (c.rows) {
            EXPECT_EQ(grid->GetRowHeight(c.sized), to.y - sized.top);
            EXPECT_EQ(grid->GetRowHeight(4), untouched);
        } else {
            EXPECT_EQ(grid->GetColumnWidth(c.sized), to.x - sized.left);
            EXPECT_EQ(grid->GetColumnWidth(4), untouched);
        }
        EXPECT_EQ(grid->GetMouseMode(), GridMouseMode::Nothing);
        DestroyWindow(grid->Handle());
    }
}

}  // namespace
