// ondra-card: make, inspect and maintain recorder cards and card images.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Commands.h"
#include "HostStrings.h"

namespace {

const CardCommand kCommands[] = {
    {"make", "IMAGE SIZE", 2, RunMake},
    {"unformat", "CARD", 1, RunUnformat},
    {"info", "CARD [PASSWORD]", 1, RunInfo},
    {"check", "CARD PASSWORD", 2, RunCheck},
    {"passwd", "CARD OLD NEW", 3, RunPasswd},
    {"timezone", "CARD HOURS", 2, RunTimeZone},
    {"firmware", "CARD FILE [--slot MIB]", 2, RunFirmware},
    {"speedtest", "CARD", 1, RunSpeedTest},
    {"record", "CARD [--count N] [--seconds S] [--lock K]", 1, RunRecord},
};

void Usage(FILE* out)
{
    std::fprintf(out, "usage:\n");
    for (const CardCommand& command : kCommands)
        std::fprintf(out, "  ondra-card %s %s\n", command.name, command.usage);
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterHostStringTables();
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        Usage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    for (const CardCommand& command : kCommands) {
        if (std::strcmp(argv[1], command.name) != 0)
            continue;
        const std::vector<std::string> arguments(argv + 2, argv + argc);
        if (arguments.size() < command.minArguments) {
            std::fprintf(stderr, "usage: ondra-card %s %s\n", command.name, command.usage);
            return 2;
        }
        return command.run(arguments);
    }
    std::fprintf(stderr, "ondra-card: unknown command \"%s\"\n", argv[1]);
    Usage(stderr);
    return 2;
}
