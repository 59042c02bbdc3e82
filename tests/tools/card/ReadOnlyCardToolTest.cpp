#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "support/card/SparseCardImage.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include "support/Unprivileged.h"

// A card kept as evidence, through the tools as a person runs them: a card that may be read but
// not written lists, plays and backs up; every command that would write to it says that it is
// read-only, and the image is not written at all.

namespace {

using testsupport::RunTool;
using testsupport::ToolRun;

constexpr char kReadOnly[] = "The card is read-only";
constexpr char kReadOnlyImages[] = "ONDRA_READ_ONLY_CARD_IMAGES";

bool Has(const ToolRun& run, const std::string& part)
{
    return run.output.find(part) != std::string::npos;
}

// A 4 GiB card with two one-second recordings, the first locked, and a firmware file.
class ReadOnlyCardTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        card = dir.File("card.img");
        ToolRun run = RunTool("ondra-card", "make " + card + " 4G");
        ASSERT_EQ(run.status, 0) << run.output;
        run = RunTool("ondra-card", "record " + card + " --count 2 --lock 1 --seconds 1");
        ASSERT_EQ(run.status, 0) << run.output;
        firmware = dir.File("fw.bin");
        std::string image(700000, '\1');
        image.replace(0, 6, "WZBOOT");
        std::ofstream(firmware, std::ios::binary) << image;
        // What the tools write goes where the user running them may write.
        shared = dir.File("shared");
        std::filesystem::create_directory(shared);
        ASSERT_EQ(chmod(shared.c_str(), 0777), 0);
    }

    void ExpectReadsButNeverWrites() const
    {
        const std::string before = cardtest::ImageSnapshot(card);
        ToolRun run = RunTool("ondra-card", "info " + card);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(Has(run, "recorder card, read-only")) << run.output;
        EXPECT_TRUE(Has(run, "PICT0002")) << run.output;
        run = RunTool("ondra-play", card + " --seconds 1 --headless");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(Has(run, "2 recordings")) << run.output;
        EXPECT_TRUE(Has(run, "WM_WZ_FILE_CHANGED")) << run.output;
        run = RunTool("ondra-card", "backup " + card + " 0 1 " + shared + "/copy");
        EXPECT_EQ(run.status, 0) << run.output;

        const std::string writing[] = {
            "timezone " + card + " 3",
            "passwd " + card + " \"\" secret",
            "firmware " + card + " " + firmware,
            "speedtest " + card,
            "unformat " + card,
            "record " + card + " --count 1",
            "delete " + card + " 1",
            "unlock " + card + " 0",
            "repair " + card + " 0",
        };
        for (const std::string& arguments : writing) {
            run = RunTool("ondra-card", arguments);
            EXPECT_EQ(run.status, 1) << arguments << ": " << run.output;
            EXPECT_TRUE(Has(run, kReadOnly)) << arguments << ": " << run.output;
        }
        EXPECT_EQ(cardtest::ImageSnapshot(card), before);
    }

    testsupport::TempDir dir;
    std::string card;
    std::string firmware;
    std::string shared;
};

TEST_F(ReadOnlyCardTools, AnImageGivenForReadingOnly)
{
    ASSERT_EQ(setenv(kReadOnlyImages, card.c_str(), 1), 0);
    ExpectReadsButNeverWrites();
    unsetenv(kReadOnlyImages);
}

TEST_F(ReadOnlyCardTools, AnImageTheUserMayOnlyRead)
{
    testsupport::OpenToEveryone(dir.Path());
    ASSERT_EQ(chmod(card.c_str(), 0444), 0);
    ASSERT_EQ(chmod(firmware.c_str(), 0444), 0);
    testsupport::RunUnprivileged([&] {
        // The user's settings, log and scratch files go to a folder of its own.
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "TMPDIR"})
            setenv(variable, shared.c_str(), 1);
        ExpectReadsButNeverWrites();
    });
}

}  // namespace
