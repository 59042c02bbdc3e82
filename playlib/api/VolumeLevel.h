#pragma once

#include <cstdint>

// The caller's volume level as an attenuation in hundredths of a decibel: 0 is silence
// (-10000), 1 to 9 rise by 200 from -1800 to -200, above 9 is full volume (0); levels below
// 0 follow the 1-to-9 line.
constexpr int32_t VolumeFromLevel(int32_t level)
{
    if (level == 0)
        return -10000;
    if (level > 9)
        return 0;
    return level * 200 - 2000;
}
