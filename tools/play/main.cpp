// ondra-play: plays the recordings of a card, a folder or a file through the library's
// exports, as the viewer does, in a window or headless.

#include <cstdio>
#include <string>
#include <vector>

#include "HostStrings.h"
#include "LibraryBinding.h"
#include "PlayArguments.h"
#include "PlayRun.h"
#include "ToolCommand.h"
#include "platform/backend/BackendChoice.h"
#include "platform/core/OutputFolder.h"

namespace {

constexpr char kUsage[] =
    "usage: ondra-play SOURCE [--seconds S] [--png DIR] [--speed 0-8] [--password P] [--headless] [--verbose]\n";

}  // namespace

int main(int argc, char** argv)
{
    if (TakeCommonOptions(argc, argv)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    platform::InstallBackend(&argc, &argv);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    PlayArguments parsed;
    if (arguments.empty() || !ParsePlayArguments(arguments, &parsed)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // A source or a picture folder that is not there is said before the library or the sound opens.
    std::string problem;
    if (!SourceIsThere(parsed.source, &problem)) {
        std::fprintf(stderr, "ondra-play: %s\n", problem.c_str());
        return 1;
    }
    const std::string folderRefusal = platform::OutputFolderRefusal(parsed.pngDir);
    if (!folderRefusal.empty()) {
        std::fprintf(stderr, "ondra-play: %s\n", folderRefusal.c_str());
        return 1;
    }
    RegisterHostStringTables();
    std::string error;
    const auto library = LibraryBinding::Load(LibraryBinding::DefaultPath(), &error);
    if (!library) {
        std::fprintf(stderr, "ondra-play: %s\n", error.c_str());
        return 1;
    }
    return RunPlay(*library, parsed);
}
