/*
 * Converts linearly between positions and thumb-centre pixels, and clamps a centre to the track.
 */
#include "controls/BitmapSlider/SliderGeometry.h"

#include <algorithm>

int SliderGeometry::PositionToPixel(int position) const
{
    const int start = marginLeft + thumbWidth / 2;
    if (!Measurable())
        return start;
    // Subtracting as doubles keeps a wide range from overflowing int. With width 120, thumb 20, no
    // margins and range 0 to 100, position 25 gives 10 + 25 = 35.
    const double ratio = (static_cast<double>(position) - minimum) / (static_cast<double>(maximum) - minimum);
    return start + static_cast<int>(TrackLength() * ratio);
}

int SliderGeometry::PixelToPosition(int x) const
{
    if (!Measurable())
        return minimum;
    const double along = static_cast<double>(x - thumbWidth / 2 - marginLeft) / TrackLength();
    return static_cast<int>(along * (static_cast<double>(maximum) - minimum) + minimum);
}

int SliderGeometry::ClampCentre(int x) const
{
    const int low = marginLeft + thumbWidth / 2;
    const int high = width - marginRight - thumbWidth / 2;
    // If the thumb does not fit, high falls below low and low wins.
    return std::min(std::max(x, low), std::max(high, low));
}
