/*
 * Stores the text's two colours and calls ColourChanged after each copy, so writers recompute from
 * the new bytes.
 */
#include "overlay/CBasePixel.h"

#include <algorithm>

void CBasePixel::SetForeground(const uint8_t colour[3])
{
    std::copy(colour, colour + 3, m_fore);
    ColourChanged();
}

void CBasePixel::SetBackground(const uint8_t colour[3])
{
    std::copy(colour, colour + 3, m_back);
    ColourChanged();
}
