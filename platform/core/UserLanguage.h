#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// The language id (the system's LANGID numbers: 1033 English (United States), 1041 Japanese,
// ...) of a POSIX locale name such as "ja_JP.UTF-8" or "de_AT@euro". A language without a region
// gets its primary region's id; "C", "POSIX", an empty or unknown name give 1033.
uint16_t LangIdFromLocale(std::string_view locale);

// The user's default UI language: the locale named by LC_ALL, else LC_MESSAGES, else LANG.
uint16_t GetUserDefaultLangID();

}  // namespace platform
