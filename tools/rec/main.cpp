// ondra-rec: make test recordings as the recorder would and show what the library reads.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Commands.h"
#include "HostStrings.h"

namespace {

const RecCommand kCommands[] = {
    {"make", "OUT.avi [--seconds S] [--fps F] [--size WxH] [--start \"YYYY-MM-DD HH:MM:SS\"] "
             "[--route LAT,LON,HEADING,KMH] [--password P [--hint H]] [--vendor ID]",
     1, RunMake},
    {"info", "FILE [--password P] [--vendor ID]", 1, RunInfo},
    {"audio", "FILE OUT.wav [--password P]", 2, RunAudio},
    {"frame", "FILE N OUT.jpg [--password P]", 3, RunFrame},
};

void Usage(FILE* out)
{
    std::fprintf(out, "usage:\n");
    for (const RecCommand& command : kCommands)
        std::fprintf(out, "  ondra-rec %s %s\n", command.name, command.usage);
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterHostStringTables();
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        Usage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    for (const RecCommand& command : kCommands) {
        if (std::strcmp(argv[1], command.name) != 0)
            continue;
        const std::vector<std::string> arguments(argv + 2, argv + argc);
        if (arguments.size() < command.minArguments) {
            std::fprintf(stderr, "usage: ondra-rec %s %s\n", command.name, command.usage);
            return 2;
        }
        return command.run(arguments);
    }
    std::fprintf(stderr, "ondra-rec: unknown command \"%s\"\n", argv[1]);
    Usage(stderr);
    return 2;
}
