/*
 * Scales percentages to 16.16 fixed point, with brightness taken as given and contrast and
 * saturation offset by 100 first.
 */
#include "output/ColourValues.h"

namespace {

int32_t Wrap32(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// (value * 65536 + 50) / 100, each step wrapped to 32 bits.
int32_t Percent16(int32_t value)
{
    const int32_t product = Wrap32(static_cast<int64_t>(value) * 65536);
    const int32_t rounded = Wrap32(static_cast<int64_t>(product) + 50);
    return rounded / 100;
}

}  // namespace

int32_t ConversionBrightness(int32_t brightness)
{
    return Percent16(brightness);
}

int32_t ConversionContrast(int32_t contrast)
{
    // For 65536, the product 65636 * 65536 wraps to 6553600, and (6553600 + 50) / 100 gives 65536.
    return Percent16(Wrap32(static_cast<int64_t>(contrast) + 100));
}

int32_t ConversionSaturation(int32_t saturation)
{
    return Percent16(Wrap32(static_cast<int64_t>(saturation) + 100));
}
