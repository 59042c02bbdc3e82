#pragma once

#include <vector>

#include "card/CardLayout.h"
#include "jobs/GroupJobCallbacks.h"
#include "jobs/GroupJobResult.h"

class QDiskSystem;

// Jobs that change card recordings in place, through the card's physical drive with its volume
// dismounted. Each takes the card reader's recording list and one group of it; indexes outside
// the list are passed over (the delete and the repair still count them as a step). A card whose
// layout or file table is damaged (entries leaving the recordings' clusters or sharing them)
// is refused before anything is written: the job fails and tells the callbacks the part.

// Blanks the first sector (the RIFF header) of each recording and clears its lock byte when it
// is locked. One progress step per recording blanked or index passed over. Fails when the card
// cannot be opened or a write fails; the lock map is written back with what was done so far.
GroupJobResult DeleteCardRecordings(QDiskSystem& card, const std::vector<DirFileEntry>& list, GroupJobRange range,
                                    const GroupJobCallbacks& callbacks);

// Clears the lock byte of each locked recording in the lock map, which is read only once the
// volume is dismounted.
GroupJobResult UnlockCardRecordings(QDiskSystem& card, const std::vector<DirFileEntry>& list, GroupJobRange range,
                                    const GroupJobCallbacks& callbacks);

// Rebuilds the index and the frame counts of recordings whose recording was cut off or whose
// index does not agree with their movie data. A recording whose index is there and agrees with
// its movie list, or whose rebuilt index and header would be what the card holds already, is
// left byte for byte and told to the callbacks as needing no repair. The scan passes over
// damaged chunks and keeps every chunk the recording's own index reaches; a recording it
// cannot rebuild without losing one of those, whose header it cannot work with, or which the
// library's reader does not open whole with the new index, is left as it was (the last one gets
// its bytes back) and told to the callbacks with the reason; the job goes on and ends Partly.
// A rebuilt recording keeps a G-sensor block that the player reads whole; only one it cannot
// read is blanked, and only in the block's own place. One progress step per recording repaired
// or index passed over.
GroupJobResult RepairCardRecordings(QDiskSystem& card, const std::vector<DirFileEntry>& list, GroupJobRange range,
                                    const GroupJobCallbacks& callbacks);
