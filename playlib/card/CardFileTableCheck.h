#pragma once

#include <cstdint>
#include <string>

#include "card/CardLayout.h"

// What is wrong with the recorder's root directory, for a person: the first entry found that
// does not keep to its own clusters, and how.
struct FileTableFault {
    enum class Kind {
        None,
        BeforeRecordings,   // its first cluster is one of the card's own, before the recordings'
        OutsideRecordings,  // its clusters run past the recordings' clusters
        SharedClusters,     // its clusters overlap another entry's
    };
    Kind kind = Kind::None;
    std::string entry;  // "NAME.EXT" of the entry
    std::string other;  // the entry whose clusters it overlaps (SharedClusters)
};

// The first fault of the root directory (the kCardRootDirBytes at `directory`): an entry that
// owns clusters must have them, from its first one for its length, among the recordings'
// clusters of `areas`, and no other entry may own any of them. Entries own clusters when the
// card reader lists them, or when they are in use and name a first cluster. A directory with a
// fault is a damaged file table: a job writing one recording there would write into another,
// or into the card's own structures.
FileTableFault FindFileTableFault(const uint8_t* directory, const CardAreas& areas);

bool FileTableSound(const uint8_t* directory, const CardAreas& areas);

// The fault in words: "PICT0002.AVI shares clusters with PICT0001.AVI"; empty for None.
std::string DescribeFileTableFault(const FileTableFault& fault);
