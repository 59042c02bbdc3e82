#include "ViewerLayout.h"

#include "WZPLAYDlgGeometry.h"

namespace gtktest {

namespace {

// The size the main window's skinned buttons take in the window; their pictures are that size.
constexpr int kButtonWidth = 40;
constexpr int kButtonHeight = 32;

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

platform::Point ViewerLayout::ButtonCentre(int id) const
{
    for (const ViewMode2Geometry::Place& place : Placement().buttons)
        if (place.id == id)
            return platform::Point{m_client.left + place.origin.x + kButtonWidth / 2,
                                   m_client.top + place.origin.y + kButtonHeight / 2};
    return platform::Point{m_client.left, m_client.top};
}

}  // namespace gtktest
