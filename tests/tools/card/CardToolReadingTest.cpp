/*
 * Runs the ondra-card program on throwaway card images and judges it by exit status, printed text
 * and the bytes left in the image. Each test makes its own 4 GiB card in a temporary folder, so
 * the tests share no state. Within a test the order matters, as later commands see what earlier
 * ones wrote to the card. Where a refusal is tested, regions of the image are read before and
 * after the commands and compared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/ToolRun.h"
#include "platform/core/File.h"
#include "support/TempDir.h"

using testsupport::RunTool;
using testsupport::ToolRun;

namespace {

bool Has(const ToolRun& run, const std::string& text)
{
    return run.output.find(text) != std::string::npos;
}

std::vector<char> Bytes(const std::string& path, std::streamoff from, size_t count)
{
    // The buffer starts as zeros and keeps its full size, so bytes past the end of the file read
    // as zero and two results of the same count can be compared directly.
    std::vector<char> bytes(count);
    std::ifstream in(path, std::ios::binary);
    in.seekg(from);
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    return bytes;
}

std::string ProgramName()
{
    const std::string tool = std::string(ONDRA_BIN_DIR) + "/ondra-card";
    return tool.substr(tool.rfind('/') + 1);
}

}  // namespace

TEST(CardToolReading, InfoShowsTheCardAsTheReaderSeesIt)
{
    testsupport::TempDir dir;
    const std::string card = dir.File("card.img");
    ASSERT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);

    const ToolRun info = RunTool("ondra-card", "info " + card);
    ASSERT_EQ(info.status, 0) << info.output;
    // The label is given without its closing quote, so whatever padding follows the four letters
    // does not matter.
    for (const char* line : {"sector 0: the first volume's boot sector", "first volume: FAT12/16, label \"VADO",
                             "data partition: FAT32 kind, type text \"VADO    \", 32 KiB clusters", "recordings: 30",
                             "PICT0001.AVI  unlocked  cluster 3", "PICT0030.AVI  unlocked", "password: none",
                             "time zone: UTC", "GPS log: none"})
        EXPECT_TRUE(Has(info, line)) << line << "\n" << info.output;
    // The leading space matters: "unlocked" contains "locked" too, but after an "n", so only a
    // recording shown as locked would match.
    EXPECT_FALSE(Has(info, " locked ")) << info.output;
    EXPECT_FALSE(Has(info, "PICT0031")) << info.output;
    // The program's own name must be the first entry under the heading, since the text sought runs
    // from the heading over the line break into that entry.
    EXPECT_TRUE(Has(info, "first volume root:\n  " + ProgramName() + "  ")) << info.output;
}

TEST(CardToolReading, PasswordGuardsTheCard)
{
    testsupport::TempDir dir;
    const std::string card = dir.File("card.img");
    ASSERT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);
    // A card without a password opens with any: the check says so rather than accepting one.
    const ToolRun open = RunTool("ondra-card", "check " + card + " nope");
    EXPECT_EQ(open.status, 0) << open.output;
    EXPECT_TRUE(Has(open, card + ": the card has no password; it opens without one")) << open.output;
    EXPECT_FALSE(Has(open, "accepted")) << open.output;
    EXPECT_TRUE(Has(RunTool("ondra-card", "info " + card), "password: none")) << "the check set nothing";
    // The quoted empty argument stands in the place of the old password, which this card does not
    // have, and abc becomes the new one.
    ASSERT_EQ(RunTool("ondra-card", "passwd " + card + " \"\" abc").status, 0);

    // The rows run in this order on one card. The refused attempts to change the password must
    // leave abc in force for the row that removes it, and the last row needs that removal to find
    // the card open again.
    const struct {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {"check " + card + " abc", 0, "password accepted"},
        {"check " + card + " abd", 1, "Wrong password !! (code -4)"},
        {"info " + card + " abd", 1,
         "ondra-card: " + card + ": the card is protected and the password given does not open it\n"},
        {"info " + card, 1, "ondra-card: " + card + ": the card is protected: --password opens it\n"},
        {"info " + card + " abc", 0, "password: set"},
        {"info " + card + " --password abc", 0, "password: set"},
        {"passwd " + card + " \"\" x", 1, "Please enter the old password!! (code -2)"},
        {"passwd " + card + " abd x", 1, "The old password is not correct !! (code -3)"},
        {"passwd " + card + " abc \"\"", 0, "password removed"},
        {"check " + card + " anything", 0, "the card has no password"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool("ondra-card", c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.output;
        EXPECT_TRUE(Has(run, c.says)) << c.arguments << ": " << run.output;
        if (c.status != 0) {
            EXPECT_FALSE(Has(run, "PICT0001")) << "a refused card lists nothing: " << c.arguments;
        }
    }
}

TEST(CardToolReading, UnformattedCardIsNotARecorderCard)
{
    testsupport::TempDir dir;
    const std::string card = dir.File("card.img");
    ASSERT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);
    ASSERT_EQ(RunTool("ondra-card", "unformat " + card).status, 0);
    const ToolRun info = RunTool("ondra-card", "info " + card);
    EXPECT_EQ(info.status, 1);
    EXPECT_TRUE(Has(info, "Disk not formatted !! (code -5)")) << info.output;
}

// Nothing is written to a card the tool refused.
TEST(CardToolReading, RefusalsLeaveTheCardAlone)
{
    testsupport::TempDir dir;
    const std::string card = dir.File("card.img");
    ASSERT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);
    const std::string noMark = dir.File("nomark.bin");
    const std::string tooSmall = dir.File("small.bin");
    const std::string large = dir.File("large.bin");
    const std::string huge = dir.File("huge.bin");
    {
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before the tool reads them. The small file has the mark but only 1006 bytes.
        // The large one is 3072001 bytes, one more than slot B takes, and the huge one, at
        // 5300000, is too long for slot A as well.
        std::ofstream(noMark, std::ios::binary) << std::string(700000, '\1');
        std::ofstream(tooSmall, std::ios::binary) << "WZBOOT" << std::string(1000, '\1');
        std::ofstream(large, std::ios::binary) << "WZBOOT" << std::string(3072001 - 6, '\1');
        std::ofstream(huge, std::ios::binary) << "WZBOOT" << std::string(5300000 - 6, '\1');
    }
    const std::string slots = "slot A (--slot 120) takes images of up to 5222400 bytes, slot B (--slot 125) up to "
                              "3072000 bytes";
    // 0x7800000 is 120 MiB. The 8 MiB read from there reach to 128 MiB and so cover slot A at 120
    // and slot B at 125; the second read takes the first 1 MiB after them.
    constexpr std::streamoff kSlots = 0x7800000;
    const auto before = Bytes(card, kSlots, 8 << 20);
    const auto settingsArea = Bytes(card, 0x8000000, 1 << 20);

    // The limit at 123 MiB fits the room before slot B: 2 MiB are 2097152 bytes, and 2048000 is
    // just below that. The large file would fit slot A, hence its explicit --slot values.
    // Arguments in bad form end with status 2, and refusals of the file, the password or the card
    // with status 1.
    const struct {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {"firmware " + card + " " + noMark, 1, "This is not a valid file !! (code -5)"},
        {"firmware " + card + " " + tooSmall, 1, "This is not a valid file !! (code -5)"},
        {"firmware " + card + " " + dir.File("missing.bin"), 1,
         "ondra-card: cannot read " + dir.File("missing.bin") + ": No such file or directory\n"},
        {"firmware " + card + " " + noMark + " --slot", 2, "usage"},
        {"firmware " + card + " " + noMark + " --slot -3", 2, "usage"},
        {"firmware " + card + " " + large + " --slot 125", 1,
         large + " (3072001 bytes) does not fit at 125 MiB: up to 3072000 bytes fit there (code -5)"},
        {"firmware " + card + " " + large + " --slot 125", 1, slots},
        {"firmware " + card + " " + large + " --slot 123", 1, "does not fit at 123 MiB: up to 2048000 bytes fit"},
        {"firmware " + card + " " + noMark + " --slot 504", 1,
         noMark + " does not fit at 504 MiB: no firmware slot is there (code -5)"},
        {"firmware " + card + " " + huge, 1, "(5300000 bytes) does not fit at 120 MiB: up to 5222400 bytes"},
        {"firmware " + card + " " + huge, 1, slots},
        {"timezone " + card + " 99", 2, "HOURS"},
        {"timezone " + card + " east", 2, "HOURS"},
        {"passwd " + card + " wrong new", 1, "code -3"},
        {"check " + dir.File("missing.img") + " abc", 1, "cannot open " + dir.File("missing.img")},
        {"speedtest " + dir.File("missing.img"), 1, "cannot open " + dir.File("missing.img")},
        {"info " + dir.File("missing.img"), 1, "cannot open " + dir.File("missing.img")},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool("ondra-card", c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.output;
        EXPECT_TRUE(Has(run, c.says)) << c.arguments << ": " << run.output;
        // These two files carry the mark and are refused for their length alone, so the message
        // must not call them invalid.
        if (c.arguments.find(large) != std::string::npos || c.arguments.find(huge) != std::string::npos) {
            EXPECT_FALSE(Has(run, "not a valid file")) << c.arguments << ": " << run.output;
        }
    }
    EXPECT_EQ(Bytes(card, kSlots, 8 << 20), before);
    EXPECT_EQ(Bytes(card, 0x8000000, 1 << 20), settingsArea);
}

TEST(CardToolReading, MaintenanceCommandsChangeTheCard)
{
    testsupport::TempDir dir;
    const std::string card = dir.File("card.img");
    ASSERT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);
    const std::string firmware = dir.File("fw.bin");
    {
        std::string image(700000, '\1');
        image.replace(0, 6, "WZBOOT");
        std::ofstream(firmware, std::ios::binary) << image;
    }
    ToolRun run = RunTool("ondra-card", "timezone " + card + " -5");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "UTC-5")) << run.output;
    run = RunTool("ondra-card", "info " + card);
    EXPECT_TRUE(Has(run, "time zone: UTC-5")) << run.output;

    run = RunTool("ondra-card", "firmware " + card + " " + firmware + " --slot 125");
    EXPECT_EQ(run.status, 0) << run.output;
    // 0x7D00000 is 125 MiB, the start of slot B; the image itself begins one 512-byte sector
    // later.
    EXPECT_EQ(Bytes(card, 0x7D00000 + 512, 6), (std::vector<char>{'W', 'Z', 'B', 'O', 'O', 'T'}));

    // The longest image slot B takes fills it to its last chunk and leaves the data partition be.
    const std::string fullSlot = dir.File("full.bin");
    // Six bytes of mark, 3071993 of filler and one closing byte make exactly 3072000. The last
    // byte differs from the filler, so a write that stops even one byte early shows.
    std::ofstream(fullSlot, std::ios::binary) << "WZBOOT" << std::string(3072000 - 7, '\1') << '\2';
    const auto partition = Bytes(card, 0x8000000, 4096);
    run = RunTool("ondra-card", "firmware " + card + " " + fullSlot + " --slot 125");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Bytes(card, 0x7D00000 + 512 + 3072000 - 1, 1), std::vector<char>{'\2'});
    EXPECT_EQ(Bytes(card, 0x8000000, 4096), partition);

    run = RunTool("ondra-card", "speedtest " + card);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, " kB/sec  ")) << run.output;
}
