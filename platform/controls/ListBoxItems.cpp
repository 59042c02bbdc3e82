/*
 * Stores the items of a list and answers searches on them, with no link to any window. Sorted
 * insertion, prefix search and exact search share one comparison that ignores case, so order and
 * matching agree. Positions are plain indexes, which shift when items are added or removed before
 * them.
 */
#include "platform/controls/ListBoxItems.h"

#include <algorithm>
#include <cwctype>

namespace platform {

namespace {

char16_t Folded(char16_t c)
{
    return static_cast<char16_t>(std::towlower(c));
}

}  // namespace

int CompareIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const char16_t x = Folded(a[i]);
        const char16_t y = Folded(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // A text that is the start of another comes first: "ab" before "ABC".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int ListItems::Add(std::u16string_view text, bool sorted)
{
    auto place = m_items.end();
    // The binary search relies on the items already being in this order. Adding "pear" to "apple",
    // "Pear", "plum" gives index 2.
    if (sorted)
        place = std::upper_bound(m_items.begin(), m_items.end(), text, [](std::u16string_view t, const ListItem& item) {
            return CompareIgnoringCase(t, item.text) < 0;
        });
    const auto inserted = m_items.insert(place, ListItem{std::u16string(text), 0, false});
    return static_cast<int>(inserted - m_items.begin());
}

int ListItems::Insert(int index, std::u16string_view text)
{
    if (index < 0)
        index = Count();
    if (index > Count())
        return kNone;
    m_items.insert(m_items.begin() + index, ListItem{std::u16string(text), 0, false});
    return index;
}

bool ListItems::Remove(int index)
{
    if (!Valid(index))
        return false;
    m_items.erase(m_items.begin() + index);
    return true;
}

template <class Match>
int ListItems::FindFrom(int start, Match match) const
{
    const int count = Count();
    // The start item itself is tried last: with five items and start 3 the order is 4, 0, 1, 2, 3.
    // An empty list skips the loop, so the remainder is never taken by zero.
    const int first = Valid(start) ? start + 1 : 0;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        if (match(m_items[static_cast<size_t>(index)].text))
            return index;
    }
    return kNone;
}

int ListItems::FindPrefix(int start, std::u16string_view prefix) const
{
    return FindFrom(start, [prefix](const std::u16string& text) {
        return text.size() >= prefix.size() &&
               CompareIgnoringCase(std::u16string_view(text).substr(0, prefix.size()), prefix) == 0;
    });
}

int ListItems::FindExact(int start, std::u16string_view text) const
{
    return FindFrom(start, [text](const std::u16string& item) { return CompareIgnoringCase(item, text) == 0; });
}

std::vector<int> ListItems::SelectedIndexes() const
{
    std::vector<int> out;
    for (int i = 0; i < Count(); ++i)
        if (At(i).selected)
            out.push_back(i);
    return out;
}

void ListItems::SelectOnly(int index)
{
    // An index of -1 equals none of these, so it clears the whole selection.
    for (int i = 0; i < Count(); ++i)
        At(i).selected = i == index;
}

}  // namespace platform
