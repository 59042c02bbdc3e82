#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"

namespace gtktest {

// Where the parts of the viewer's main window are on the screen, from the window's client
// rectangle and the placement the window itself computes (its first view mode, fitted to a
// screen that holds it whole).
class ViewerLayout {
public:
    explicit ViewerLayout(const platform::Rect& client);

    // The main window's client size in that mode.
    static platform::Rect ClientSize();

    platform::Rect Video() const { return m_video; }
    platform::Rect PositionSlider() const { return m_slider; }
    platform::Rect Grid() const { return m_grid; }
    platform::Rect InfoPanel() const { return m_infoPanel; }
    // The map's place beside the video: its own window's, or its placeholder picture's.
    platform::Rect Map() const { return m_map; }
    // The middle line of a recording's row of the grid (1 for the first), on the screen.
    int GridRowMiddle(int row) const;
    // Whether a shot of the window's client area shows recordings listed in the grid: the first
    // row shows a recording's texts. An empty grid is as white as the rows are.
    bool ShowsListedRows(const platform::PixelBuffer& clientShot) const;
    // Whether that row (1 for the first) shows a recording's texts; an empty row is blank.
    bool ShowsRow(const platform::PixelBuffer& clientShot, int row) const;
    // The middle of a button of the window, by its control id; the window's left top corner when
    // the window has no such button.
    platform::Point ButtonCentre(int id) const;

private:
    platform::Rect m_client;
    platform::Rect m_video;
    platform::Rect m_slider;
    platform::Rect m_grid;
    platform::Rect m_infoPanel;
    platform::Rect m_map;
};

}  // namespace gtktest
