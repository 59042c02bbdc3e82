#pragma once

#include <cstdint>

#include "card/CardLayout.h"

// Whether every entry of the recorder's root directory (the kCardRootDirBytes at `directory`)
// that owns clusters keeps to its own: its clusters, from its first one for its length, lie
// among the recordings' clusters of `areas`, and no other entry owns any of them. Entries own
// clusters when the card reader lists them, or when they are in use and name a first cluster.
// A directory that fails is a damaged file table: a job writing one recording there would
// write into another, or into the card's own structures.
bool FileTableSound(const uint8_t* directory, const CardAreas& areas);
