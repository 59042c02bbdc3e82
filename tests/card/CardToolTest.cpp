/*
 * Runs the built card tool as a separate process and checks what a user at a shell would see: the
 * exit status and the printed text. Each test works in its own temporary folder, and RunCardTool
 * carries out every command. The first test follows one card through several commands, so its
 * steps depend on their order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/TempDir.h"

namespace {

struct ToolRun {
    int status = -1;
    std::string output;  // standard output and standard error together
};

ToolRun RunCardTool(const std::string& arguments)
{
    ToolRun run;
    // The arguments go to the shell unquoted, so paths must hold no spaces or shell characters.
    const std::string command = std::string(ONDRA_BIN_DIR) + "/ondra-card " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    // Only a normal exit yields a code from 0 up; -1 marks a tool that was killed or never
    // started.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CardTool, MakeAndUnformatAsAPersonWould)
{
    testsupport::TempDir dir;
    const std::string card = dir.File("card.img");
    const std::string small = dir.File("small.img");

    ToolRun run = RunCardTool("make " + card + " 4G");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("30 recordings laid out"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("100%"), std::string::npos) << run.output;

    // Repeats the first command on purpose: the image it left is what makes this one fail.
    run = RunCardTool("make " + card + " 4G");
    EXPECT_NE(run.status, 0) << "an existing image is never overwritten: " << run.output;
    EXPECT_NE(run.output.find("already exists"), std::string::npos) << run.output;

    run = RunCardTool("make " + small + " 2G");
    EXPECT_NE(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("can't be less than 2G"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("-8"), std::string::npos) << run.output;
    // The 2G make above reports failure yet must leave its image behind, because unformat on a
    // missing file exits with 1.
    run = RunCardTool("unformat " + small);
    EXPECT_EQ(run.status, 0) << "format removal works on a 2 GiB card: " << run.output;

    run = RunCardTool("unformat " + card);
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(CardTool, RefusesWhatItCannotDo)
{
    testsupport::TempDir dir;
    struct Case {
        std::string arguments;
        int status;
    };
    // Status 2 stands for a command line the tool won't take, 1 for a well-formed command that
    // fails on its file.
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
        const ToolRun run = RunCardTool(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.output;
        EXPECT_FALSE(run.output.empty()) << c.arguments;
    }
}

}  // namespace
