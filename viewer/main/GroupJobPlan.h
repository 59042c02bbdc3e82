#pragma once

#include "main/RecordTable.h"
#include "base/WZPlayLib.h"

#include <cstdint>
#include <string>
#include <vector>

// What one group job hands to the library for the ticked rows of the group list: a record per
// ticked group naming its recordings and the path its output goes to, and the totals the
// progress bar counts against.
struct GroupJobPlan {
    struct Group {
        int row = 0;    // the group list's row, which is the group's number
        int first = 0;  // table index of its first recording
        int count = 0;
        int tableIndex = 0;  // a repair's one recording, as its table index; 0 for the other jobs
    };
    std::vector<JobGroupRecord> records;
    std::vector<Group> groups;  // in the order of the records
    double seconds = 0.0;       // the groups' recorded time
    int recordings = 0;
    std::u16string lastPath;
};

enum class GroupPlanResult {
    Ready,
    // A group's path (the folder followed by the group's name) does not fit the record's field;
    // cut short it would name a file the user did not choose.
    PathTooLong,
};

// The name of a group starting at `localStart`: "G%Y-%m-%d-%H-%M-%S" in local time.
std::u16string GroupName(int64_t localStart);

// Plans the job over the ticked rows (ascending) of the table's groups. A group's path is the
// folder, its separator and the group's name; a group whose name another group of the job
// already took (both started in the same second) gets "_2", "_3"... after it.
GroupPlanResult PlanGroupJob(const RecordTable& table, const std::vector<int>& tickedRows, const std::u16string& folder,
                             GroupJobPlan* plan);

// The name of a group of recordings chosen one by one: its first recording's start,
// "%Y%m%d_%H%M%S" in local time.
std::u16string ChosenGroupName(int64_t localStart);

// Plans the job over groups of recordings chosen one by one (the backup dialog's). Paths are made
// as above from ChosenGroupName, distinct within the job.
GroupPlanResult PlanChosenGroups(const RecordTable& table, const std::vector<GroupJobPlan::Group>& groups,
                                 const std::u16string& folder, GroupJobPlan* plan);
