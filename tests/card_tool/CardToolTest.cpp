/*
 * Tests the card tool from the outside, by exit status and printed text, using the shared RunTool
 * helper and a temporary folder per test. One test takes cards through making and format removal,
 * where later commands rely on images left by earlier ones. The other feeds it commands it must
 * refuse.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/ToolRun.h"
#include "support/TempDir.h"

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

    // Needs the card made just before; its existence is the reason for the refusal.
    run = RunTool("ondra-card", "make " + card + " 4G");
    EXPECT_NE(run.status, 0) << "an existing image is never overwritten: " << run.output;
    EXPECT_NE(run.output.find("already exists"), std::string::npos) << run.output;

    run = RunTool("ondra-card", "make " + small + " 2G");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("can't be less than 2G"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("-8"), std::string::npos) << run.output;
    // Works on the image left by the failed 2G make, so that command must have created the file
    // despite its non-zero exit.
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
    // Unusable command lines end with 2; commands that are well formed but can't open or create
    // their image end with 1.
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
        // A refusal must also say something, not just set the status.
        EXPECT_FALSE(run.output.empty()) << c.arguments;
    }
}
