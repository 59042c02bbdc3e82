/*
 * Keeps a process-wide table from raw bitmap pointers to shared references, behind one mutex, so
 * that a plain handle can be turned back into an owner until it is deleted.
 */
#include "platform/gfx/BitmapHandles.h"

#include <map>
#include <mutex>

namespace platform {

namespace {

struct BitmapTable {
    std::mutex lock;
    std::map<HBITMAP, std::shared_ptr<Bitmap>> bitmaps;
};

BitmapTable& Table()
{
    static auto* table = new BitmapTable;  // outlives every static destructor that draws
    return *table;
}

}  // namespace

HBITMAP MakeBitmapHandle(std::shared_ptr<Bitmap> bitmap)
{
    if (!bitmap)
        return nullptr;
    auto& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    HBITMAP handle = bitmap.get();
    // Emplace leaves an existing entry alone, so a bitmap registered twice is still forgotten
    // after one delete.
    table.bitmaps.emplace(handle, std::move(bitmap));
    return handle;
}

std::shared_ptr<Bitmap> BitmapFromHandle(HBITMAP handle)
{
    auto& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.bitmaps.find(handle);
    return it == table.bitmaps.end() ? nullptr : it->second;
}

void DeleteBitmapHandle(HBITMAP handle)
{
    auto& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.bitmaps.erase(handle);
}

}  // namespace platform
