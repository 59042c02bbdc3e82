#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// One UI language the person may choose in the ToolBox.
struct LanguageEntry {
    std::u16string_view name;
    uint16_t langId = 0;
    bool enabled = false;
};

// The language taken when the one asked for is not offered.
constexpr uint16_t kEnglishLangId = 1033;

// The languages offered, in the order they are listed.
const std::vector<LanguageEntry>& LanguageEntries();
