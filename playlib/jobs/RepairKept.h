#pragma once

#include "base/WzNotifications.h"
#include "jobs/RepairScan.h"

// What the plan of a recording the repair wrote keeps, as the user is told it: the frames its
// index names and plays, its sound, what unreadable sectors cost the chain, and the sectors
// between the chain's end and the movie list's end that were not added. Its list index is 0.
WzRepairKept RepairKeptOf(const RepairPlan& plan);
