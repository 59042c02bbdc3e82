/*
 * Finds UI texts by language id, falling back in two separate steps. TableLanguageFor first picks
 * a table that exists for the language, then LoadLangStringFor turns to English for a single id
 * which that table lacks.
 */
#include "app/LangStrings.h"

#include "platform/core/StringTable.h"

namespace {

constexpr uint16_t kPrimaryMask = 0x3FF;
constexpr int kRegionShift = 10;
constexpr uint16_t kDefaultRegion = 1;
constexpr uint16_t kLastRegion = 0x3F;

// Puts the region above the ten bits of the primary language: 9 with region 1 gives 9 + 1024 =
// 1033, the English table.
uint16_t WithRegion(uint16_t primary, uint16_t region)
{
    return static_cast<uint16_t>(primary | (region << kRegionShift));
}

}  // namespace

// For 3084 (primary 12, region 3) the order is 3084, 1036, 12, then 2060 and upwards, and last
// 1033.
uint16_t TableLanguageFor(uint16_t languageId)
{
    const auto& tables = platform::StringTable::Instance();
    if (tables.HasLanguage(languageId))
        return languageId;
    const uint16_t primary = languageId & kPrimaryMask;
    if (tables.HasLanguage(WithRegion(primary, kDefaultRegion)))
        return WithRegion(primary, kDefaultRegion);
    if (tables.HasLanguage(primary))
        return primary;
    for (uint16_t region = kDefaultRegion + 1; region <= kLastRegion; ++region)
        if (tables.HasLanguage(WithRegion(primary, region)))
            return WithRegion(primary, region);
    return kEnglishLanguage;
}

std::u16string LoadLangStringFor(uint16_t languageId, uint32_t id)
{
    const auto& tables = platform::StringTable::Instance();
    if (auto text = tables.Find(TableLanguageFor(languageId), id))
        return *text;
    return tables.Load(kEnglishLanguage, id);
}

// The id is captured by value, so the lookup stays with this language even if the UI language
// changes later.
std::function<std::u16string(uint32_t id)> LangStringsOf(uint16_t languageId)
{
    return [languageId](uint32_t id) { return LoadLangStringFor(languageId, id); };
}
