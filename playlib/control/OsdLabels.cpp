/*
 * Makes the short on-screen texts for play speed and saved file names.
 */
#include "control/OsdLabels.h"

namespace {

constexpr size_t kNoticeNameMax = 34;

}  // namespace

std::u16string SpeedLabelText(int32_t value)
{
    static const char16_t* const kLabels[] = {u"X2", u"X3", u"X4", u"X5", u"X1/2", u"X1/3", u"X1/4", u"X1/5"};
    if (value < 2 || value > 9)
        return {};
    // Value 2 is index 0, so 6 picks index 4, "X1/2".
    return kLabels[value - 2];
}

std::u16string NoticeName(const std::u16string& name)
{
    if (name.size() <= kNoticeNameMax)
        return name;
    return u".." + name.substr(name.size() - kNoticeNameMax);
}
