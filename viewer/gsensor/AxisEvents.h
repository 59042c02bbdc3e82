#pragma once

#include "gsensor/GSensorEvents.h"

#include <optional>

// The acceleration event that starts at row `row`: of the axis with the largest value (X, then
// Y, then Z on a tie), when it is shown, crosses its threshold, and either the row is the first
// or that axis's direction differed on the row before.
std::optional<GEventType> AccelerationEvent(const GEventSource& source, const GEventRules& rules, int32_t row);
