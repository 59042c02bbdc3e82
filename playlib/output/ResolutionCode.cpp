/*
 * Maps a picture's width and height to its layout code by an exact match of both: 1280x720 gives
 * kRes1280x720, while 1280x721 or the swapped 720x1280 gives kResOther.
 */
#include "output/ResolutionCode.h"

ResolutionCode ResolutionCodeOf(int width, int height)
{
    struct Entry {
        int width;
        int height;
        ResolutionCode code;
    };
    static const Entry kSizes[] = {
        {640, 480, kRes640x480}, {1280, 720, kRes1280x720}, {1280, 480, kRes1280x480},   {720, 480, kRes720x480},
        {720, 576, kRes720x576}, {640, 390, kRes640x390},   {640, 360, kRes640x360},     {1440, 240, kRes1440x240},
        {720, 240, kRes720x240}, {720, 288, kRes720x288},   {1920, 1080, kRes1920x1080},
    };
    for (const Entry& entry : kSizes)
        if (entry.width == width && entry.height == height)
            return entry.code;
    return kResOther;
}
