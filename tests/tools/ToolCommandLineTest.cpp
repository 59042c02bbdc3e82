// Every tool as a new user first meets it: --help and -h answer with the usage, a line it
// cannot take is refused with the usage, and --verbose is taken anywhere on the line.
#include <gtest/gtest.h>

#include <string>

#include "support/ToolRun.h"

namespace {

using testsupport::RunTool;
using testsupport::ToolRun;

// Status 0 goes with help and 2 with a refusal. Help wins even behind a source and other options,
// as in the third row, and after a subcommand it shows that subcommand's own usage. The text in
// `says` may stand anywhere in the output.
TEST(ToolCommandLine, EveryToolAnswersHelpAndRefusesWhatItCannotTake)
{
    const struct {
        const char* tool;
        const char* arguments;
        int status;
        const char* says;
    } cases[] = {
        {"ondra-play", "--help", 0, "usage: ondra-play SOURCE"},
        {"ondra-play", "-h", 0, "usage: ondra-play SOURCE"},
        {"ondra-play", "some/folder --seconds 3 -h", 0, "usage: ondra-play SOURCE"},
        {"ondra-play", "--loud", 2, "usage: ondra-play SOURCE"},
        {"ondra-card", "--help", 0, "ondra-card record CARD"},
        {"ondra-card", "-h", 0, "ondra-card record CARD"},
        {"ondra-card", "info --help", 0, "usage: ondra-card info CARD [PASSWORD]"},
        {"ondra-card", "frobnicate --verbose", 2, "unknown command \"frobnicate\""},
        {"ondra-rec", "--help", 0, "ondra-rec make OUT.avi"},
        {"ondra-rec", "-h", 0, "ondra-rec make OUT.avi"},
        {"ondra-rec", "frame -h", 0, "usage: ondra-rec frame FILE N OUT.jpg"},
        {"ondra-libcheck", "--help", 0, "usage: ondra-libcheck [LIBRARY]"},
        {"ondra-libcheck", "-h", 0, "usage: ondra-libcheck [LIBRARY]"},
        {"ondra-libcheck", "--bogus", 2, "usage: ondra-libcheck [LIBRARY]"},
    };
    for (const auto& c : cases) {
        // The output holds refusals as well as help, so this test cannot tell the two streams
        // apart; the next one does.
        const ToolRun run = RunTool(c.tool, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.tool << " " << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.tool << " " << c.arguments << ": " << run.output;
    }
}

// Looks at standard error by itself: empty after --help, so a usage sent to a pipe arrives whole,
// and not empty after a refusal. What the refusal says is left to the table above.
TEST(ToolCommandLine, HelpGoesToStandardOutputAndARefusalToStandardError)
{
    for (const char* tool : {"ondra-play", "ondra-card", "ondra-rec", "ondra-libcheck"}) {
        EXPECT_EQ(testsupport::RunToolForErrors(tool, "--help", "").output, "") << tool;
        EXPECT_NE(testsupport::RunToolForErrors(tool, "--no-such-option x y z", "").output, "") << tool;
    }
}

}  // namespace
