#pragma once

#include <string>

#include "base/WZPlayLib.h"

// The target of a group: false, after a trace, when it is empty or runs to the end of its
// field without a terminator (a longer path than the field holds), which a job refuses rather
// than write somewhere the caller did not name.
bool GroupTarget(const JobGroupRecord& group, std::u16string* target);
