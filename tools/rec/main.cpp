// ondra-rec: make test recordings as the recorder would and show what the library reads.

#include <iterator>

#include "Commands.h"
#include "HostStrings.h"

namespace {

const ToolCommand kCommands[] = {
    {"make", kMakeUsage, 1, RunMake},
    {"info", kInfoUsage, 1, RunInfo},
    {"audio", kAudioUsage, 2, RunAudio},
    {"frame", kFrameUsage, 3, RunFrame},
};

}  // namespace

int main(int argc, char** argv)
{
    RegisterHostStringTables();
    return RunToolCommand(kProgram, kCommands, std::size(kCommands), argc, argv);
}
