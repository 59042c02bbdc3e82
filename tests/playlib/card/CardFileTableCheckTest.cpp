#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "card/CardLayout.h"
#include "platform/core/CardFileTableCheck.h"
#include "support/card/SmallCard.h"

// What the file table check tells a person: the first entry that leaves its own clusters, and
// how, with the names as the card tools list them.

using platform::DescribeFileTableFault;
using platform::FileTableFault;
using platform::FindFileTableFault;

namespace {

constexpr uint64_t kDataArea = 0x100000;
constexpr uint32_t kClusters = 64;  // clusters 2 .. 65 in the partition

struct Entry {
    const char* name;
    uint32_t cluster;
    uint32_t length;
};

// A root directory holding the entries in order, and the areas of a partition of kClusters.
std::vector<uint8_t> Directory(const std::vector<Entry>& entries)
{
    std::vector<uint8_t> directory(kCardRootDirBytes, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::vector<uint8_t> raw =
            cardtest::DirectoryEntry(entries[i].name, 0x20, entries[i].cluster, entries[i].length);
        std::copy(raw.begin(), raw.end(), directory.begin() + static_cast<std::ptrdiff_t>(i * 32));
    }
    return directory;
}

CardAreas Areas()
{
    CardAreas areas;
    areas.fileTable = {kDataArea, kDataArea + kCardRootDirBytes};
    areas.recordingData = {CardClusterAddress(kDataArea, kFirstRecordingCluster),
                           CardClusterAddress(kDataArea, kClusters + 2)};
    return areas;
}

}  // namespace

TEST(CardFileTableCheck, TheFirstFaultIsNamedWithItsEntries)
{
    constexpr uint32_t kTwo = 2 * kCardClusterSize;
    const struct {
        const char* what;
        std::vector<Entry> entries;
        std::string described;  // empty: the table is sound
    } cases[] = {
        {"back to back", {{"PICT0001AVI", 3, kTwo}, {"PICT0002AVI", 5, kTwo}}, ""},
        {"one cluster",
         {{"PICT0001AVI", 3, kTwo}, {"PICT0002AVI", 3, kTwo}},
         "PICT0002.AVI shares clusters with PICT0001.AVI"},
        {"inside the one before",
         {{"PICT0001AVI", 3, kTwo}, {"PICT0002AVI", 4, kTwo}},
         "PICT0002.AVI shares clusters with PICT0001.AVI"},
        {"listed first, starting later",
         {{"PICT0002AVI", 4, kTwo}, {"PICT0001AVI", 3, kTwo}},
         "PICT0002.AVI shares clusters with PICT0001.AVI"},
        {"at the file table's cluster",
         {{"PICT0001AVI", 2, kTwo}},
         "PICT0001.AVI starts in the card's own clusters, before the recordings'"},
        {"past the partition",
         {{"PICT0001AVI", kClusters + 1, kTwo}},
         "PICT0001.AVI runs past the recordings' clusters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> directory = Directory(c.entries);
        const FileTableFault fault = FindFileTableFault(directory.data(), Areas());
        EXPECT_EQ(DescribeFileTableFault(fault), c.described);
    }
}
