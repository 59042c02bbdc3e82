/*
 * Maps a kind's index to its switch through one table that reading and writing share.
 */
#include "gsensor/GEventSwitches.h"

namespace {

// The position is the index: 5 is manualLock, matching the threshold table's lock point row.
constexpr std::array<bool GEventKinds::*, kEventKindCount> kKindOrder{
    &GEventKinds::steering,  &GEventKinds::acceleration, &GEventKinds::braking,
    &GEventKinds::zPositive, &GEventKinds::zNegative,    &GEventKinds::manualLock,
    &GEventKinds::emergency, &GEventKinds::speedOver,    &GEventKinds::parking};

}  // namespace

bool KindSwitch(const GEventKinds& kinds, size_t index)
{
    return index < kKindOrder.size() && kinds.*kKindOrder[index];
}

void SetKindSwitch(GEventKinds& kinds, size_t index, bool on)
{
    if (index < kKindOrder.size())
        kinds.*kKindOrder[index] = on;
}
