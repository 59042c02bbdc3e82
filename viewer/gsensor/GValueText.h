#pragma once

#include <string>

// One of the information panel's acceleration texts: a sign, the magnitude written with three
// decimals and the third dropped, and "G". Negative values carry the full-width minus U+FF0D, zero two
// spaces. The panel's scale ends below 2 g: from 2 g on it keeps showing the magnitude it
// showed last, with the new sign.
struct GValueText {
    std::u16string text;
    // The magnitude shown, which the next value of 2 g or more shows again.
    double magnitude = 0.0;
};
GValueText FormatGValue(double value, double lastMagnitude);
