#include "ViewerDriveFixture.h"

#include "main/WZPLAYDlg.h"

#include <optional>

namespace gtktest {
namespace {

constexpr int kMarkedRow = 3;
constexpr int kHeadingRow = 0;
// A row's inside: clear of the dotted frame at the marked row's edges and of the scroll bar.
constexpr int kInsideHalfHeight = 8;
constexpr int kInsideLeft = 4;
constexpr int kInsideRight = 24;
// The heading cells' dark edge, drawn along each cell's right side: where a divider is.
constexpr uint32_t kDividerEdge = 0x000000;
constexpr int kDividerPull = 40;
// A selected cell is filled with the system's blue highlight (darkened with the row); nothing
// else in the grid is much bluer than it is red.
constexpr int kBlueOverRed = 0x40;

// The real viewer's recording grid under a person's mouse and keyboard.
class ViewerGridTest : public ViewerDrive {
protected:
    // In shot coordinates.
    Rect RowInside(int row) const
    {
        const Rect grid = InShot(layout->Grid());
        const int middle = layout->GridRowMiddle(row) - client.top;
        return Rect{grid.left + kInsideLeft, middle - kInsideHalfHeight, grid.right - kInsideRight,
                    middle + kInsideHalfHeight};
    }
    static int BluePixels(const PixelBuffer& shot, const Rect& rect)
    {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                const uint32_t pixel = shot.At(x, y);
                count += static_cast<int>(pixel & 0xFF) > static_cast<int>((pixel >> 16) & 0xFF) + kBlueOverRed;
            }
        return count;
    }
    // The screen x of the heading's first divider; nothing when the heading shows none.
    std::optional<int> FirstDivider(const PixelBuffer& shot) const
    {
        const Rect heading = RowInside(kHeadingRow);
        const int line = (heading.top + heading.bottom) / 2;
        for (int x = heading.left; x < heading.right; ++x)
            if (shot.At(x, line) == kDividerEdge)
                return client.left + x;
        return std::nullopt;
    }
    // The pointer off the grid, so that no title tip covers it; then the ToolBox opened and
    // closed, which the viewer does only after all it was given before: what that did to the
    // grid is done once the ToolBox has gone.
    bool Rest()
    {
        session.Screen().MovePointer(client.left + 1, client.top + 1);
        Click(layout->ButtonCentre(CWZPLAYDlg::kToolBoxButton));
        const auto toolBox = WaitForOtherWindow(kToolBoxTitle);
        if (!toolBox)
            return false;
        session.Screen().AskToClose(toolBox->id);
        return WaitFor([&] { return !ShowsTitle(session.Screen(), session.Viewer()->Pid(), kToolBoxTitle); });
    }
    bool SameRows(const PixelBuffer& before, const PixelBuffer& after) const
    {
        for (int row = kHeadingRow; row <= kRecordings; ++row) {
            const Rect inside = RowInside(row);
            if (ChangedShare(before, inside, after, inside) > 0.0)
                return false;
        }
        return true;
    }
    // The heading and every recording's row come to look as in `before` (the grid draws itself
    // again where the ToolBox was) and stay so; the shot they look like in the end.
    PixelBuffer ExpectSameRows(const PixelBuffer& before)
    {
        PixelBuffer after;
        WaitForShot([&](const PixelBuffer& shot) {
            after = shot;
            return SameRows(before, shot);
        });
        for (int row = kHeadingRow; row <= kRecordings; ++row) {
            const Rect inside = RowInside(row);
            EXPECT_EQ(ChangedShare(before, inside, after, inside), 0.0) << "row " << row;
        }
        return after;
    }
};

TEST_F(ViewerGridTest, AClickMarksTheRowOnlyAndKeysOrADividerPullChangeNothing)
{
    const bool listed = WaitForListedGrid();
    ASSERT_TRUE(listed) << "the card's recordings are not listed; the viewer said:\n" << session.Viewer()->Output();

    const Point cell{layout->Grid().left + layout->Grid().Width() / 3, layout->GridRowMiddle(kMarkedRow)};
    Click(cell);
    ASSERT_TRUE(Rest()) << "the ToolBox does not come and go";
    // Marked, and drawn whole again where the ToolBox was: the heading shows its dividers (the
    // ToolBox lay over them, and a busy screen may still show it after it has gone) and two
    // looks in a row show the same rows.
    PixelBuffer marked = Shot();
    WaitForShot([&](const PixelBuffer& shot) {
        const bool settled =
            RowColour(shot, kMarkedRow) != kUnmarkedRow && FirstDivider(shot).has_value() && SameRows(marked, shot);
        marked = shot;
        return settled;
    });
    Keep(marked, "viewer-grid-marked.png");
    EXPECT_NE(RowColour(marked, kMarkedRow), kUnmarkedRow);
    EXPECT_EQ(BluePixels(marked, InShot(layout->Grid())), 0) << "a cell shows as selected";

    // A press on the marked cell, F2, a letter and Delete would open an editor over the cell or
    // blank it in a grid that takes edits.
    Click(cell);
    for (const char* key : {"F2", "x", "Delete"})
        session.Screen().TypeKey(key);
    ASSERT_TRUE(Rest()) << "the ToolBox does not come and go";
    {
        SCOPED_TRACE("after a press on the marked cell, F2, a letter and Delete");
        Keep(ExpectSameRows(marked), "viewer-grid-keys.png");
    }

    // The heading's first divider pulled to the right would widen the first column.
    const std::optional<int> divider = FirstDivider(marked);
    ASSERT_TRUE(divider) << "the heading shows no divider";
    const int line = layout->GridRowMiddle(kHeadingRow);
    session.Screen().Drag(Point{*divider, line}, Point{*divider + kDividerPull, line}, kDragSteps);
    ASSERT_TRUE(Rest()) << "the ToolBox does not come and go";
    {
        SCOPED_TRACE("after a pull on a divider of the heading");
        Keep(ExpectSameRows(marked), "viewer-grid-pulled.png");
    }
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest
