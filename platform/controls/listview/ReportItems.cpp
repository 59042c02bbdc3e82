/*
 * Stores a list's rows, each with its own text and image vectors that grow only when a cell is
 * written. Short rows are therefore normal, and reads, writes and column changes all allow for
 * them. Inserting or erasing a row shifts the indices of the rows after it.
 */
#include "platform/controls/listview/ReportItems.h"

#include <algorithm>

namespace platform {

int ReportItems::Insert(int index, ReportItem item)
{
    // With 3 rows, -5 becomes 0 and 9 becomes 3, so the iterator stays in range.
    index = std::max(0, std::min(index, Count()));
    m_items.insert(m_items.begin() + index, std::move(item));
    return index;
}

void ReportItems::Erase(int index)
{
    if (Valid(index))
        m_items.erase(m_items.begin() + index);
}

void ReportItems::Reserve(int count)
{
    // A negative count cast to size_t would ask for an enormous allocation.
    if (count > 0)
        m_items.reserve(static_cast<size_t>(count));
}

std::u16string ReportItems::Text(int item, int column) const
{
    if (!Valid(item) || column < 0)
        return {};
    const auto& texts = At(item).texts;
    return static_cast<size_t>(column) < texts.size() ? texts[static_cast<size_t>(column)] : std::u16string();
}

void ReportItems::SetText(int item, int column, std::u16string text)
{
    if (!Valid(item) || column < 0)
        return;
    auto& texts = At(item).texts;
    // Writing column 3 of a row with one text grows it to four, with columns 1 and 2 empty.
    if (texts.size() <= static_cast<size_t>(column))
        texts.resize(static_cast<size_t>(column) + 1);
    texts[static_cast<size_t>(column)] = std::move(text);
}

int ReportItems::Image(int item, int column) const
{
    if (!Valid(item) || column < 0)
        return -1;
    const auto& images = At(item).images;
    return static_cast<size_t>(column) < images.size() ? images[static_cast<size_t>(column)] : -1;
}

void ReportItems::SetImage(int item, int column, int image)
{
    if (!Valid(item) || column < 0)
        return;
    auto& images = At(item).images;
    // New cells are filled with -1, as 0 is a real image index.
    if (images.size() <= static_cast<size_t>(column))
        images.resize(static_cast<size_t>(column) + 1, -1);
    images[static_cast<size_t>(column)] = image;
}

void ReportItems::InsertColumn(int column)
{
    for (ReportItem& item : m_items) {
        // A row that ends before the column already reads as empty there and needs no new cell.
        // Texts and images are tested separately because their lengths can differ; a negative
        // column casts to a huge value and changes nothing.
        if (static_cast<size_t>(column) < item.texts.size())
            item.texts.insert(item.texts.begin() + column, std::u16string());
        if (static_cast<size_t>(column) < item.images.size())
            item.images.insert(item.images.begin() + column, -1);
    }
}

void ReportItems::EraseColumn(int column)
{
    for (ReportItem& item : m_items) {
        if (static_cast<size_t>(column) < item.texts.size())
            item.texts.erase(item.texts.begin() + column);
        if (static_cast<size_t>(column) < item.images.size())
            item.images.erase(item.images.begin() + column);
    }
}

int ReportItems::Next(int start, uint32_t stateBits, bool upwards) const
{
    const int step = upwards ? -1 : 1;
    // The start row itself is not tested: down from -1 begins at 0, up from 2 begins at 1, and up
    // from -1 finds nothing. Zero state bits match the first row visited.
    for (int i = start < 0 && !upwards ? 0 : start + step; Valid(i); i += step) {
        if ((At(i).state & stateBits) == stateBits)
            return i;
    }
    return -1;
}

int ReportItems::CountWith(uint32_t stateBits) const
{
    return static_cast<int>(std::count_if(
        m_items.begin(), m_items.end(), [&](const ReportItem& item) { return (item.state & stateBits) == stateBits; }));
}

}  // namespace platform
