/*
 * Keeps a process-wide table of byte blocks keyed by kind and id, and decodes bitmaps from it or
 * from disk. Both ways of registering end in Register, which appends under the table's mutex. A
 * lookup takes the last entry appended, so the newest registration wins while older bytes stay
 * readable.
 */
#include "platform/ui/Resources.h"

#include "platform/core/Text.h"
#include "platform/gfx/BmpFile.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

namespace platform {

namespace {

// A registered resource: its bytes, and the copy holding them unless the program carries them.
struct Entry {
    ResourceBytes bytes;
    std::shared_ptr<const std::vector<uint8_t>> copy;
};

struct ResourceTable {
    std::mutex lock;
    // Replaced entries are kept, so that bytes handed out earlier stay valid.
    std::map<std::pair<ResourceKind, int>, std::vector<Entry>> entries;
};

ResourceTable& Table()
{
    // Allocated once and not deleted, so the bytes it owns are still there while static objects
    // are being destroyed at exit.
    static auto* table = new ResourceTable;
    return *table;
}

void Register(ResourceKind kind, int id, Entry entry)
{
    auto& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.entries[{kind, id}].push_back(std::move(entry));
}

}  // namespace

void RegisterResource(ResourceKind kind, int id, std::vector<uint8_t> bytes)
{
    // The bytes sit in a shared heap block. When the entry list grows and moves its entries, the
    // address stored in `bytes` does not change.
    auto copy = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    Register(kind, id, Entry{{copy->data(), copy->size()}, copy});
}

void RegisterProgramResource(ResourceKind kind, int id, const uint8_t* data, size_t size)
{
    Register(kind, id, Entry{{data, size}, nullptr});
}

ResourceBytes FindResource(ResourceKind kind, int id)
{
    auto& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.entries.find({kind, id});
    if (it == table.entries.end() || it->second.empty())
        return {};
    return it->second.back().bytes;
}

bool HasResource(ResourceKind kind, int id)
{
    // A resource registered with zero bytes counts as missing here, because Empty tests the size.
    return !FindResource(kind, id).Empty();
}

std::shared_ptr<Bitmap> LoadBitmapResource(int id)
{
    const ResourceBytes bytes = FindResource(ResourceKind::Bitmap, id);
    return bytes.Empty() ? nullptr : DecodeBmp(bytes.data, bytes.size);
}

std::shared_ptr<Bitmap> LoadBitmapFile(const std::u16string& path)
{
    std::u16string local = path;
    std::replace(local.begin(), local.end(), u'\\', u'/');
    return LoadBmpFile(ToUtf8(local));
}

}  // namespace platform
