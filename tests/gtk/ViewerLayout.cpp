#include "ViewerLayout.h"

#include "ScreenChecks.h"
#include "WZPLAYDlgGeometry.h"

namespace gtktest {

namespace {

// The size the main window's skinned buttons take in the window; their pictures are that size.
constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 32;
// The grid's rows as the window sets them: a heading row, then one row per recording, inside
// the grid's one-pixel border.
constexpr int kGridBorder = 1;
constexpr int kHeadingHeight = 21;
constexpr int kRowHeight = 24;
// A row the grid shows empty for every card of the tests (they hold at most six recordings).
constexpr int kEmptyRow = 8;

ViewMode2Geometry Placement()
{
    const UiLayoutTable table;
    return ComputeViewMode2Geometry(table, 0, 0, 0);
}

platform::Rect Offset(const platform::Rect& rect, const platform::Point& by)
{
    return platform::Rect{rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y};
}

}  // namespace

ViewerLayout::ViewerLayout(const platform::Rect& client) : m_client(client)
{
    const ViewMode2Geometry placement = Placement();
    const platform::Point origin{client.left, client.top};
    m_video = Offset(placement.video, origin);
    m_slider = Offset(placement.slider, origin);
    m_grid = Offset(placement.grid, origin);
}

platform::Rect ViewerLayout::ClientSize()
{
    return Placement().body;
}

int ViewerLayout::GridRowMiddle(int row) const
{
    return m_grid.top + kGridBorder + kHeadingHeight + (row - 1) * kRowHeight + kRowHeight / 2;
}

bool ViewerLayout::ShowsListedRows(const platform::PixelBuffer& clientShot) const
{
    const int left = m_grid.left - m_client.left;
    const int right = m_grid.right - m_client.left;
    const int firstRow = GridRowMiddle(1) - m_client.top;
    const int empty = GridRowMiddle(kEmptyRow) - m_client.top;
    if (!clientShot.Contains(right - 1, empty))
        return false;
    return MainColourOfLine(clientShot, firstRow, left, right) != MainColourOfLine(clientShot, empty, left, right);
}

platform::Point ViewerLayout::ButtonCentre(int id) const
{
    for (const ViewMode2Geometry::Place& place : Placement().buttons)
        if (place.id == id)
            return platform::Point{m_client.left + place.origin.x + kButtonWidth / 2,
                                   m_client.top + place.origin.y + kButtonHeight / 2};
    return platform::Point{m_client.left, m_client.top};
}

}  // namespace gtktest
