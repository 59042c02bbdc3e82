#pragma once

#include <string>
#include <vector>

#include "jobs/GroupJobCallbacks.h"
#include "jobs/GroupJobResult.h"

// The delete and unlock jobs on recordings copied to host folders, given the player's list of
// paths and one group of it; indexes outside the list are passed over. Both fail on an empty
// list. Neither reports progress steps.

// Deletes each file; fails when one of them could not be deleted.
GroupJobResult DeleteHostRecordings(const std::vector<std::u16string>& paths, GroupJobRange range,
                                    const GroupJobCallbacks& callbacks);

// Makes each read-only file writable for its owner; its other permissions stay. Fails when
// a file's permissions cannot be changed.
GroupJobResult UnlockHostRecordings(const std::vector<std::u16string>& paths, GroupJobRange range,
                                    const GroupJobCallbacks& callbacks);
