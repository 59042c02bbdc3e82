/*
 * Checks how the card tool treats cards whose data partition has a damaged boot sector. For each
 * damage the test makes a fresh card, records on it, overwrites a few bytes and takes a snapshot.
 * It then runs the commands against that card and compares the image with the snapshot.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/AllocatedBytes.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

using testsupport::AllocatedBytes;
using testsupport::RunTool;
using testsupport::ToolRun;

namespace {

constexpr std::streamoff kDataBootSector = 0x8000000;

// Overwrites bytes in place; opening for reading as well keeps the rest of the image from being
// truncated.
void Poke(const std::string& path, std::streamoff at, const std::vector<uint8_t>& bytes)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(at);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> RandomBytes(size_t count)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(12);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

}  // namespace

// The field report's damages, each one field of the data partition's boot sector on a card with
// three recordings, one locked: every command says what is damaged or refuses, exits non-zero,
// and the image keeps every byte.
TEST(CardToolDamaged, DamagedCardsAreReportedAndNeverWritten)
{
    // Offsets count from the start of the data boot sector. The random case covers bytes 12 to 35,
    // which takes in the reserved sector count at 14 and the FAT count at 16 as well.
    const struct {
        const char* what;
        std::streamoff at;
        std::vector<uint8_t> bytes;
    } damages[] = {
        {"reserved sectors 0", kDataBootSector + 14, {0, 0}},
        {"FAT count 255", kDataBootSector + 16, {255}},
        {"reserved sectors 0xFFFF", kDataBootSector + 14, {0xFF, 0xFF}},
        {"random bytes at offset 12", kDataBootSector + 12, RandomBytes(24)},
    };
    testsupport::TempDir dir;
    const std::string firmware = dir.File("firmware.bin");
    {
        // The inner block closes the stream, so the whole firmware file is on disk before the tool
        // is given it.
        std::ofstream out(firmware, std::ios::binary);
        std::string image(700000, '\1');
        image.replace(0, 6, "WZBOOT");
        out << image;
    }
    int number = 0;
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        const std::string card = dir.File("card" + std::to_string(++number) + ".img");
        // Asserted, not expected: without a good card to start from, the checks below would prove
        // nothing about the damage.
        ASSERT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);
        ASSERT_EQ(RunTool("ondra-card", "record " + card + " --count 3 --lock 1").status, 0);
        Poke(card, damage.at, damage.bytes);
        // Taken after the damage is written, so any difference later comes from the tool.
        const std::string before = AllocatedBytes(card);

        const ToolRun info = RunTool("ondra-card", "info " + card);
        EXPECT_NE(info.status, 0) << info.output;
        EXPECT_NE(info.output.find("could not be read"), std::string::npos) << info.output;
        EXPECT_NE(info.output.find("is damaged"), std::string::npos) << info.output;
        for (const std::string& command :
             {"timezone " + card + " 9", "passwd " + card + " \"\" secret", "firmware " + card + " " + firmware,
              "speedtest " + card, "delete " + card + " 0", "unlock " + card + " 0", "repair " + card + " 0"}) {
            const ToolRun run = RunTool("ondra-card", command);
            EXPECT_NE(run.status, 0) << command << ": " << run.output;
            EXPECT_NE(run.output.find("is damaged; nothing was written to it"), std::string::npos)
                << command << ": " << run.output;
        }
        // Comparing inside EXPECT_TRUE keeps a failure from printing both images' contents.
        EXPECT_TRUE(AllocatedBytes(card) == before) << "the card changed";
    }
}
