/*
 * Checks the texts typed into the setting list's edits, answering nothing for an accepted text and
 * otherwise a replacement with a message id. A G value is tested for length, then characters, then
 * range, and the first test that fails decides the correction.
 */
#include "controls/SettingCtrl/SettingInputFilter.h"

#include "controls/ControlStringIds.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr size_t kMaxGValueLength = 4;
constexpr size_t kMaxInfoLength = 8;
constexpr double kMinGValue = 0.50;
constexpr double kMaxGValue = 2.00;
constexpr char16_t kMinGValueText[] = u"0.50";
constexpr char16_t kMaxGValueText[] = u"2.00";

bool IsGValueCharacter(char16_t c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

}  // namespace

std::optional<InputCorrection> CheckGValueText(const std::u16string& text)
{
    if (text.size() > kMaxGValueLength)
        return InputCorrection{kMaxGValueText, kTextInputTooLong};
    if (!std::all_of(text.begin(), text.end(), IsGValueCharacter))
        return InputCorrection{kMaxGValueText, kTextInvalidInput};
    const double value = std::strtod(std::string(text.begin(), text.end()).c_str(), nullptr);
    // An empty text gets through the character test, since all_of is true for an empty range, and
    // is caught here. So "" and "0.4" both become "0.50", while "2.5" becomes "2.00" below.
    if (text.empty() || value < kMinGValue)
        return InputCorrection{kMinGValueText, kSettingBelowMinimum};
    if (value > kMaxGValue)
        return InputCorrection{kMaxGValueText, kSettingAboveMaximum};
    return std::nullopt;
}

std::optional<InputCorrection> CheckInfoText(const std::u16string& text)
{
    if (text.size() <= kMaxInfoLength)
        return std::nullopt;
    return InputCorrection{text.substr(0, kMaxInfoLength), kTextInputTooLong};
}
