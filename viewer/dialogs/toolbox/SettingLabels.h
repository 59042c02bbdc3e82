#pragma once

#include <cstdint>
#include <string>

// A setting's label or choice text as the setting list shows it: the recorder's own Japanese text
// while the UI is Japanese, else its English text where one exists.
std::u16string TranslateSettingLabel(const std::u16string& text, uint16_t uiLanguage);
