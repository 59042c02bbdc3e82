/*
 * Loads icons by id through a process-wide cache, or from a file without caching. LoadIcon decodes
 * on a miss and remembers the handle only when there is one.
 */
#include "platform/ui/IconLoad.h"

#include "platform/core/Text.h"
#include "platform/gfx/IconFile.h"
#include "platform/gfx/StockIcons.h"
#include "platform/ui/Resources.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace platform {

namespace {

struct LoadedIcons {
    std::mutex lock;
    std::map<int, HICON> byId;
};

LoadedIcons& Loaded()
{
    static auto* loaded = new LoadedIcons;  // handles stay valid through static destruction
    return *loaded;
}

std::shared_ptr<Icon> Decode(int id)
{
    // Stock ids are checked first, so a resource registered under the same number is not reached.
    if (IsStockIconId(id))
        return MakeStockIcon(id);
    const ResourceBytes bytes = FindResource(ResourceKind::Icon, id);
    return bytes.Empty() ? nullptr : DecodeIcon(bytes.data, bytes.size);
}

}  // namespace

HICON LoadIcon(int id)
{
    auto& loaded = Loaded();
    // The lock is held during decoding too, so two threads asking for the same id get one handle.
    std::lock_guard<std::mutex> guard(loaded.lock);
    auto it = loaded.byId.find(id);
    if (it != loaded.byId.end())
        return it->second;
    HICON handle = MakeSharedIconHandle(Decode(id));
    if (handle)  // a missing resource may still be registered later
        loaded.byId.emplace(id, handle);
    return handle;
}

std::shared_ptr<Icon> LoadIconFromFile(const std::u16string& path)
{
    std::u16string local = path;
    std::replace(local.begin(), local.end(), u'\\', u'/');
    return LoadIconFile(ToUtf8(local));
}

}  // namespace platform
