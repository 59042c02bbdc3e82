// Every tool as a new user first meets it: --help and -h answer with the usage, a line it
// cannot take is refused with the usage, and --verbose is taken anywhere on the line.
#include <gtest/gtest.h>

#include <string>

#include "support/ToolRun.h"

namespace {

using testsupport::RunTool;
using testsupport::ToolRun;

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
        {"ondra-rec", "make r.avi --fps 0", 2,
         "ondra-rec: \"0\" is not a usable value for --fps\nusage: ondra-rec make OUT.avi"},
        {"ondra-libcheck", "--help", 0, "usage: ondra-libcheck [LIBRARY]"},
        {"ondra-libcheck", "-h", 0, "usage: ondra-libcheck [LIBRARY]"},
        {"ondra-libcheck", "--bogus", 2, "usage: ondra-libcheck [LIBRARY]"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.tool, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.tool << " " << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.tool << " " << c.arguments << ": " << run.output;
    }
}

// An option a command does not have is refused by name, before the command touches anything,
// wherever it stands on the line; a negative number or a password with a dash is no option.
TEST(ToolCommandLine, EveryCommandOfEveryToolRefusesAnUnknownOption)
{
    const struct {
        const char* tool;
        const char* arguments;
    } cases[] = {
        {"ondra-card", "make x.img 4G --bogus"},
        {"ondra-card", "unformat x.img --bogus"},
        {"ondra-card", "info x.img --bogus"},
        {"ondra-card", "check --bogus x.img abc"},
        {"ondra-card", "passwd x.img a b --bogus"},
        {"ondra-card", "timezone x.img 3 --bogus"},
        {"ondra-card", "firmware x.img fw.bin --bogus 3"},
        {"ondra-card", "speedtest x.img -q"},
        {"ondra-card", "record x.img --count 2 --bogus 3"},
        {"ondra-card", "backup x.img 0 1 out --bogus"},
        {"ondra-card", "delete x.img 0 --bogus"},
        {"ondra-card", "unlock x.img 0 --bogus"},
        {"ondra-card", "repair x.img 0 --bogus"},
        {"ondra-card", "kml x.img 0 1 out --bogus"},
        {"ondra-card", "gpslog x.img out --bogus"},
        {"ondra-rec", "make r.avi --bogus 3"},
        {"ondra-rec", "info r.avi --bogus"},
        {"ondra-rec", "audio r.avi r.wav --bogus"},
        {"ondra-rec", "frame r.avi 1 f.jpg --bogus"},
        {"ondra-play", "some/folder --bogus"},
        {"ondra-play", "some/folder --bogus 3"},
        {"ondra-libcheck", "--bogus"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool(c.tool, c.arguments);
        EXPECT_EQ(run.status, 2) << c.tool << " " << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find("unknown option"), std::string::npos)
            << c.tool << " " << c.arguments << ": " << run.output;
    }
    for (const char* arguments : {"timezone /nonexistent.img -5", "passwd /nonexistent.img -old -new"}) {
        const ToolRun run = RunTool("ondra-card", arguments);
        EXPECT_EQ(run.output.find("unknown option"), std::string::npos) << arguments << ": " << run.output;
    }
}

TEST(ToolCommandLine, HelpGoesToStandardOutputAndARefusalToStandardError)
{
    for (const char* tool : {"ondra-play", "ondra-card", "ondra-rec", "ondra-libcheck"}) {
        EXPECT_EQ(testsupport::RunToolForErrors(tool, "--help", "").output, "") << tool;
        EXPECT_NE(testsupport::RunToolForErrors(tool, "--no-such-option x y z", "").output, "") << tool;
    }
}

}  // namespace
