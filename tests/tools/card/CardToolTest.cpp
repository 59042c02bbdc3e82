/*
 * Checks how ondra-card answers a person at the command line: what it prints, the exit status it
 * ends with and whether it leaves files alone when it refuses. Status 2 stands for arguments it
 * cannot take and status 1 for a job that failed. Several tests keep their cases in a table and
 * run the tool once per row, comparing the whole output where the wording is fixed and a part of
 * it elsewhere. Where a refusal must write nothing to a card, the card's allocated bytes are taken
 * before the table and compared after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/AllocatedBytes.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include "support/Unprivileged.h"

#include <fstream>
#include <random>
#include <sys/stat.h>

using testsupport::RunTool;
using testsupport::ToolRun;

TEST(CardTool, MakeAndUnformatAsAPersonWould)
{
    testsupport::TempDir dir;
    const std::string card = dir.File("card.img");
    const std::string small = dir.File("small.img");

    ToolRun run = RunTool("ondra-card", "make " + card + " 4G");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("30 recordings laid out"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("100%"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("drive"), std::string::npos) << "no Windows drive letter: " << run.output;

    run = RunTool("ondra-card", "make " + card + " 4G");
    EXPECT_NE(run.status, 0) << "an existing image is never overwritten: " << run.output;
    EXPECT_NE(run.output.find("already exists"), std::string::npos) << run.output;

    // A refused make leaves no image behind: asked again, it refuses for the same reason and not
    // because the image would already exist.
    for (int attempt = 0; attempt < 2; ++attempt) {
        run = RunTool("ondra-card", "make " + small + " 2G");
        EXPECT_NE(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("can't be less than 2G"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("-8"), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(small)) << run.output;
    }
    // unformat takes the 2 GiB size that make refused. The ull suffix keeps the shift out of int,
    // where 2 << 30 does not fit.
    ASSERT_TRUE(testsupport::MakeSparseFile(small, 2ull << 30));
    run = RunTool("ondra-card", "unformat " + small);
    EXPECT_EQ(run.status, 0) << "format removal works on a 2 GiB card: " << run.output;

    run = RunTool("ondra-card", "unformat " + card);
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(CardTool, RefusesWhatItCannotDo)
{
    testsupport::TempDir dir;
    struct Case {
        std::string arguments;
        int status;
    };
    // 1000 is not a multiple of the 512-byte sector, and 65G is more than the 64 GiB + 128 MiB the
    // recorder's layout covers, so both count as bad arguments. The last two rows have arguments
    // in good form and fail only on the file system, hence status 1.
    const Case cases[] = {
        {"", 2},
        {"frobnicate x", 2},
        {"make " + dir.File("a.img"), 2},
        {"make " + dir.File("b.img") + " lots", 2},
        {"make " + dir.File("c.img") + " 1000", 2},
        {"make " + dir.File("d.img") + " 65G", 2},
        {"unformat " + dir.File("missing.img"), 1},
        {"make " + dir.File("no/such/folder.img") + " 4G", 1},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool("ondra-card", c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.output;
        EXPECT_FALSE(run.output.empty()) << c.arguments;
    }
}

// A failure is told in one line. Where the file given is the cause, the file and the system's
// reason are the whole of it (the library's "Please select the disk." would only repeat it);
// a file that is no firmware image is refused with what it lacks.
TEST(CardTool, SaysAFailureInOneLine)
{
    testsupport::TempDir dir;
    const std::string empty = dir.File("empty.img");
    ASSERT_TRUE(testsupport::MakeSparseFile(empty, 0));
    const std::string fifo = dir.File("fifo.img");
    // Opening a FIFO to read normally waits for a writer, and none comes here, so the test would
    // hang if the tool opened the path that way before looking at its type.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string card = dir.File("card.img");
    ASSERT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);
    const std::string notes = dir.File("notes.bin");
    // The text is 20 bytes long, the number the message must name.
    std::ofstream(notes) << "not a firmware image";
    const std::string zeros = dir.File("zeros.bin");
    // 700000 bytes lie within the accepted 655360 to 8388096, so this file and the random one must
    // be refused for what they hold.
    std::ofstream(zeros, std::ios::binary) << std::string(700000, '\0');
    const std::string random = dir.File("random.bin");
    // The fixed seed makes mt19937 give the same noise on every run, so the file cannot begin with
    // the mark or match the sum by chance in one run and not in another.
    std::mt19937 bits(49);
    std::string noise(700000, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(bits());
    std::ofstream(random, std::ios::binary) << noise;
    const std::string notValid = "ondra-card: This is not a valid file !! (code -5): ";
    const struct {
        std::string arguments;
        std::string says;
    } cases[] = {
        {"info /nonexistent.img", "cannot open /nonexistent.img: No such file or directory"},
        {"timezone " + dir.File("gone/card.img") + " 3",
         "cannot open " + dir.File("gone/card.img") + ": No such file or directory"},
        {"info " + dir.Path(), "cannot use " + dir.Path() + " as a card: Is a directory"},
        {"info " + empty, "cannot use " + empty + " as a card: it is an empty file"},
        {"info " + fifo,
         "cannot use " + fifo + " as a card: it is a FIFO (named pipe), not a card image file or a block device"},
        {"timezone /dev/null 3",
         "cannot use /dev/null as a card: it is a character device, not a card image file or a block device"},
        {"firmware " + card + " " + dir.File("fw.bin"),
         "cannot read " + dir.File("fw.bin") + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool("ondra-card", c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments;
        // The whole output is compared, so a second line or a library message beside the first
        // fails the test.
        EXPECT_EQ(run.output, "ondra-card: " + c.says + "\n") << c.arguments;
    }
    // Each row breaks a different rule: the notes are too short, the zeros have nothing where the
    // code should be, and the noise has neither the mark nor the sum.
    const struct {
        std::string file;
        std::string lacks;
    } images[] = {
        {notes, notes + " is 20 bytes long; a firmware image is 655360 to 8388096 bytes"},
        {zeros, zeros + " is all zeros from byte 4096 on, where a firmware image's code is"},
        {random, random + " neither begins with \"WZBOOT\" nor carries at byte 4092 the sum of its 16-bit words "
                          "from byte 4096 on"},
    };
    const std::string before = testsupport::AllocatedBytes(card);
    for (const auto& image : images) {
        const ToolRun run = RunTool("ondra-card", "firmware " + card + " " + image.file);
        EXPECT_EQ(run.status, 1) << image.file;
        EXPECT_EQ(run.output, notValid + image.lacks + "\n") << image.file;
    }
    // EXPECT_EQ would print both byte strings on a failure; a plain comparison keeps the report to
    // a few lines.
    EXPECT_TRUE(testsupport::AllocatedBytes(card) == before) << "the card changed";
}

// A value a command cannot take is told in one line, followed by the command's usage, with exit
// status 2; nothing is made or written.
TEST(CardTool, AValueItCannotTakeGetsTheUsage)
{
    testsupport::TempDir dir;
    const std::string card = dir.File("card.img");
    ASSERT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);
    const std::string made = dir.File("x.img");
    // This test never creates fw.bin, yet the last two rows expect status 2 and not the status 1
    // of an unreadable file: the arguments are judged before the file is read. HOURS ends at 14,
    // so 15 is the first value too high.
    const struct {
        std::string arguments;
        std::string says;
        const char* usage;
    } cases[] = {
        {"timezone " + card + " abc", "HOURS must be a whole number from -12 to 14, not \"abc\"",
         "timezone CARD HOURS"},
        {"timezone " + card + " 15", "HOURS must be a whole number from -12 to 14, not \"15\"", "timezone CARD HOURS"},
        {"make " + made + " 7X", "\"7X\" is not a size in whole sectors (such as 4G or 32G)", "make IMAGE SIZE"},
        {"make " + made + " 65G", "the recorder's layout covers cards up to 64 GiB + 128 MiB; 65G is larger",
         "make IMAGE SIZE"},
        {"firmware " + card + " fw.bin --slot x", "--slot takes a whole number of MiB, not \"x\"",
         "firmware CARD FILE [--slot MIB]"},
        {"firmware " + card + " fw.bin more", "firmware takes one FILE, not also \"more\"",
         "firmware CARD FILE [--slot MIB]"},
    };
    const std::string before = testsupport::AllocatedBytes(card);
    for (const auto& c : cases) {
        const ToolRun run = RunTool("ondra-card", c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.output, "ondra-card: " + c.says + "\nusage: ondra-card " + c.usage + "\n") << c.arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(made));
    EXPECT_TRUE(testsupport::AllocatedBytes(card) == before) << "the card changed";
}

// An empty file given as a card is named as such, in the one line the failure gets, whatever the
// command, and stays empty.
TEST(CardTool, AnEmptyImageIsNamedInOneLine)
{
    testsupport::TempDir dir;
    const std::string empty = dir.File("empty.img");
    ASSERT_TRUE(testsupport::MakeSparseFile(empty, 0));
    for (const std::string& command : {"info " + empty, "timezone " + empty + " 2", "check " + empty + " nope",
                                       "passwd " + empty + " \"\" abc", "unformat " + empty}) {
        const ToolRun run = RunTool("ondra-card", command);
        EXPECT_EQ(run.status, 1) << command << ": " << run.output;
        EXPECT_EQ(run.output, "ondra-card: cannot use " + empty + " as a card: it is an empty file\n") << command;
        // timezone, passwd and unformat write to a card they accept; a size still at 0 shows that
        // they did not extend the file before refusing it.
        EXPECT_EQ(std::filesystem::file_size(empty), 0u) << command;
    }
}

// A card image or a firmware file the user may not read is said to be so.
TEST(CardTool, SaysThatAFileMayNotBeRead)
{
    testsupport::TempDir dir;
    testsupport::OpenToEveryone(dir.Path());
    const std::string card = dir.File("card.img");
    ASSERT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);
    const std::string fw = dir.File("fw.bin");
    std::ofstream(fw) << "firmware";
    // Mode 0600 leaves the files to their owner, and root passes over such modes, so the commands
    // have to run as another user for the refusal to occur.
    ASSERT_EQ(chmod(card.c_str(), 0600), 0);
    ASSERT_EQ(chmod(fw.c_str(), 0600), 0);
    testsupport::RunUnprivileged([&] {
        // In the second row both files are closed to the user, and the message must name the
        // firmware file: the tool is expected to read that file before it complains about the
        // card.
        const struct {
            std::string arguments;
            std::string says;
        } cases[] = {
            {"info " + card, "cannot open " + card + ": Permission denied"},
            {"firmware " + card + " " + fw, "cannot read " + fw + ": Permission denied"},
        };
        for (const auto& c : cases) {
            const ToolRun run = RunTool("ondra-card", c.arguments);
            EXPECT_EQ(run.status, 1) << c.arguments << ": " << run.output;
            EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << ": " << run.output;
            EXPECT_EQ(run.output.find("system error 2"), std::string::npos) << c.arguments << ": " << run.output;
        }
    });
}
