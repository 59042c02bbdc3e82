#include "RecordListing.h"

#include <cstdio>
#include <string>

#include "platform/core/Text.h"

namespace {

constexpr uint8_t kManualLock = 0x02;
constexpr uint8_t kEventLock = 0x08;
constexpr uint8_t kParking = 0x10;

std::string Marks(const WZFileInfo& record)
{
    std::string marks;
    if (record.state & (kManualLock | kEventLock))
        marks += "  locked";
    if (record.state & kParking)
        marks += "  parking";
    if (record.noFrames == 1)
        marks += "  broken";
    return marks;
}

}  // namespace

void PrintRecords(const std::vector<WZFileInfo>& records)
{
    std::printf("%zu recordings\n", records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const WZFileInfo& record = records[i];
        const uint8_t* t = record.startTime;
        const std::string path = record.path ? platform::ToUtf8(record.path) : std::string();
        const unsigned frames = record.totalFrames;
        const unsigned size = record.sizeMiB;
        std::printf("  %2zu  20%02u-%02u-%02u %02u:%02u:%02u  %5u frames at %2u fps  %4u MiB  %s%s\n", i, t[0], t[1],
                    t[2], t[3], t[4], t[5], frames, record.framesPerSecond, size, path.c_str(), Marks(record).c_str());
    }
    std::fflush(stdout);
}
