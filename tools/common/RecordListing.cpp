/*
 * Prints the loaded recordings as a numbered table on standard output. Names from a card are first
 * split into name and extension by CardFileName, while other sources keep their path as it is, and
 * Marks adds the state words at the end of the line.
 */
#include "RecordListing.h"

#include <cstdio>
#include <string>

#include "Counted.h"
#include "card/CardLayout.h"
#include "platform/core/Text.h"

namespace {

constexpr uint8_t kManualLock = 0x02;
constexpr uint8_t kEventLock = 0x08;
constexpr uint8_t kParking = 0x10;
constexpr size_t kCardNameLength = sizeof(DirFileEntry::name);

std::string Marks(const WZFileInfo& record)
{
    std::string marks;
    // Either lock bit gives the same single word.
    if (record.state & (kManualLock | kEventLock))
        marks += "  locked";
    if (record.state & kParking)
        marks += "  parking";
    if (record.noFrames == 1)
        marks += "  broken";
    return marks;
}

}  // namespace

std::string CardFileName(const std::string& entry)
{
    // For text that is all spaces the search returns npos, and adding 1 wraps to 0, so everything
    // is erased.
    auto trimmed = [](std::string text) { return text.erase(text.find_last_not_of(' ') + 1); };
    if (entry.size() <= kCardNameLength)
        return trimmed(entry);
    // With a name field of eight, "PICT1   AVI" becomes "PICT1.AVI"; a blank extension adds no
    // dot.
    const std::string extension = trimmed(entry.substr(kCardNameLength));
    return trimmed(entry.substr(0, kCardNameLength)) + (extension.empty() ? "" : "." + extension);
}

void PrintRecords(const std::vector<WZFileInfo>& records, SourceKind source)
{
    std::printf("%s\n", Counted(static_cast<long long>(records.size()), "recording").c_str());
    for (size_t i = 0; i < records.size(); ++i) {
        const WZFileInfo& record = records[i];
        const uint8_t* t = record.startTime;
        // A null path is listed as an empty name.
        const std::string name = record.path ? platform::ToUtf8(record.path) : std::string();
        const std::string path = source == SourceKind::Card ? CardFileName(name) : name;
        const unsigned frames = record.totalFrames;
        const unsigned size = record.sizeMiB;
        std::printf("  %2zu  20%02u-%02u-%02u %02u:%02u:%02u  %5u frames at %2u fps  %4u MiB  %s%s\n", i, t[0], t[1],
                    t[2], t[3], t[4], t[5], frames, record.framesPerSecond, size, path.c_str(), Marks(record).c_str());
    }
    std::fflush(stdout);
}
