/*
 * Hands out plain pointers as handles and keeps the objects behind them alive in process-wide
 * tables under one mutex. A font handle is the font's own address, and its table entry holds a
 * reference until the handle is deleted.
 */
#include "platform/gfx/GdiHandles.h"

#include "platform/gfx/SystemColors.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

struct HandleTables {
    std::mutex lock;
    std::map<HFONT, std::shared_ptr<Font>> fonts;
    std::map<uint32_t, Brush> solid;  // node-based: an entry never moves
};

HandleTables& Tables()
{
    static auto* tables = new HandleTables;  // outlives every static destructor that draws
    return *tables;
}

}  // namespace

HFONT MakeFontHandle(std::shared_ptr<Font> font)
{
    if (!font)
        return nullptr;
    auto& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    // Taken before the move below, which may empty the pointer. For a font already listed, emplace
    // changes nothing, so one DeleteFontHandle ends the handle however often it was made.
    HFONT handle = font.get();
    tables.fonts.emplace(handle, std::move(font));
    return handle;
}

std::shared_ptr<Font> FontFromHandle(HFONT handle)
{
    auto& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.fonts.find(handle);
    // The reference is copied under the lock, so a concurrent delete cannot free the font in
    // between.
    return it == tables.fonts.end() ? nullptr : it->second;
}

void DeleteFontHandle(HFONT handle)
{
    auto& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    tables.fonts.erase(handle);
}

HBRUSH SolidBrushHandle(uint32_t color)
{
    auto& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    // The top byte is dropped, so 0xFF112233 and 0x00112233 share one brush.
    auto it = tables.solid.try_emplace(color & 0xFFFFFFu, Brush::Solid(color & 0xFFFFFFu)).first;
    return &it->second;
}

HBRUSH SysColorBrush(int systemColorIndex)
{
    return SolidBrushHandle(GetSysColor(systemColorIndex));
}

HBRUSH NullBrushHandle()
{
    static const Brush null = Brush::Null();
    return &null;
}

}  // namespace platform
