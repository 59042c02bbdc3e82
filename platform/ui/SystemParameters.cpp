/*
 * Copies fixed settings into the caller's memory, with sizes taken from GetSystemMetrics and the
 * menu constants so that they agree with those sources. The action alone decides what type `out`
 * is taken to point at.
 */
#include "platform/ui/SystemParameters.h"

#include "platform/gfx/StockFonts.h"
#include "platform/ui/MenuGeometry.h"
#include "platform/ui/SystemMetrics.h"

namespace platform {

namespace {

constexpr uint32_t kWheelScrollLines = 3;

void FillNonClientMetrics(NonClientMetrics* metrics)
{
    const LogFont font = MessageFontRequest();
    metrics->borderWidth = GetSystemMetrics(SM_CXBORDER);
    metrics->scrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    metrics->scrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    // The caption's height serves as the width too, so both numbers of the pair are 23.
    metrics->captionWidth = GetSystemMetrics(SM_CYCAPTION);
    metrics->captionHeight = GetSystemMetrics(SM_CYCAPTION);
    metrics->captionFont = font;
    metrics->smallCaptionWidth = metrics->captionWidth;
    metrics->smallCaptionHeight = metrics->captionHeight;
    metrics->smallCaptionFont = font;
    metrics->menuWidth = MenuMetrics::kMinItemHeight;
    metrics->menuHeight = MenuMetrics::kMinItemHeight;
    metrics->menuFont = font;
    metrics->statusFont = font;
    metrics->messageFont = font;
}

}  // namespace

bool SystemParametersInfo(uint32_t action, uint32_t param, void* out, uint32_t winIni)
{
    (void)param;
    (void)winIni;
    if (!out)
        return false;
    switch (action) {
    // `out` has to point at a whole NonClientMetrics: each of its fields is overwritten.
    case SPI_GETNONCLIENTMETRICS: FillNonClientMetrics(static_cast<NonClientMetrics*>(out)); return true;
    case SPI_GETWHEELSCROLLLINES: *static_cast<uint32_t*>(out) = kWheelScrollLines; return true;
    default: return false;
    }
}

}  // namespace platform
