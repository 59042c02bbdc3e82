#include "ViewerLayout.h"

#include "support/display/ScreenChecks.h"
#include "main/WZPLAYDlgUI.h"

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
// Half the height of the band of a row whose texts are looked for, and the share of it that
// texts cover at the least (a row with a date and a time in it has far more).
constexpr int kRowTextHalf = 5;
constexpr double kRowTextInk = 0.01;
constexpr int kGridId = 1033;
constexpr int kInfoPanelId = 1160;
constexpr int kMapId = 1161;

// The window's first view mode as its layout settles after the passes of its start, with the
// graph docked under the video as the window opens it.
LayoutPass Placement()
{
    static const UiLayoutTable table;
    CObjLayout layout(table);
    LayoutInputs inputs;
    inputs.mapShown = true;
    inputs.graphWindow.exists = true;
    layout.Build(inputs);
    LayoutPass pass = layout.Relayout(inputs, true);
    inputs.window = pass.body;
    return layout.Relayout(inputs, true);
}

platform::Rect Offset(const platform::Rect& rect, const platform::Point& by)
{
    return platform::Rect{rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y};
}

}  // namespace

ViewerLayout::ViewerLayout(const platform::Rect& client) : m_client(client)
{
    const LayoutPass placement = Placement();
    const platform::Point origin{client.left, client.top};
    m_video = Offset(placement.video, origin);
    m_slider = Offset(placement.slider, origin);
    m_grid = Offset(placement.Last(kGridId)->rect, origin);
    m_infoPanel = Offset(placement.Last(kInfoPanelId)->rect, origin);
    m_map = Offset(placement.Last(kMapId)->rect, origin);
}

platform::Rect ViewerLayout::ClientSize()
{
    const platform::Rect body = Placement().body;
    return {0, 0, body.Width(), body.Height()};
}

int ViewerLayout::GridRowMiddle(int row) const
{
    return m_grid.top + kGridBorder + kHeadingHeight + (row - 1) * kRowHeight + kRowHeight / 2;
}

bool ViewerLayout::ShowsListedRows(const platform::PixelBuffer& clientShot) const
{
    return ShowsRow(clientShot, 1);
}

bool ViewerLayout::ShowsRow(const platform::PixelBuffer& clientShot, int row) const
{
    const int line = GridRowMiddle(row) - m_client.top;
    // The cells' part of the row, clear of the grid's border and its scroll bar.
    const int left = m_grid.left - m_client.left + kRowTextHalf;
    const platform::Rect band{left, line - kRowTextHalf, left + m_grid.Width() * 2 / 3, line + kRowTextHalf};
    return InkShare(clientShot, band) > kRowTextInk;
}

platform::Point ViewerLayout::ButtonCentre(int id) const
{
    const LayoutPass placement = Placement();
    const LayoutMove* place = placement.Last(id);
    if (!place || place->placing != Placing::Origin)
        return platform::Point{m_client.left, m_client.top};
    return platform::Point{m_client.left + place->rect.left + kButtonWidth / 2,
                           m_client.top + place->rect.top + kButtonHeight / 2};
}

}  // namespace gtktest
