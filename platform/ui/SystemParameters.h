#pragma once

#include "platform/gfx/Font.h"

#include <cstdint>

namespace platform {

enum SystemParameterAction : uint32_t {
    SPI_GETNONCLIENTMETRICS = 0x0029,
    SPI_GETWHEELSCROLLLINES = 0x0068,
};

// The sizes and fonts of the non-client area, as SPI_GETNONCLIENTMETRICS fills them.
struct NonClientMetrics {
    int borderWidth = 0;
    int scrollWidth = 0;
    int scrollHeight = 0;
    int captionWidth = 0;
    int captionHeight = 0;
    LogFont captionFont;
    int smallCaptionWidth = 0;
    int smallCaptionHeight = 0;
    LogFont smallCaptionFont;
    int menuWidth = 0;
    int menuHeight = 0;
    LogFont menuFont;
    LogFont statusFont;
    LogFont messageFont;
};

// Answers SPI_GETNONCLIENTMETRICS (`out`: a NonClientMetrics; the message, menu, status and
// caption fonts are the message font) and SPI_GETWHEELSCROLLLINES (`out`: a uint32_t, 3 lines
// a notch). False for other actions or no `out`.
bool SystemParametersInfo(uint32_t action, uint32_t param, void* out, uint32_t winIni);

}  // namespace platform
