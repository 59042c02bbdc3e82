// scripts/check-layers, which keeps the folders of the library and of the viewer including one
// another one way: both as they are pass, and small trees made here show each fault it must name.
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

// Runs the check on the tree at `folder`, read with the layers of `kind` (playlib or viewer); with
// no kind, on both trees of the checkout.
ToolRun CheckLayers(const std::string& kind = "", const std::string& folder = "")
{
    return RunCommandLine("bash " + std::string(ONDRA_SOURCE_DIR) + "/scripts/check-layers " + kind + " " + folder +
                          " 2>&1");
}

void WriteSource(const TempDir& dir, const std::string& name, const std::string& text)
{
    const std::filesystem::path path = dir.File(name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(LibraryLayersTest, TheLibraryIncludesOneWay)
{
    const ToolRun run = CheckLayers("playlib", std::string(ONDRA_SOURCE_DIR) + "/playlib");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(LibraryLayersTest, TheViewerIncludesOneWayAndOneRunChecksBothTrees)
{
    const ToolRun viewer = CheckLayers("viewer", std::string(ONDRA_SOURCE_DIR) + "/viewer");
    EXPECT_EQ(viewer.status, 0) << viewer.output;
    const ToolRun both = CheckLayers();
    EXPECT_EQ(both.status, 0) << both.output;
    EXPECT_NE(both.output.find("playlib/ and viewer/"), std::string::npos) << both.output;
}

struct LayerCase {
    const char* file;
    const char* text;
    bool passes;
};

// Writes the case's one source into a tree of its own and checks that tree as `kind`.
void CheckCases(const std::string& kind, const std::vector<LayerCase>& cases)
{
    for (const LayerCase& c : cases) {
        TempDir tree;
        WriteSource(tree, c.file, c.text);
        const ToolRun run = CheckLayers(kind, tree.Path());
        EXPECT_EQ(run.status == 0, c.passes) << kind << " " << c.file << ": " << c.text << run.output;
        if (!c.passes) {
            EXPECT_NE(run.output.find(tree.File(c.file) + ":"), std::string::npos) << run.output;
        }
    }
}

TEST(LibraryLayersTest, EachIncludeIsCheckedAgainstTheFoldersBelow)
{
    const std::vector<LayerCase> cases{
        {"player/Player.cpp", "#include \"card/Card.h\"\n#include \"player/Player.h\"\n", true},
        {"api/Exports.cpp", "#include \"control/Controller.h\"\n#include <vector>\n", true},
        {"card/Card.cpp", "#include \"platform/core/File.h\"\n#include \"Card.h\"\n", true},
        {"card/Card.cpp", "  #  include \"player/Player.h\"\n", false},
        {"recording/Avi.h", "#include \"overlay/Text.h\"\n", false},
        {"jobs/Backup.cpp", "#include \"output/Video.h\"\n", false},
        {"base/Trace.cpp", "#include \"card/Card.h\"\n", false},
        {"Loose.cpp", "#include \"base/Trace.h\"\n", false},
        {"extras/Thing.h", "", false},
        // Prefixed includes are read as the folder they name.
        {"player/Player.cpp", "#include \"playlib/card/Card.h\"\n#include \"./../card/Card.h\"\n", true},
        {"card/Card.cpp", "#include \"playlib/player/Player.h\"\n", false},
        {"card/Card.cpp", "#include \"../player/Player.h\"\n", false},
        {"recording/Avi.cpp", "#include \"../../playlib/overlay/Text.h\"\n", false},
        // The library uses nothing of the viewer.
        {"base/Trace.cpp", "#include \"viewer/app/ViewerApp.h\"\n", false},
        {"api/Exports.cpp", "#include \"../../viewer/main/WZPLAYDlg.h\"\n", false},
        // A header of the library is named with its folder.
        {"card/Card.h", "#include \"Card.h\"\n", false},
    };
    CheckCases("playlib", cases);
}

TEST(LibraryLayersTest, EachViewerIncludeIsCheckedAgainstTheFoldersBelow)
{
    const std::vector<LayerCase> cases{
        {"main/Window.cpp",
         "#include \"dialogs/About.h\"\n#include \"gsensor/Graph.h\"\n#include \"map/MapView.h\"\n"
         "#include \"app/ViewerApp.h\"\n#include \"res/pictures/Pictures.h\"\n#include \"controls/Grid/Grid.h\"\n",
         true},
        {"dialogs/toolbox/ToolBox.cpp", "#include \"gsensor/Switches.h\"\n#include \"map/Map.h\"\n", true},
        {"gsensor/Graph.cpp", "#include \"controls/Tip/Tip.h\"\n#include \"app/Exports.h\"\n#include \"base/Lib.h\"\n",
         true},
        {"map/Pages.cpp", "#include \"res/map/Files.h\"\n#include \"playlib/card/Card.h\"\n", true},
        {"controls/Grid/Grid.cpp", "#include \"controls/Grid/Cell.h\"\n#include \"../Ids.h\"\n", true},
        {"OndraViewer.cpp", "#include \"main/Run.h\"\n#include \"app/ViewerApp.h\"\n", true},
        // Headers the build generates lie outside the tree and name no folder.
        {"main/Classes.cpp", "#include \"ondra_viewer_menus.h\"\n#include \"HostStrings.h\"\n", true},
        // Upwards.
        {"gsensor/Graph.h", "#include \"main/GSensorView.h\"\n", false},
        {"dialogs/toolbox/ToolBox.h", "#include \"main/Window.h\"\n", false},
        {"controls/Wait/Wait.cpp", "#include \"dialogs/About.h\"\n", false},
        // Sideways, between the middle folders and between the bottom ones.
        {"gsensor/Crash.cpp", "#include \"map/MapView.h\"\n", false},
        {"map/Track.cpp", "#include \"gsensor/Events.h\"\n", false},
        {"controls/Wait/Wait.h", "#include \"app/LangStrings.h\"\n", false},
        {"app/ViewerApp.cpp", "#include \"res/pictures/Pictures.h\"\n", false},
        {"res/pictures/Pictures.cpp", "#include \"controls/Ids.h\"\n", false},
        // With each prefix.
        {"gsensor/Graph.h", "#include \"viewer/main/GSensorView.h\"\n", false},
        {"controls/Grid/Grid.cpp", "#include \"../../app/ViewerApp.h\"\n", false},
        {"gsensor/Crash.cpp", "#include \"../../viewer/map/MapView.h\"\n", false},
        // Without its folder, even beside the header.
        {"gsensor/Graph.h", "#include \"Graph.h\"\n", false},
        // Loose sources.
        {"Loose.cpp", "#include \"app/ViewerApp.h\"\n", false},
        {"extras/Thing.h", "", false},
    };
    CheckCases("viewer", cases);
}

}  // namespace
