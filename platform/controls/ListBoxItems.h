#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One entry of a list box or combo box: its text, the program's value and whether it is
// selected.
struct ListItem {
    std::u16string text;
    uintptr_t data = 0;
    bool selected = false;
};

// The items of a list without any window: adding in order or sorted, finding by prefix or
// whole text (both ignoring case, searching after a start item and wrapping around).
class ListItems {
public:
    static constexpr int kNone = -1;

    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    // The index the item got: at the end, or in its sorted place (after equal texts).
    int Add(std::u16string_view text, bool sorted);
    // At index (-1: the end); kNone when the index lies past the end.
    int Insert(int index, std::u16string_view text);
    bool Remove(int index);
    void Clear() { m_items.clear(); }

    const ListItem& At(int index) const { return m_items[static_cast<size_t>(index)]; }
    ListItem& At(int index) { return m_items[static_cast<size_t>(index)]; }

    // The first item after `start` (-1: from the top) whose text begins with / equals the
    // text, ignoring case; kNone when there is none.
    int FindPrefix(int start, std::u16string_view prefix) const;
    int FindExact(int start, std::u16string_view text) const;

    std::vector<int> SelectedIndexes() const;
    void SelectOnly(int index);

private:
    template <class Match>
    int FindFrom(int start, Match match) const;

    std::vector<ListItem> m_items;
};

// Compares texts the way a sorted list orders them: ignoring case.
int CompareIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace platform
