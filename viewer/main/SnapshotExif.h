#pragma once

#include "platform/gfx/ExifBlock.h"

#include <cstdint>
#include <string>

// What a snapshot's EXIF block tells of the moment it shows.
struct SnapshotExifInfo {
    int64_t time;      // seconds since 1970, shown in local time
    double latitude;   // degrees, south negative
    double longitude;  // degrees, west negative
    double altitude;   // metres
    double speed;      // km/h
    double direction;  // degrees
};

// The speed unit of the GPS read-out that writes the speed in miles per hour.
constexpr int kSpeedUnitMph = 1;

// The snapshot's tags: the date the picture was taken, and the GPS position (whole degrees and
// minutes, seconds in hundredths), altitude, speed (tenths, in the read-out's unit) and heading.
// Values that a fraction of unsigned numbers cannot hold (negative, not a number, too large) are
// written as 0.
platform::ExifBlock SnapshotExifBlock(const SnapshotExifInfo& info, int speedUnit);

// What putting the tags into a snapshot file came to.
enum class SnapshotExifResult { Written, Unreadable, NotJpeg, Unwritable };

// Puts the snapshot's tags into the JPEG file the player wrote at `path`, in place of the EXIF
// block it had, without coding the picture again. The file is replaced whole or not at all.
SnapshotExifResult SaveSnapshotWithExif(const SnapshotExifInfo& info, const std::u16string& path, int speedUnit);
