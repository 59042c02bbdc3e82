#pragma once

#include <cstdint>
#include <string>

namespace cardtest {

// Turns a card image whose sector 0 is its first volume's boot sector (as the format lays it)
// into one partitioned by a computer: a master boot record in sector 0 and the first volume,
// with every cluster it uses, moved whole to sector 1 behind it. The record's first entry starts
// at `entryStart` and ends at the first firmware slot: 1 names the moved volume, any other start
// names another place than the one the card's readers take.
void PartitionFirstVolume(const std::string& image, uint32_t entryStart);

}  // namespace cardtest
