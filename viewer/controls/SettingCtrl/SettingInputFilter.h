#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What an edit of the setting list does with a text it refuses: the text it shows instead and
// the message that says why.
struct InputCorrection {
    std::u16string text;
    uint32_t message;
};

// A G value typed into an edit: at most four characters of digits and '.', from 0.50 to 2.00.
std::optional<InputCorrection> CheckGValueText(const std::u16string& text);

// The additional text: at most eight characters, the rest cut off.
std::optional<InputCorrection> CheckInfoText(const std::u16string& text);
