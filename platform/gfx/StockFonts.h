#pragma once

#include "platform/gfx/Font.h"

#include <memory>

namespace platform {

// The ids of the system's stock fonts.
enum StockFontId : int {
    OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12,
    SYSTEM_FONT = 13,
    DEVICE_DEFAULT_FONT = 14,
    SYSTEM_FIXED_FONT = 16,
    DEFAULT_GUI_FONT = 17,
};

// A shared stock font; none for an id that names no font.
std::shared_ptr<Font> GetStockFont(int id);

// The font that message boxes and dialog texts use.
LogFont MessageFontRequest();

}  // namespace platform
