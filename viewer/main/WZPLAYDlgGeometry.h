#pragma once

#include "UiLayoutTable.h"

#include "platform/gfx/Geometry.h"

#include <vector>

// Where the main window's parts go in view mode 2 (the 640 x 360 video with the grid below it
// and the map and information panel to its right), in the window's client coordinates. Pure
// arithmetic over the layout table and the screen overflow, so it is checked without a window.
struct ViewMode2Geometry {
    struct Place {
        int id;
        platform::Point origin;  // top left; the button keeps its own size
        bool shown;
    };

    platform::Rect body;
    platform::Rect video;
    platform::Rect slider;
    platform::Rect progress;
    platform::Rect grid;
    platform::Rect map;
    platform::Rect info;
    platform::Rect list;
    platform::Rect volumeIcon;
    platform::Rect volumeSlider;
    std::vector<Place> buttons;
    // The five shared column widths of the grid and the list.
    std::vector<int> columnWidths;
};

// overWidth and overHeight: how much the client area exceeded the screen when it was last
// fitted. scrollBarWidth: the system's horizontal scroll arrow width.
ViewMode2Geometry ComputeViewMode2Geometry(const UiLayoutTable& table, int overWidth, int overHeight,
                                           int scrollBarWidth);
