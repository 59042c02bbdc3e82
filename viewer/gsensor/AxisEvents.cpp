/*
 * Decides whether a row of samples starts an acceleration event. The row's dominant axis is found
 * first, then its direction is tested against the rules, and the same axis one row earlier tells a
 * new event from one that goes on.
 */
#include "gsensor/AxisEvents.h"

#include <cmath>

namespace {

enum class Axis { kX, kY, kZ };
constexpr Axis kAxes[] = {Axis::kX, Axis::kY, Axis::kZ};

double Threshold(double fromUserData)
{
    // A recording without thresholds would otherwise make every sample an event.
    return fromUserData > 0.0 ? fromUserData : kFallbackThreshold;
}

double ValueOn(const GSensorRow& row, Axis axis)
{
    return axis == Axis::kX ? row.x : axis == Axis::kY ? row.y : row.z;
}

bool Shown(const GAxesShown& shown, Axis axis)
{
    return axis == Axis::kX ? shown.x : axis == Axis::kY ? shown.y : shown.z;
}

// The direction one axis of a row crosses its threshold in, as the event type it would give.
std::optional<GEventType> Direction(const GSensorRow& row, Axis axis, const GEventRules& rules)
{
    const GEventKinds& kinds = rules.kinds;
    if (axis == Axis::kX) {
        // The sign of X is not looked at, so a swing from 0.7 to -0.7 on the next row stays one
        // steering event.
        if (kinds.steering && std::fabs(row.x) >= Threshold(rules.thresholds.x))
            return GEventType::kSteering;
        return std::nullopt;
    }
    if (axis == Axis::kY) {
        const bool over = std::fabs(row.y) >= Threshold(rules.thresholds.y);
        if (kinds.acceleration && over && row.y < 0)
            return GEventType::kAcceleration;
        if (kinds.braking && over && row.y > 0)
            return GEventType::kBraking;
        return std::nullopt;
    }
    // The recorder may be mounted with its Z axis the other way up.
    const double up = rules.zFlipped ? -row.z : row.z;
    const bool over = std::fabs(row.z) >= Threshold(rules.thresholds.z);
    if (kinds.zPositive && over && up > 0)
        return GEventType::kDrop;
    if (kinds.zNegative && over && up < 0)
        return GEventType::kRise;
    return std::nullopt;
}

Axis DominantAxis(const GSensorRow& row)
{
    Axis dominant = Axis::kX;
    // Starts below any magnitude, so X is taken even when all three are 0. The strict comparison
    // then keeps the earlier axis on a tie.
    double largest = -1.0;
    for (Axis axis : kAxes) {
        const double value = std::fabs(ValueOn(row, axis));
        if (value > largest) {
            largest = value;
            dominant = axis;
        }
    }
    return dominant;
}

}  // namespace

std::optional<GEventType> AccelerationEvent(const GEventSource& source, const GEventRules& rules, int32_t row)
{
    // The row index must lie within the source's rows; it is not checked here.
    const GSensorRow& current = source.rows[row];
    const Axis axis = DominantAxis(current);
    const std::optional<GEventType> now = Direction(current, axis, rules);
    if (!Shown(rules.shown, axis) || !now)
        return std::nullopt;
    // With a Y threshold of 0.6 and Y dominant, the values -0.2, -0.7, -0.8 give one event, at
    // -0.7.
    if (row > 0 && Direction(source.rows[row - 1], axis, rules) == now)
        return std::nullopt;
    return now;
}
