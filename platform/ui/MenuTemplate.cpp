/*
 * Parses the binary menu template into a live menu through the same calls a program would use.
 * ReadLevel reads items until one is marked as last, and ReadItem calls back into ReadLevel for a
 * popup, so the nesting of the bytes becomes nesting of calls. One reader is passed through all of
 * them and its position only moves forward. When a read fails, the failure travels up and the
 * partly built menu is destroyed.
 */
#include "platform/ui/MenuTemplate.h"

#include "platform/ui/Resources.h"

#include <string>

namespace platform {

namespace {

constexpr size_t kHeaderSize = 4;
// Deeper nesting than any person reads is taken as damage, so a hostile template cannot
// exhaust the stack.
constexpr int kMaxDepth = 16;
constexpr uint32_t kOptionFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK;

// A cursor over bytes it borrows, which must outlive it. m_at stays at or below m_size, so m_size
// - m_at cannot wrap; the checks compare that remainder rather than a sum that could overflow.
class TemplateReader {
public:
    TemplateReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    bool Word(uint16_t* value)
    {
        if (m_size - m_at < 2)
            return false;
        *value = static_cast<uint16_t>(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
        m_at += 2;
        return true;
    }
    bool Text(std::u16string* text)
    {
        for (uint16_t unit = 0; Word(&unit);) {
            if (unit == 0)
                return true;
            text->push_back(static_cast<char16_t>(unit));
        }
        // The bytes ran out before the closing zero; `text` then holds what was read so far.
        return false;
    }
    bool Skip(size_t count)
    {
        if (m_size - m_at < count)
            return false;
        m_at += count;
        return true;
    }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_at = 0;
};

// Declared ahead because ReadItem and ReadLevel call each other.
bool ReadLevel(TemplateReader& reader, HMENU menu, int depth);

bool ReadItem(TemplateReader& reader, HMENU menu, int depth, bool* last)
{
    uint16_t option = 0;
    uint16_t id = 0;
    std::u16string text;
    if (!reader.Word(&option))
        return false;
    *last = (option & MF_END) != 0;
    // A popup has no id word: its text follows the option word, and then its items.
    if (option & MF_POPUP) {
        HMENU submenu = CreatePopupMenu();
        if (!reader.Text(&text) || !ReadLevel(reader, submenu, depth + 1)) {
            // The submenu is not attached to `menu` yet, so destroying the parent would not reach
            // it.
            DestroyMenu(submenu);
            return false;
        }
        return AppendMenu(menu, MF_POPUP | (option & kOptionFlags), reinterpret_cast<uintptr_t>(submenu), text);
    }
    if (!reader.Word(&id) || !reader.Text(&text))
        return false;
    // MF_END is masked out so that a separator can also close a level: option 0x0080 with id 0 and
    // no text still counts as one.
    const bool separator = (option & MF_SEPARATOR) || ((option & ~MF_END) == 0 && id == 0 && text.empty());
    if (separator)
        return AppendMenu(menu, MF_SEPARATOR, 0, u"");
    return AppendMenu(menu, option & kOptionFlags, id, text);
}

bool ReadLevel(TemplateReader& reader, HMENU menu, int depth)
{
    // The root is depth 0, so depth 16 is still read and 17 is refused.
    if (depth > kMaxDepth)
        return false;
    // A level holds at least one item, since the end mark is part of an item. Each round consumes
    // bytes or fails, so damaged data cannot keep the loop going.
    for (bool last = false; !last;)
        if (!ReadItem(reader, menu, depth, &last))
            return false;
    return true;
}

}  // namespace

HMENU BuildMenuFromTemplate(const uint8_t* bytes, size_t size)
{
    if (!bytes || size < kHeaderSize)
        return nullptr;
    TemplateReader reader(bytes, size);
    uint16_t version = 0;
    uint16_t offset = 0;
    // These two reads cannot fail, as the size check above guarantees four bytes.
    reader.Word(&version);
    reader.Word(&offset);
    HMENU menu = CreatePopupMenu();
    // The offset counts from the end of the header, so 0 means the items follow at once. Bytes
    // after the last item of the root level are ignored.
    if (version != 0 || !reader.Skip(offset) || !ReadLevel(reader, menu, 0)) {
        DestroyMenu(menu);
        return nullptr;
    }
    return menu;
}

HMENU LoadMenu(int id)
{
    const ResourceBytes resource = FindResource(ResourceKind::Menu, id);
    return resource.Empty() ? nullptr : BuildMenuFromTemplate(resource.data, resource.size);
}

}  // namespace platform
