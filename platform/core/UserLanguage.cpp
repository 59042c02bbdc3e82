/*
 * Turns a POSIX locale name into a numeric language id with a fixed table. The name is split into
 * language and region and brought to the table's letter case; an exact pair wins, then the first
 * row of the language, then US English. GetUserDefaultLangID passes in the first of three
 * environment variables that is not empty. Nothing is kept between calls, so the environment is
 * read each time.
 */
#include "platform/core/UserLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

constexpr uint16_t kEnglishUnitedStates = 1033;

// A language and region (empty: the language's primary region) and its id.
struct LocaleId {
    const char* language;
    const char* region;
    uint16_t id;
};

// The first row of each language is its primary region. Singapore reads Simplified Chinese,
// which is the table the program has for it.
constexpr LocaleId kLocales[] = {
    {"en", "US", 1033},  {"en", "GB", 2057},  {"en", "AU", 3081},  {"en", "CA", 4105},  {"en", "NZ", 5129},
    {"en", "IE", 6153},  {"en", "ZA", 7177},  {"en", "IN", 16393}, {"en", "SG", 18441}, {"ja", "JP", 1041},
    {"zh", "CN", 2052},  {"zh", "TW", 1028},  {"zh", "HK", 3076},  {"zh", "SG", 2052},  {"zh", "MO", 5124},
    {"ko", "KR", 1042},  {"de", "DE", 1031},  {"de", "CH", 2055},  {"de", "AT", 3079},  {"de", "LU", 4103},
    {"de", "LI", 5127},  {"fr", "FR", 1036},  {"fr", "BE", 2060},  {"fr", "CA", 3084},  {"fr", "CH", 4108},
    {"fr", "LU", 5132},  {"es", "ES", 3082},  {"es", "MX", 2058},  {"es", "AR", 11274}, {"es", "CO", 9226},
    {"es", "CL", 13322}, {"es", "US", 21514}, {"it", "IT", 1040},  {"it", "CH", 2064},  {"pt", "PT", 2070},
    {"pt", "BR", 1046},  {"nl", "NL", 1043},  {"nl", "BE", 2067},  {"ru", "RU", 1049},  {"uk", "UA", 1058},
    {"pl", "PL", 1045},  {"cs", "CZ", 1029},  {"sk", "SK", 1051},  {"hu", "HU", 1038},  {"ro", "RO", 1048},
    {"bg", "BG", 1026},  {"el", "GR", 1032},  {"tr", "TR", 1055},  {"ar", "SA", 1025},  {"ar", "EG", 3073},
    {"ar", "AE", 14337}, {"ar", "IQ", 2049},  {"ar", "MA", 6145},  {"he", "IL", 1037},  {"th", "TH", 1054},
    {"vi", "VN", 1066},  {"id", "ID", 1057},  {"ms", "MY", 1086},  {"hi", "IN", 1081},  {"sv", "SE", 1053},
    {"da", "DK", 1030},  {"fi", "FI", 1035},  {"nb", "NO", 1044},  {"no", "NO", 1044},  {"nn", "NO", 2068},
    {"et", "EE", 1061},  {"lv", "LV", 1062},  {"lt", "LT", 1063},  {"sl", "SI", 1060},  {"hr", "HR", 1050},
    {"sr", "RS", 9242},  {"sq", "AL", 1052},  {"mk", "MK", 1071},  {"eu", "ES", 1069},  {"ca", "ES", 1027},
    {"gl", "ES", 1110},
};

// "ja_JP.UTF-8@euro" -> language "ja", region "JP".
void SplitLocale(std::string_view locale, std::string* language, std::string* region)
{
    // The name ends at whichever mark comes first. With neither, both searches give npos and
    // substr keeps the whole text.
    const size_t end = std::min(locale.find('.'), locale.find('@'));
    const std::string_view name = locale.substr(0, end);
    // Only the first separator splits, and it may be either sign: "de_AT" and "de-AT" give the
    // same parts.
    const size_t separator = name.find_first_of("_-");
    *language = std::string(name.substr(0, separator));
    *region = separator == std::string_view::npos ? std::string() : std::string(name.substr(separator + 1));
    // The lookup compares exactly, so the case must match the table's. The unsigned char parameter
    // matters: tolower and toupper are undefined for negative values other than EOF.
    std::transform(language->begin(), language->end(), language->begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::transform(region->begin(), region->end(), region->begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
}

}  // namespace

// The search goes on after the first row of the language, as the exact region may come later.
// "de_AT" notes 1031 at the DE row, then returns 3079 at the AT row; "de_XX" finds no region and
// ends with 1031.
uint16_t LangIdFromLocale(std::string_view locale)
{
    std::string language;
    std::string region;
    SplitLocale(locale, &language, &region);
    const LocaleId* primary = nullptr;
    for (const LocaleId& entry : kLocales) {
        if (language != entry.language)
            continue;
        if (region == entry.region)
            return entry.id;
        // Only the first row is noted, so reordering the rows of a language changes its default.
        if (!primary)
            primary = &entry;
    }
    return primary ? primary->id : kEnglishUnitedStates;
}

uint16_t GetUserDefaultLangID()
{
    // An empty variable is passed over, but the first one with text decides even if its language
    // is unknown: LC_ALL=C gives 1033 whatever LANG says.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return LangIdFromLocale(value);
    }
    return kEnglishUnitedStates;
}

}  // namespace platform
