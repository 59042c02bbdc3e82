// ondra-libcheck says plainly what a library is: ours with every export, ours lacking some (each
// named), or another library altogether.
#include <gtest/gtest.h>

#include <string>

#include "support/ToolRun.h"

namespace {

using testsupport::RunTool;
using testsupport::ToolRun;

TEST(LibCheckTool, SaysWhetherTheLibraryIsOursAndWhichExportsItLacks)
{
    const struct {
        std::string library;
        int status;
        size_t missing;
        std::string says;
    } cases[] = {
        {"", 0, 0, "75 of 75 exports bound\nSelf-check:\n  list carrier: ok\n"},
        {STOP_LESS_LIBRARY, 1, 1, "lacks 1 of WZPlayLib's exports (marked missing)"},
        // A system library found by its name, with none of the exports.
        {"libm.so.6", 1, 75, "ondra-libcheck: libm.so.6 is not WZPlayLib: it has none of its exports\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool("ondra-libcheck", c.library);
        EXPECT_EQ(run.status, c.status) << c.library << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.library << ": " << run.output;
        EXPECT_EQ(testsupport::Occurrences(run.output, " missing\n"), c.missing) << c.library << ": " << run.output;
        EXPECT_EQ(run.output.find("not built yet"), std::string::npos) << c.library << ": " << run.output;
    }
    const ToolRun stopLess = RunTool("ondra-libcheck", STOP_LESS_LIBRARY);
    EXPECT_NE(stopLess.output.find(" WZ_Stop_IF                               missing\n"), std::string::npos)
        << stopLess.output;
}

}  // namespace
