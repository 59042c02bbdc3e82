/*
 * Copies each list item into its own string, so the result does not depend on the caller's blocks
 * afterwards. Unusable or empty items become empty paths, which keeps result i matched to item i.
 */
#include "api/PathListItems.h"

#include <cstring>

#include "api/VectStrComp.h"

std::vector<std::u16string> PathListItems(const VectStrComp* list)
{
    std::vector<std::u16string> paths;
    if (!list)
        return paths;
    for (int32_t i = 0; i < list->count; ++i) {
        int32_t length = 0;
        const auto* bytes = static_cast<const uint8_t*>(VectStrCompItem(list, i, &length));
        // Integer division drops an odd last byte: 7 bytes give 3 characters.
        const size_t units = bytes && length > 0 ? static_cast<size_t>(length) / sizeof(char16_t) : 0;
        std::u16string path(units, u'\0');
        // The caller's block need not be aligned for char16_t.
        if (units)
            std::memcpy(path.data(), bytes, units * sizeof(char16_t));
        // A u16string would keep embedded NULs, so the text is cut at the first one.
        const size_t end = path.find(u'\0');
        if (end != std::u16string::npos)
            path.resize(end);
        paths.push_back(std::move(path));
    }
    return paths;
}
