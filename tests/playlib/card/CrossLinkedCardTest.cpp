#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "card/CardLayout.h"
#include "card/QDiskSystem.h"
#include "support/card/SmallCard.h"
#include "jobs/CardRecordingJobs.h"
#include "support/AllocatedBytes.h"

// The jobs that write into recordings on the card (delete, unlock, repair) first check that every
// entry of the file table keeps to clusters of its own among the recordings'. A file table that
// fails is a damaged card: the job writes nothing and tells the damaged part, so that a job asked
// to change one recording never changes another, a locked one least of all.

using cardtest::DirectoryEntry;
using cardtest::kSmallCardDataArea;
using cardtest::SparseCardImage;
using testsupport::AllocatedBytes;

namespace {

// The small card's recordings: 64 KiB (2 clusters) each, at clusters 3, 7 and 11; its data
// partition's clusters end with cluster 511.
constexpr uint32_t kLastCluster = 511;

using Change = std::function<void(const SparseCardImage&)>;

// Entry `slot` of the root directory replaced.
Change Entry(int slot, const char* name, uint8_t attributes, uint32_t cluster, uint32_t length = 64 * 1024)
{
    return [=](const SparseCardImage& card) {
        card.Write(kSmallCardDataArea + 32u * slot, DirectoryEntry(name, attributes, cluster, length));
    };
}

// The same for a recording that keeps to its own clusters, its chain in the FAT laid along them.
Change ChainedEntry(int slot, const char* name, uint32_t cluster, uint32_t length)
{
    return [=](const SparseCardImage& card) {
        Entry(slot, name, 0x20, cluster, length)(card);
        cardtest::ChainSmallCardClusters(card, cluster, (length + 32767) / 32768);
    };
}

struct FileTableCase {
    std::string what;
    Change change;
    bool damaged;
};

const std::vector<FileTableCase>& Cases()
{
    static const std::vector<FileTableCase> cases = {
        {"two recordings starting at one cluster", Entry(1, "PICT0002AVI", 0x20, 3), true},
        {"a recording starting in another's second cluster", Entry(1, "PICT0002AVI", 0x20, 4), true},
        {"a recording running into the next one", Entry(0, "PICT0001AVI", 0x20, 3, 5 * 32768), true},
        {"a recording at the file table's cluster", Entry(2, "PICT0003AVI", 0x20, 2), true},
        {"a recording at cluster 1", Entry(2, "PICT0003AVI", 0x20, 1), true},
        {"a recording running past the partition's clusters", Entry(2, "PICT0003AVI", 0x20, kLastCluster), true},
        {"a recording of 4 GiB", Entry(2, "PICT0003AVI", 0x20, 11, 0xFFFFFFFF), true},
        {"a folder over a recording's clusters", Entry(3, "DCIM       ", 0x10, 7, 0), true},
        {"a deleted recording the reader still lists", Entry(3, "\xE5ICT0004AVI", 0x20, 11), true},
        {"the card as the format and the recorder leave it", nullptr, false},
        {"recordings back to back", ChainedEntry(1, "PICT0002AVI", 5, 64 * 1024), false},
        {"a recording in the partition's last cluster", ChainedEntry(2, "PICT0003AVI", kLastCluster, 32768), false},
        {"a deleted entry, no longer listed, naming a recording's clusters", Entry(3, "\xE5ICT0004AVI", 0x00, 3),
         false},
        {"a volume label", Entry(3, "RECORDER   ", 0x08, 0, 0), false},
        {"an empty recording naming no cluster", Entry(3, "PICT0004AVI", 0x20, 0, 0), false},
    };
    return cases;
}

}  // namespace

// Each job on each file table: a damaged one is refused with the file table named and the card
// keeps every byte; a sound one is worked on. The reader lists the card either way.
TEST(CrossLinkedCard, JobsRefuseAFileTableWhoseEntriesShareOrLeaveTheRecordingsClusters)
{
    using Job =
        GroupJobResult (*)(QDiskSystem&, const std::vector<DirFileEntry>&, GroupJobRange, const GroupJobCallbacks&);
    const std::pair<const char*, Job> jobs[] = {
        {"unlock", UnlockCardRecordings}, {"delete", DeleteCardRecordings}, {"repair", RepairCardRecordings}};
    for (const FileTableCase& c : Cases()) {
        for (const auto& [name, job] : jobs) {
            SCOPED_TRACE(c.what + ", " + name);
            SparseCardImage card(cardtest::kSmallCardBytes);
            cardtest::WriteSmallCard(card);
            if (c.change)
                c.change(card);
            QDiskSystem disk;
            ASSERT_EQ(disk.Init(card.Letter(), 1), kDiskInitOk);
            const std::vector<DirFileEntry> list = disk.GetFileEntryList();
            std::vector<CardLayoutFault> told;
            GroupJobCallbacks callbacks;
            callbacks.damaged = [&told](CardLayoutFault part) { told.push_back(part); };
            const std::string before = AllocatedBytes(card.Path());
            const GroupJobResult result = job(disk, list, {0, 1}, callbacks);
            if (c.damaged) {
                EXPECT_EQ(result, GroupJobResult::Failed);
                EXPECT_EQ(told, std::vector<CardLayoutFault>{CardLayoutFault::FileTable});
                EXPECT_TRUE(AllocatedBytes(card.Path()) == before) << "the card changed";
            } else {
                EXPECT_TRUE(told.empty());
                // The small card's recordings hold no movie for the repair to rebuild.
                if (job != RepairCardRecordings) {
                    EXPECT_EQ(result, GroupJobResult::Done);
                }
            }
        }
    }
}
