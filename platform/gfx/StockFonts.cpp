/*
 * Maps stock font ids to font requests and hands out one shared Font per id, made at its first
 * use.
 */
#include "platform/gfx/StockFonts.h"

#include <mutex>

namespace platform {

namespace {

LogFont Request(int height, int weight, const char16_t* face)
{
    LogFont request;
    request.height = height;
    request.weight = weight;
    request.faceName = face;
    return request;
}

}  // namespace

LogFont MessageFontRequest()
{
    return Request(-12, FW_NORMAL, u"Segoe UI");
}

std::shared_ptr<Font> GetStockFont(int id)
{
    LogFont request;
    switch (id) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: request = Request(16, FW_NORMAL, u"Courier New"); break;
    case ANSI_VAR_FONT: request = Request(13, FW_NORMAL, u"MS Sans Serif"); break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: request = Request(16, FW_BOLD, u"System"); break;
    case DEFAULT_GUI_FONT: request = Request(-11, FW_NORMAL, u"MS Shell Dlg"); break;
    default: return nullptr;
    }
    // Each stock font is made once and shared by every thread.
    static std::mutex lock;
    // Indexed by id; the switch has already returned for ids it does not list, so the index stays
    // within the array.
    static std::shared_ptr<Font> fonts[DEFAULT_GUI_FONT + 1];
    std::lock_guard<std::mutex> guard(lock);
    std::shared_ptr<Font>& font = fonts[id];
    // If no font could be made, the slot stays empty and the next call tries again.
    if (!font)
        font = Font::Create(request);
    return font;
}

}  // namespace platform
