#pragma once

#include "gsensor/GSensorEvents.h"

#include <optional>

// The recorder's tags in one user-data entry, each as the event type it gives or none. The
// kinds' switches gate the tags that have one; an invalid entry carries no tag.
std::optional<GEventType> SpeedOverTag(const UserDataEntry& entry, const GEventKinds& kinds);
std::optional<GEventType> ManualLockTag(const UserDataEntry& entry, const GEventKinds& kinds);
std::optional<GEventType> EmergencyTag(const UserDataEntry& entry, const GEventKinds& kinds);
std::optional<GEventType> ParkingTag(const UserDataEntry& entry, const GEventKinds& kinds);
// Drive assistance: the first of "DH", "DA", "DB" that the entry carries.
std::optional<GEventType> DriveAssistTag(const UserDataEntry& entry, const GEventKinds& kinds);
