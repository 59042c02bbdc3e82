#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/AllocatedBytes.h"
#include "support/card/LargeCard.h"
#include "support/card/SmallCard.h"
#include "support/card/SparseCardImage.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

using testsupport::AllocatedBytes;
using testsupport::RunTimedTool;
using testsupport::ToolRun;

namespace {

constexpr uint64_t kSettingOffset = 0x2400;
constexpr uint64_t kLockMapOffset = 0x2000;
constexpr uint64_t kMarkOffset = 0x2200;

bool Has(const ToolRun& run, const std::string& part)
{
    return run.output.find(part) != std::string::npos;
}

std::string Hex(uint64_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

// A card above the format's geometry table, laid out as the recorder lays it, with four
// preallocated recordings of which `ondra-card record` fills three, the first locked.
class LargeCardTool : public ::testing::TestWithParam<uint64_t> {
protected:
    void SetUp() override
    {
        layout = cardtest::WriteLargeRecorderCard(card, 4);
        const ToolRun record = RunTimedTool("ondra-card", "record " + card.Path() + " --count 3 --lock 1 --seconds 1");
        ASSERT_EQ(record.status, 0) << record.output;
    }
    cardtest::SparseCardImage card{GetParam(), "large.img"};
    cardtest::LargeCardLayout layout;
    testsupport::TempDir dir;
};

// Listing, playing, backing up and exporting read the card and leave every byte of it.
TEST_P(LargeCardTool, ListsPlaysBacksUpAndExportsWithoutWriting)
{
    const std::string before = AllocatedBytes(card.Path());
    const ToolRun info = RunTimedTool("ondra-card", "info " + card.Path());
    ASSERT_EQ(info.status, 0) << info.output;
    for (const std::string& line :
         {std::string("recordings: 4"), std::string("PICT0001.AVI  locked    cluster 3  2026"),
          std::string("PICT0003.AVI  unlocked  cluster 8195  2026"), "data area: byte " + Hex(layout.dataArea)})
        EXPECT_TRUE(Has(info, line)) << line << "\n" << info.output;

    const ToolRun play = RunTimedTool("ondra-play", card.Path() + " --headless");
    EXPECT_EQ(play.status, 0) << play.output;
    EXPECT_TRUE(Has(play, "WM_WZ_PLAY_NEXT 2")) << play.output;
    EXPECT_TRUE(Has(play, "WM_WZ_PLAY_STOPPED")) << play.output;

    const std::string trip = dir.File("trip");
    const ToolRun backup = RunTimedTool("ondra-card", "backup " + card.Path() + " 0 3 " + trip);
    ASSERT_EQ(backup.status, 0) << backup.output;
    const ToolRun backedUp = RunTimedTool("ondra-rec", "info " + trip + ".avi --vendor 0");
    EXPECT_EQ(backedUp.status, 0) << backedUp.output;
    EXPECT_TRUE(Has(backedUp, "90 frames")) << "three seconds of 30 fps: " << backedUp.output;

    const std::string track = dir.File("track");
    const ToolRun kml = RunTimedTool("ondra-card", "kml " + card.Path() + " 0 3 " + track);
    EXPECT_EQ(kml.status, 0) << kml.output;
    EXPECT_TRUE(Has(kml, "wrote " + track + ".kml (")) << kml.output;
    EXPECT_TRUE(AllocatedBytes(card.Path()) == before) << "the card changed";
}

// The guarded writes land in their own sector: the time zone in the settings sector, the unlock
// in the lock map. With that sector put back, the whole card is what it was.
TEST_P(LargeCardTool, GuardedWritesChangeOnlyTheirOwnSector)
{
    const struct {
        const char* command;
        const char* argument;
        uint64_t sector;  // from the data area
        size_t byte;
        uint8_t value;
    } writes[] = {
        {"timezone", "9", kSettingOffset, 41, 9},
        {"unlock", "0", kLockMapOffset, 1, 0},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.command);
        const uint64_t address = layout.dataArea + write.sector;
        const std::vector<uint8_t> sector = card.Read(address, 512);
        const std::string before = AllocatedBytes(card.Path());
        const ToolRun run =
            RunTimedTool("ondra-card", std::string(write.command) + " " + card.Path() + " " + write.argument);
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<uint8_t> after = card.Read(address, 512);
        EXPECT_EQ(after[write.byte], write.value);
        EXPECT_NE(after, sector);
        // The sector as it was, written back: the card is then what it was before the write only
        // when the write went nowhere else.
        card.Write(address, sector);
        EXPECT_TRUE(AllocatedBytes(card.Path()) == before) << "written outside its sector";
    }
    const ToolRun info = RunTimedTool("ondra-card", "info " + card.Path());
    EXPECT_TRUE(Has(info, "PICT0001.AVI  locked")) << "the lock map was put back: " << info.output;
}

// The card's own boot sector still has to describe the card: a data partition larger than the
// device, or one cluster shorter than the mark names it, or a mark naming another size is
// damaged, and nothing writes to it.
TEST_P(LargeCardTool, ALargeCardThatContradictsItselfIsDamaged)
{
    const uint32_t shorter = static_cast<uint32_t>(card.Sectors() - cardtest::kDataPartition / 512 - 64);
    const struct {
        const char* what;
        uint64_t address;
        std::vector<uint8_t> bytes;
        const char* says;
    } damages[] = {
        {"data partition past the device",
         cardtest::kDataPartition + 32,
         {0xFF, 0xFF, 0xFF, 0xFF},
         "its boot sector is damaged"},
        {"data partition a cluster shorter than the mark names it",
         cardtest::kDataPartition + 32,
         {static_cast<uint8_t>(shorter), static_cast<uint8_t>(shorter >> 8), static_cast<uint8_t>(shorter >> 16),
          static_cast<uint8_t>(shorter >> 24)},
         "its boot sector is damaged"},
        {"mark naming another size",
         layout.dataArea + kMarkOffset + 2,
         {0x00, 0x10, 0x00, 0x00},
         "its file table is damaged"},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        const uint64_t sector = damage.address / 512 * 512;
        const std::vector<uint8_t> sound = card.Read(sector, 512);
        card.Write(damage.address, damage.bytes);
        const std::string before = AllocatedBytes(card.Path());
        const ToolRun info = RunTimedTool("ondra-card", "info " + card.Path());
        EXPECT_NE(info.status, 0) << info.output;
        EXPECT_TRUE(Has(info, damage.says)) << info.output;
        for (const std::string& command : {"timezone " + card.Path() + " 9", "unlock " + card.Path() + " 0"}) {
            const ToolRun run = RunTimedTool("ondra-card", command);
            EXPECT_NE(run.status, 0) << command << ": " << run.output;
            EXPECT_TRUE(Has(run, "is damaged; nothing was written to it")) << command << ": " << run.output;
        }
        EXPECT_TRUE(AllocatedBytes(card.Path()) == before) << "the card changed";
        card.Write(sector, sound);
    }
}

INSTANTIATE_TEST_SUITE_P(AboveTheFormatsTable, LargeCardTool,
                         ::testing::Values(128 * cardtest::kGiB, 200 * cardtest::kGiB),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return std::to_string(info.param / cardtest::kGiB) + "GiB";
                         });

}  // namespace
