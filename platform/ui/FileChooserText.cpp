/*
 * Splits a file chooser's filter string into pairs and completes a path with a default extension,
 * judging only the name part so that dots in folder names do not count.
 */
#include "platform/ui/FileChooserText.h"

#include <algorithm>

namespace platform {

namespace {

constexpr char16_t kFilterSeparator = u'|';

}  // namespace

std::vector<std::pair<std::u16string, std::u16string>> ParseFilterString(std::u16string_view text)
{
    std::vector<std::u16string_view> fields;
    size_t start = 0;
    while (start < text.size()) {
        // The last field may have no separator after it: find then gives npos, and the clamp makes
        // the field end with the text and the loop stop.
        const size_t end = std::min(text.find(kFilterSeparator, start), text.size());
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::pair<std::u16string, std::u16string>> filters;
    for (size_t i = 0; i < fields.size() && !fields[i].empty(); i += 2) {
        if (i + 1 >= fields.size() || fields[i + 1].empty())
            break;
        filters.emplace_back(std::u16string(fields[i]), std::u16string(fields[i + 1]));
    }
    return filters;
}

std::u16string FileNamePart(std::u16string_view path)
{
    const size_t slash = path.rfind(u'/');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

std::u16string WithDefaultExtension(std::u16string_view path, std::u16string_view extension)
{
    if (!extension.empty() && extension.front() == u'.')
        extension.remove_prefix(1);
    const std::u16string name = FileNamePart(path);
    // The search starts at the second character, so .profile has no extension and gains one, while
    // a name ending in a dot counts as having one.
    const bool hasExtension = name.size() > 1 && name.find(u'.', 1) != std::u16string::npos;
    if (extension.empty() || name.empty() || hasExtension)
        return std::u16string(path);
    return std::u16string(path) + u"." + std::u16string(extension);
}

}  // namespace platform
