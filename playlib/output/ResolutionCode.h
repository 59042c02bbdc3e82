#pragma once

#include <cstdint>

// The picture sizes the presentation knows, by the code it lays them out with; 0 for any other.
enum ResolutionCode : uint8_t {
    kResOther = 0,
    kRes640x480 = 1,
    kRes1280x720 = 2,
    kRes1280x480 = 3,
    kRes720x480 = 4,
    kRes720x576 = 5,
    kRes640x390 = 6,
    kRes640x360 = 7,
    kRes1440x240 = 8,
    kRes720x240 = 9,
    kRes720x288 = 10,
    kRes1920x1080 = 11,
};

ResolutionCode ResolutionCodeOf(int width, int height);
