#pragma once

#include <cstdint>

// The play-speed label value of a speed index 0..8 (4 is normal speed, whose value 1 shows no
// label): 9, 8, 7, 6 for the slow speeds 1/5 to 1/2, 2 to 5 for the fast ones. -1 for an index
// outside 0..8, which changes nothing.
constexpr int32_t SpeedLabelFromIndex(int32_t index)
{
    constexpr int32_t kLabels[] = {9, 8, 7, 6, 1, 2, 3, 4, 5};
    return index >= 0 && index < 9 ? kLabels[index] : -1;
}
