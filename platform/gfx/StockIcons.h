#pragma once

#include "platform/gfx/Icon.h"

#include <memory>

namespace platform {

// The system's own pictures, by the ids programs load them with.
enum StockIconId : int {
    IDI_APPLICATION = 32512,
    IDI_HAND = 32513,
    IDI_ERROR = IDI_HAND,
    IDI_QUESTION = 32514,
    IDI_EXCLAMATION = 32515,
    IDI_WARNING = IDI_EXCLAMATION,
    IDI_ASTERISK = 32516,
    IDI_INFORMATION = IDI_ASTERISK,
    IDI_WINLOGO = 32517,
};

bool IsStockIconId(int id);
// Draws a stock picture at 16, 32 and 48 pixels, edges smoothed into the alpha; none for an id
// that is not one of the above.
std::shared_ptr<Icon> MakeStockIcon(int id);

}  // namespace platform
