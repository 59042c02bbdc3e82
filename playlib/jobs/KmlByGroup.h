#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "jobs/KmlJobReport.h"

class WZCodecInstance;

// One group of the job: recordings first .. first + count - 1 of the player's list, written
// to target + ".kml" under the placemark name.
struct KmlGroup {
    int32_t first;
    int32_t count;
    std::u16string target;
    std::string name;
};

// The player's recordings as the export reads them: one auxiliary codec at a time.
class KmlRecordings {
public:
    // The recording at that list index opened for its recorder data, or null (not in the list,
    // or it cannot be opened); opening another one may close the previous one.
    virtual WZCodecInstance* OpenCodec(int32_t index) = 0;
    virtual void CloseCodec() = 0;

protected:
    ~KmlRecordings() = default;
};

// Writes one KML track per group through the GPS records of its recordings, in recording and
// record order. Reports a progress step at the start and after each group file, and Done at
// the end; false (no Done) when a group's file cannot be created or written, which leaves no
// file of that group behind. A stop ends the job after the recording or group being worked
// on, with the group's file finished.
bool KmlByGroup(const std::vector<KmlGroup>& groups, KmlRecordings& recordings, KmlJobReport& report);
