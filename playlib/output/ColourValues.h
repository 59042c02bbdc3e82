#pragma once

#include <cstdint>

// The controller's colour settings in the conversion's 16.16 terms. The values were first
// worked out in 32-bit arithmetic that wraps, and the controller's defaults rely on that wrap
// (contrast and saturation 65536 come out as 65536, the neutral value); the products are
// computed in 64 bits here and wrapped to 32 bits at the same steps, so any setting gives
// that same result without overflowing.
int32_t ConversionBrightness(int32_t brightness);
int32_t ConversionContrast(int32_t contrast);
int32_t ConversionSaturation(int32_t saturation);
