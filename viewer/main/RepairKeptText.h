#pragma once

#include "base/WzNotifications.h"

#include <cstdint>
#include <functional>
#include <string>

// The line that tells what a repair kept of one recording, `name` (its start time), in the words
// of the UI language that `strings` reads: its frames with the seconds they play and its sound,
// then, where there were any, the unreadable sectors it crossed with what stood in them and the
// sectors behind its own chunks that were not added.
std::u16string RepairKeptLine(const std::function<std::u16string(uint32_t id)>& strings, const std::u16string& name,
                              const WzRepairKept& kept);
