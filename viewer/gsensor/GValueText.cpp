/*
 * Turns an acceleration into the panel's sign, cut magnitude and unit; it keeps no state, so the
 * caller passes each returned magnitude back in.
 */
#include "gsensor/GValueText.h"

#include <cstdio>

namespace {

constexpr double kPanelLimitG = 2.0;
constexpr char16_t kMinus[] = u"\uFF0D";
constexpr char16_t kPlus[] = u"+";
constexpr char16_t kZero[] = u"  ";
constexpr char16_t kUnit[] = u"G";

}  // namespace

GValueText FormatGValue(double value, double lastMagnitude)
{
    const char16_t* sign = value < 0.0 ? kMinus : (value > 0.0 ? kPlus : kZero);
    const double absolute = value < 0.0 ? -value : value;
    GValueText result;
    result.magnitude = absolute < kPanelLimitG ? absolute : lastMagnitude;
    // Three decimals with the last one dropped: two decimals, cut rather than rounded.
    char digits[32];
    // Printing rounds at the third decimal before the cut, so 1.239 shows as 1.23, but 1.9996
    // becomes "2.000" and shows as 2.00.
    const int length = std::snprintf(digits, sizeof digits, "%1.3f", result.magnitude);
    result.text = sign;
    for (int i = 0; i + 1 < length; ++i)
        result.text += static_cast<char16_t>(digits[i]);
    result.text += kUnit;
    return result;
}
