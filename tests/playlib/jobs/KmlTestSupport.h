#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recording/GpsRecord.h"
#include "jobs/KmlJobReport.h"

namespace kmltest {

GpsRecord Record(char type, GpsRecordCoordinate latitude, GpsRecordCoordinate longitude);
void Append(std::vector<uint8_t>& bytes, const GpsRecord& record);

// The whole KML text the exports write for a track of that name and those coordinate lines.
std::string ExpectedKml(const std::string& name, const std::vector<std::string>& coordinates);

std::string ReadFile(const std::string& path);

// Counts the worker's notifications; stops the job once `stopAfter` progress or running
// checks have been made, when it is set.
class RecordingReport : public KmlJobReport {
public:
    void Progress() override { ++progress; }
    void Done() override { ++done; }
    bool Running() const override { return stopAfterChecks < 0 || ++checks < stopAfterChecks; }

    int progress = 0;
    int done = 0;
    int stopAfterChecks = -1;
    mutable int checks = 0;
};

}  // namespace kmltest
