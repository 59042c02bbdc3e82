/*
 * Turns the flags in one user-data record into event types. The four tag functions with a switch
 * hand Flagged a position, a letter pair and their switch, and get nothing back while the switch
 * is off, whatever the record says. DriveAssistTag has no switch and tries three tags in turn.
 */
#include "gsensor/TagEvents.h"

namespace {

std::optional<GEventType> Flagged(const UserDataEntry& entry, size_t position, const char* letters, bool allowed,
                                  GEventType type)
{
    if (allowed && entry.HasFlag(position, letters))
        return type;
    return std::nullopt;
}

}  // namespace

std::optional<GEventType> SpeedOverTag(const UserDataEntry& entry, const GEventKinds& kinds)
{
    return Flagged(entry, UserDataTag::kSpeedOver, "SO", kinds.speedOver, GEventType::kSpeedOver);
}

std::optional<GEventType> ManualLockTag(const UserDataEntry& entry, const GEventKinds& kinds)
{
    return Flagged(entry, UserDataTag::kManualLock, "ML", kinds.manualLock, GEventType::kManualLock);
}

std::optional<GEventType> EmergencyTag(const UserDataEntry& entry, const GEventKinds& kinds)
{
    return Flagged(entry, UserDataTag::kEmergency, "EL", kinds.emergency, GEventType::kEmergency);
}

std::optional<GEventType> ParkingTag(const UserDataEntry& entry, const GEventKinds& kinds)
{
    return Flagged(entry, UserDataTag::kParking, "PL", kinds.parking, GEventType::kParking);
}

std::optional<GEventType> DriveAssistTag(const UserDataEntry& entry, const GEventKinds&)
{
    // The order of these tests is the priority: a record with both "DH1" and "DB1" gives the
    // steering event alone, and the braking flag goes unreported.
    if (auto steering = Flagged(entry, UserDataTag::kSteering, "DH", true, GEventType::kAssistSteering))
        return steering;
    if (auto acceleration = Flagged(entry, UserDataTag::kAcceleration, "DA", true, GEventType::kAssistAcceleration))
        return acceleration;
    return Flagged(entry, UserDataTag::kBraking, "DB", true, GEventType::kAssistBraking);
}
