/*
 * Holds the fixed list of UI languages on offer, built at the first call and shared afterwards.
 */
#include "app/LanguageEntry.h"

namespace {

constexpr uint16_t kJapaneseLangId = 1041;

}  // namespace

const std::vector<LanguageEntry>& LanguageEntries()
{
    static const std::vector<LanguageEntry> entries{
        {u"English", kEnglishLangId, true},
        {u"日本語", kJapaneseLangId, true},
    };
    return entries;
}
