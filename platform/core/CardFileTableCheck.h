#pragma once

#include <cstdint>
#include <string>

#include "platform/core/CardLayoutCheck.h"

namespace platform {

// What is wrong with the recorder's root directory, for a person: the first entry found that
// does not keep to its own clusters, and how.
struct FileTableFault {
    enum class Kind {
        None,
        Unreadable,         // the directory or the FAT cannot be read
        BeforeRecordings,   // its first cluster is one of the card's own, before the recordings'
        OutsideRecordings,  // its clusters run past the recordings' clusters
        SharedClusters,     // its clusters overlap another entry's
        BrokenChain,        // its chain in the FAT leaves its run of clusters
    };
    Kind kind = Kind::None;
    std::string entry;     // "NAME.EXT" of the entry
    std::string other;     // the entry whose clusters it overlaps (SharedClusters)
    uint32_t cluster = 0;  // the cluster whose FAT entry leaves the run (BrokenChain)
};

// The first fault of the root directory (the kCardRootDirBytes at `directory`): an entry that
// owns clusters must have them, from its first one for its length, among the recordings'
// clusters of `areas`, and no other entry may own any of them. Entries own clusters when the
// card reader lists them, or when they are in use and name a first cluster. A directory with a
// fault is a damaged file table: a job writing one recording there would write into another,
// or into the card's own structures.
FileTableFault FindFileTableFault(const uint8_t* directory, const CardAreas& areas);

// The card's file table as it is on the card: the directory's fault as above, and then each
// file's chain in the first FAT of `areas`. The recorder lays every file as one run of
// clusters, which the card reader reads without the FAT; a chain that leaves the run (a loop,
// a cluster of another file, an early or missing end) is a table other systems read otherwise,
// and a damaged one.
FileTableFault CheckCardFileTable(const CardSectorReader& read, const CardAreas& areas);

// The fault in words: "PICT0002.AVI shares clusters with PICT0001.AVI"; empty for None.
std::string DescribeFileTableFault(const FileTableFault& fault);

}  // namespace platform
