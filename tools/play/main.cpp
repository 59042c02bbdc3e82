// ondra-play: plays the recordings of a card, a folder or a file through the library's
// exports, as the viewer does, in a window or headless.

#include <cstdio>
#include <string>
#include <vector>

#include "HostStrings.h"
#include "LibraryBinding.h"
#include "PlayArguments.h"
#include "PlayRun.h"
#include "platform/backend/BackendChoice.h"

int main(int argc, char** argv)
{
    platform::InstallBackend(&argc, &argv);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    PlayArguments parsed;
    if (arguments.empty() || !ParsePlayArguments(arguments, &parsed)) {
        std::fprintf(stderr, "usage: ondra-play SOURCE [--seconds S] [--png DIR] [--speed 0-8] [--password P] "
                             "[--headless]\n");
        return 2;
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
