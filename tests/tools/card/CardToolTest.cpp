#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempDir.h"
#include "support/ToolRun.h"
#include "support/Unprivileged.h"

#include <fstream>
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

// The library's messages name a Windows drive ("E:\"); a person at a shell also reads which
// file that is, and the system's reason when the file cannot be opened.
TEST(CardTool, SaysWhichFileAMessageIsAboutAndWhy)
{
    testsupport::TempDir dir;
    const std::string empty = dir.File("empty.img");
    ASSERT_TRUE(testsupport::MakeSparseFile(empty, 0));
    const std::string fifo = dir.File("fifo.img");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string card = dir.File("card.img");
    ASSERT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);
    const std::string notFirmware = dir.File("notes.bin");
    std::ofstream(notFirmware) << "not a firmware image";
    const struct {
        std::string arguments;
        const char* library;
        std::string facts;
    } cases[] = {
        {"info /nonexistent.img", "Please select the disk. (code -1",
         "cannot open /nonexistent.img: No such file or directory"},
        {"timezone " + dir.File("gone/card.img") + " 3", "Please select the disk.",
         "cannot open " + dir.File("gone/card.img") + ": No such file or directory"},
        {"info " + dir.Path(), "Please select the disk.", "cannot use " + dir.Path() + " as a card: Is a directory"},
        {"info " + empty, "Please select the disk.", "cannot use " + empty + " as a card: it is an empty file"},
        {"info " + fifo, "Please select the disk.",
         "cannot use " + fifo + " as a card: it is a FIFO (named pipe), not a card image file or a block device"},
        {"timezone /dev/null 3", "Please select the disk.",
         "cannot use /dev/null as a card: it is a character device, not a card image file or a block device"},
        {"firmware " + card + " " + dir.File("fw.bin"), "This is not a valid file !! (code -5)",
         "cannot read " + dir.File("fw.bin") + ": No such file or directory"},
        {"firmware " + card + " " + notFirmware, "This is not a valid file !! (code -5)",
         notFirmware + ": a firmware image is the recorder maker's file"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool("ondra-card", c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(c.library), std::string::npos) << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(c.facts), std::string::npos) << c.arguments << ": " << run.output;
    }
}

// An empty file given as a card is named as such on the first line, whatever the command, and
// stays empty.
TEST(CardTool, AnEmptyImageIsNamedOnTheFirstLine)
{
    testsupport::TempDir dir;
    const std::string empty = dir.File("empty.img");
    ASSERT_TRUE(testsupport::MakeSparseFile(empty, 0));
    for (const std::string& command : {"info " + empty, "timezone " + empty + " 2", "check " + empty + " nope",
                                       "passwd " + empty + " \"\" abc", "unformat " + empty}) {
        const ToolRun run = RunTool("ondra-card", command);
        EXPECT_EQ(run.status, 1) << command << ": " << run.output;
        EXPECT_EQ(run.output.substr(0, run.output.find('\n')),
                  "ondra-card: cannot use " + empty + " as a card: it is an empty file")
            << command << ": " << run.output;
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
    ASSERT_EQ(chmod(card.c_str(), 0600), 0);
    ASSERT_EQ(chmod(fw.c_str(), 0600), 0);
    testsupport::RunUnprivileged([&] {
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
