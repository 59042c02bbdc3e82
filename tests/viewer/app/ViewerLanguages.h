#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <utility>

// The viewer's thirteen UI languages and the string ids their tables share.
namespace viewer_strings {

constexpr uint16_t kEnglish = 1033;
constexpr uint16_t kJapanese = 1041;

constexpr uint16_t kLanguages[] = {1, 10, 1028, 1029, 1031, 1033, 1036, 1041, 1042, 1046, 1049, 1055, 2052};

// Highest id any table may hold; the scans below look at every id up to it.
constexpr uint32_t kLastId = 40000;

inline std::set<uint32_t> IdsIn(std::initializer_list<std::pair<uint32_t, uint32_t>> spans)
{
    std::set<uint32_t> ids;
    for (const auto& [first, last] : spans)
        for (uint32_t id = first; id <= last; ++id)
            ids.insert(id);
    return ids;
}

// Ids every language carries as far as English has a text for them: the common ranges plus
// the map options and the backup dialog's channel texts.
inline std::set<uint32_t> SharedIds()
{
    return IdsIn({{101, 115},
                  {116, 161},
                  {169, 176},
                  {301, 340},
                  {349, 357},
                  {401, 403},
                  {411, 411},
                  {421, 427},
                  {431, 453},
                  {32791, 32799}});
}

}  // namespace viewer_strings
