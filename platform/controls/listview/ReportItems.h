#pragma once

#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// One row of a list: the texts and images of its cells (cell 0 is the item itself), its state
// bits (LVIS_*) and the caller's value.
struct ReportItem {
    std::vector<std::u16string> texts;
    std::vector<int> images;  // -1: none
    uint32_t state = 0;
    LPARAM lParam = 0;
};

// The rows of a list and their cells, indexed by row and column; cells beyond a row's stored
// ones read as empty text without an image.
class ReportItems {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    ReportItem& At(int index) { return m_items[static_cast<size_t>(index)]; }
    const ReportItem& At(int index) const { return m_items[static_cast<size_t>(index)]; }

    // Inserts before `index` (at the end when beyond); returns where it went.
    int Insert(int index, ReportItem item);
    void Erase(int index);
    void Clear() { m_items.clear(); }
    void Reserve(int count);

    std::u16string Text(int item, int column) const;
    void SetText(int item, int column, std::u16string text);
    int Image(int item, int column) const;
    void SetImage(int item, int column, int image);

    // A column inserted or deleted moves the cells right of it.
    void InsertColumn(int column);
    void EraseColumn(int column);

    // The next row after `start` (from the first for -1), going down, or up with `upwards`,
    // whose state has all of `stateBits`; -1 when none.
    int Next(int start, uint32_t stateBits, bool upwards) const;
    int CountWith(uint32_t stateBits) const;

private:
    std::vector<ReportItem> m_items;
};

}  // namespace platform
