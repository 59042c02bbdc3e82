#pragma once

#include "map/MapView.h"
#include "main/RecordTable.h"

#include <cstdint>
#include <string>
#include <string_view>

// Where the current recording sits in its group: the first recording of the group (0-based
// index, -1 when no recording belongs to the group), how many recordings the group holds, and
// the current recording's place (its 1-based number less the first index).
MapGroupPosition SnapshotGroupPosition(const RecordTable& records, int lastRecord, int groupRow, int currentFile);

// The name the save chooser proposes: group row (1-based), place in the group and frame, as
// "001-002-000150.jpg"; a frame before the first counts as 0.
std::u16string ProposedSnapshotName(int groupRow, int positionInGroup, int frame);

// The file a snapshot goes to: the name typed, prefixed with the chosen folder's own name
// ("clips/001.jpg" gives "clips/clips-001.jpg"), with ".jpg" added when the path holds no
// ".jpg" after its first character, as the player's own naming does. A file chosen in the root
// folder, which has no name, keeps the name typed.
std::u16string SnapshotTargetPath(std::u16string_view chosenPath, std::u16string_view typedName);

// The moment a frame shows: the recording's start plus the whole seconds of the frames before
// it; a recording without a frame rate gives its start.
int64_t SnapshotTime(const RecordEntry& record, int frame);
