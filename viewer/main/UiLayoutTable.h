#pragma once

#include "platform/gfx/Geometry.h"

#include <array>
#include <cstdint>

// The main window's fixed layout values: which parts exist, the design rectangles the
// placement starts from, and the colours handed to the grid, list, progress bar and video.
// Rectangles are (x, y, width, height).
struct UiLayoutTable {
    struct Box {
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
    };

    uint8_t m_bGpsDef = 1;
    uint8_t m_bMapDef = 0;
    uint8_t m_bGsensorDef = 1;
    uint8_t m_bSliderDef = 1;
    Box m_rcBody{0, 0, 936, 752};
    Box m_rcVideo{4, 32, 848, 480};
    Box m_rcSlider{0, 0, 0, 11};
    Box m_rcGrid{4, 520, 200, 100};
    Box m_rcMap{800, 8, 320, 240};
    Box m_rcGsensor{4, 520, 848, 64};
    Box m_rcGpsPicture{170, 12, 36, 24};
    Box m_rcPosPicture{658, 10, 27, 27};
    uint32_t m_clrListText = 0;
    uint32_t m_clrCellText = 0xFFFFFF;
    uint32_t m_clrCellBk = 0x808080;
    uint32_t m_clrProgressBar = 0xFF1B16;
    uint32_t m_clrProgressBk = 0xFFFFFF;
    uint32_t m_clrProgressText = 0;
    uint32_t m_clrProgressTextBar = 0xFFFFFF;
    uint32_t m_clrMarkText1 = 0;
    uint32_t m_clrMarkBk1 = 0xCCFFFF;
    uint32_t m_clrMarkText2 = 0;
    uint32_t m_clrMarkBk2 = 0xCCCCFF;
    uint32_t m_clrVideoFill = 0;
    uint32_t m_clrGsensorBk = 0x281414;
    platform::Point m_ptMin{850, 1};
    platform::Point m_ptExit{876, 1};
    platform::Point m_ptSize{820, 1};
    // Places of the tool buttons 1112 + i: only the speed-unit buttons' (7 and 8) are used as
    // places, and entry 1's y is the y of the buttons right of the window.
    std::array<platform::Point, 16> m_ptTool{{{}, {744, 712}, {}, {}, {}, {}, {}, {710, 13}, {710, 13}}};
};

// The one table of the process.
UiLayoutTable& TheUiLayoutTable();
