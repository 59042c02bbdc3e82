/*
 * Builds the records of a group job, with an output path for each group and the totals for the
 * progress bar. PlanGroupJob finds the groups by their ticked rows, while PlanChosenGroups takes
 * ready-made groups and drops those that do not fit the table. Both then go through PlanGroups and
 * differ there only in the function that names a group. The plan is filled completely or, when a
 * path is too long, left empty.
 */
#include "main/GroupJobPlan.h"

#include "main/RecorderTime.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <string>

namespace {

constexpr size_t kTargetUnits = sizeof(JobGroupRecord::target) / sizeof(JobGroupRecord::target[0]);
constexpr char16_t kSeparator = u'/';
constexpr size_t kTableIndexOffset = 4;

using NameOf = std::function<std::u16string(int64_t localStart)>;

// The group's first recording and its number of recordings; count 0 when no recording has it.
GroupJobPlan::Group FindGroup(const RecordTable& table, int row)
{
    // The whole table is scanned: the first match gives the start, and later ones only raise the
    // count.
    GroupJobPlan::Group group;
    group.row = row;
    for (int k = 0; k < table.Count(); ++k) {
        if (table[k].group != row)
            continue;
        if (group.count == 0)
            group.first = k;
        ++group.count;
    }
    return group;
}

// The recorded time of a group: its recordings' spans on their time line, where a recording
// without an end adds nothing.
double GroupSeconds(const RecordTable& table, const GroupJobPlan::Group& group)
{
    double seconds = 0.0;
    // Walks count entries on from the first, so a group's recordings must lie next to each other
    // in the table.
    for (int k = group.first; k < group.first + group.count; ++k) {
        const RecordEntry& record = table[k];
        // An end of 0 would otherwise subtract the start time from the total.
        if (record.timelineEnd > 0)
            seconds += static_cast<double>(record.timelineEnd - record.timelineStart);
    }
    return seconds;
}

std::u16string DistinctName(const std::u16string& name, std::set<std::u16string>* taken)
{
    std::u16string distinct = name;
    // insert fails while the name is taken, so the loop goes on to the next number. Three groups
    // of one name become "name", "name_2" and "name_3", and the name that gets in is marked as
    // taken at once.
    for (int n = 2; !taken->insert(distinct).second; ++n)
        distinct = name + u"_" + platform::ToUtf16(std::to_string(n));
    return distinct;
}

// The groups' records, each with its path: the folder, its separator and the group's name,
// distinct within the job.
GroupPlanResult PlanGroups(const RecordTable& table, const std::vector<GroupJobPlan::Group>& groups,
                           const std::u16string& folder, const NameOf& nameOf, GroupJobPlan* plan)
{
    *plan = GroupJobPlan{};
    // An empty folder stays empty, so the path is then the bare group name, with no separator in
    // front.
    std::u16string base = folder;
    if (!base.empty() && base.back() != kSeparator)
        base += kSeparator;
    std::set<std::u16string> taken;
    for (const GroupJobPlan::Group& group : groups) {
        const RecordEntry& first = table[group.first];
        const std::u16string path = base + DistinctName(nameOf(first.timelineStart), &taken);
        // A path as long as the field is refused as well: the record starts zeroed, and at least
        // one unit must stay zero to end the text.
        if (path.size() >= kTargetUnits) {
            *plan = GroupJobPlan{};
            return GroupPlanResult::PathTooLong;
        }
        JobGroupRecord record{};
        record.unread[0] = first.attribute;
        // Stays 0 for ticked rows, as FindGroup leaves it unset; only groups passed to
        // PlanChosenGroups can bring another value.
        const int32_t tableIndex = group.tableIndex;
        std::memcpy(record.unread + kTableIndexOffset, &tableIndex, sizeof tableIndex);
        record.first = group.first;
        record.count = group.count;
        std::copy(path.begin(), path.end(), record.target);
        plan->records.push_back(record);
        plan->groups.push_back(group);
        plan->seconds += GroupSeconds(table, group);
        plan->recordings += group.count;
        // Overwritten in each round, so it ends as the last group's path.
        plan->lastPath = path;
    }
    return GroupPlanResult::Ready;
}

}  // namespace

std::u16string GroupName(int64_t localStart)
{
    return LocalTimeText(localStart, "G%Y-%m-%d-%H-%M-%S");
}

std::u16string ChosenGroupName(int64_t localStart)
{
    return LocalTimeText(localStart, "%Y%m%d_%H%M%S");
}

GroupPlanResult PlanGroupJob(const RecordTable& table, const std::vector<int>& tickedRows, const std::u16string& folder,
                             GroupJobPlan* plan)
{
    std::vector<GroupJobPlan::Group> groups;
    // A ticked row that no recording belongs to is passed over. If none is left, the result is
    // still Ready, with an empty plan.
    for (const int row : tickedRows) {
        const GroupJobPlan::Group group = FindGroup(table, row);
        if (group.count > 0)
            groups.push_back(group);
    }
    return PlanGroups(table, groups, folder, GroupName, plan);
}

GroupPlanResult PlanChosenGroups(const RecordTable& table, const std::vector<GroupJobPlan::Group>& groups,
                                 const std::u16string& folder, GroupJobPlan* plan)
{
    const auto inTable = [&table](const GroupJobPlan::Group& group) {
        // PlanGroups reads the table at first and on through count entries without a check, so
        // groups from outside are tested here. With 10 recordings, first 8 and count 2 pass, count
        // 3 does not.
        return group.count > 0 && group.first >= 0 && group.first + group.count <= table.Count();
    };
    std::vector<GroupJobPlan::Group> known;
    std::copy_if(groups.begin(), groups.end(), std::back_inserter(known), inTable);
    return PlanGroups(table, known, folder, ChosenGroupName, plan);
}
