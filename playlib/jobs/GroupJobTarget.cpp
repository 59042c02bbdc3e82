/*
 * Copies a group's target out of its fixed-size field; on refusal the caller's string stays
 * untouched.
 */
#include "jobs/GroupJobTarget.h"

#include <algorithm>
#include <iterator>

#include "base/LibTrace.h"

bool GroupTarget(const JobGroupRecord& group, std::u16string* target)
{
    // The search stops at the field's end, so a missing terminator is noticed without reading
    // beyond it.
    const char16_t* end = std::find(std::begin(group.target), std::end(group.target), u'\0');
    if (end == std::end(group.target)) {
        LibTrace("CSourceBoxCtx: a group's target does not fit %zu characters\n", std::size(group.target) - 1);
        return false;
    }
    if (end == std::begin(group.target)) {
        LibTrace("CSourceBoxCtx: a group has no target\n");
        return false;
    }
    target->assign(std::begin(group.target), end);
    return true;
}
