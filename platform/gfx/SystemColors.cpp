/*
 * Looks up a fixed colour for a system colour index in one switch, with no state behind it.
 */
#include "platform/gfx/SystemColors.h"

namespace platform {

uint32_t GetSysColor(int index)
{
    // The classic desktop scheme: grey faces, white windows, navy selection.
    switch (index) {
    case COLOR_SCROLLBAR: return 0xC8C8C8;
    case COLOR_BACKGROUND: return 0x000000;
    case COLOR_ACTIVECAPTION: return 0xD1B499;
    case COLOR_WINDOW: return 0xFFFFFF;
    case COLOR_WINDOWFRAME: return 0x646464;
    case COLOR_WINDOWTEXT: return 0x000000;
    case COLOR_CAPTIONTEXT: return 0x000000;
    // Values are COLORREFs, blue in the high byte and red in the low: 0xD77800 is red 0x00, green
    // 0x78, blue 0xD7.
    case COLOR_HIGHLIGHT: return 0xD77800;
    case COLOR_HIGHLIGHTTEXT: return 0xFFFFFF;
    // COLOR_3DFACE has the same value, so this case answers for both; a second label would not
    // compile.
    case COLOR_BTNFACE: return 0xF0F0F0;
    case COLOR_BTNSHADOW: return 0xA0A0A0;
    case COLOR_GRAYTEXT: return 0x6D6D6D;
    case COLOR_BTNTEXT: return 0x000000;
    case COLOR_BTNHIGHLIGHT: return 0xFFFFFF;
    case COLOR_3DDKSHADOW: return 0x696969;
    case COLOR_3DLIGHT: return 0xE3E3E3;
    case COLOR_INFOTEXT: return 0x000000;
    case COLOR_INFOBK: return 0xE1FFFF;
    default: return 0x000000;
    }
}

}  // namespace platform
