/*
 * Keeps an icon's images ordered by width for choosing by size, and maps icon handles to the
 * references that keep the icons alive. A handle is the icon's own address; those also entered in
 * the shared set cannot be destroyed.
 */
#include "platform/gfx/Icon.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>

namespace platform {

namespace {

struct IconTable {
    std::mutex lock;
    std::map<HICON, std::shared_ptr<Icon>> icons;
    std::set<HICON> shared;
};

IconTable& Table()
{
    static auto* table = new IconTable;  // outlives every static destructor that draws
    return *table;
}

}  // namespace

Icon::Icon(std::vector<std::shared_ptr<Bitmap>> images)
{
    // Null images are dropped first, because the sort and ImageFor dereference every one.
    for (auto& image : images)
        if (image)
            m_images.push_back(std::move(image));
    std::sort(m_images.begin(), m_images.end(), [](const auto& a, const auto& b) { return a->Width() < b->Width(); });
}

std::shared_ptr<Bitmap> Icon::ImageFor(int size) const
{
    // Relies on the ascending order: with widths 16, 32 and 48, size 20 gives 32 and size 64 falls
    // through to 48.
    for (const auto& image : m_images)
        if (image->Width() >= size)
            return image;
    return m_images.empty() ? nullptr : m_images.back();
}

HICON MakeIconHandle(std::shared_ptr<Icon> icon)
{
    if (!icon)
        return nullptr;
    auto& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    HICON handle = icon.get();
    table.icons.emplace(handle, std::move(icon));
    return handle;
}

std::shared_ptr<Icon> IconFromHandle(HICON handle)
{
    auto& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.icons.find(handle);
    return it == table.icons.end() ? nullptr : it->second;
}

HICON MakeSharedIconHandle(std::shared_ptr<Icon> icon)
{
    // This must finish before the lock is taken below: it locks the same mutex, which is not
    // recursive.
    HICON handle = MakeIconHandle(std::move(icon));
    auto& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    if (handle)
        table.shared.insert(handle);
    return handle;
}

bool DestroyIcon(HICON handle)
{
    auto& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    if (table.shared.count(handle))
        return false;
    // Only the table's reference goes; an icon still held elsewhere lives on.
    return table.icons.erase(handle) != 0;
}

}  // namespace platform
