// scripts/check-layers, which keeps the library's folders including one another one way: the
// library as it is passes, and a small library made here shows each fault it must name.
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

using testsupport::RunCommandLine;
using testsupport::TempDir;
using testsupport::ToolRun;

// Standard error is joined to the output, so a test finds the script's messages whichever stream
// they went to.
ToolRun CheckLayers(const std::string& library)
{
    return RunCommandLine("bash " + std::string(ONDRA_SOURCE_DIR) + "/scripts/check-layers " + library + " 2>&1");
}

void WriteSource(const TempDir& dir, const std::string& name, const std::string& text)
{
    const std::filesystem::path path = dir.File(name);
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the script runs.
    std::ofstream(path) << text;
}

TEST(LibraryLayersTest, TheLibraryIncludesOneWay)
{
    const ToolRun run = CheckLayers(std::string(ONDRA_SOURCE_DIR) + "/playlib");
    EXPECT_EQ(run.status, 0) << run.output;
}

struct LayerCase {
    const char* file;
    const char* text;
    bool passes;
};

// The spaced-out "#  include" is still a valid include and must be caught. The last two rows fail
// for where the file lies: one is in no folder, the other in a folder named extras, and fails
// although it includes nothing.
TEST(LibraryLayersTest, EachIncludeIsCheckedAgainstTheFoldersBelow)
{
    const LayerCase cases[] = {
        {"player/Player.cpp", "#include \"card/Card.h\"\n#include \"player/Player.h\"\n", true},
        {"api/Exports.cpp", "#include \"control/Controller.h\"\n#include <vector>\n", true},
        {"card/Card.cpp", "#include \"platform/core/File.h\"\n#include \"Card.h\"\n", true},
        {"card/Card.cpp", "  #  include \"player/Player.h\"\n", false},
        {"recording/Avi.h", "#include \"overlay/Text.h\"\n", false},
        {"jobs/Backup.cpp", "#include \"output/Video.h\"\n", false},
        {"base/Trace.cpp", "#include \"card/Card.h\"\n", false},
        {"Loose.cpp", "#include \"base/Trace.h\"\n", false},
        {"extras/Thing.h", "", false},
    };
    for (const LayerCase& c : cases) {
        // A fresh library for each row, so that a fault can come from that row's file alone.
        TempDir library;
        WriteSource(library, c.file, c.text);
        const ToolRun run = CheckLayers(library.Path());
        EXPECT_EQ(run.status == 0, c.passes) << c.file << ": " << c.text << run.output;
        if (!c.passes) {
            // A refusal must also name the offending file by its full path, followed by a colon.
            EXPECT_NE(run.output.find(library.File(c.file) + ":"), std::string::npos) << run.output;
        }
    }
}

}  // namespace
