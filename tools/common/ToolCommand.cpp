#include "ToolCommand.h"

#include <cstdio>
#include <cstring>

namespace {

void Usage(FILE* out, const char* program, const ToolCommand* commands, size_t count)
{
    std::fprintf(out, "usage:\n");
    for (size_t i = 0; i < count; ++i)
        std::fprintf(out, "  %s %s %s\n", program, commands[i].name, commands[i].usage);
}

}  // namespace

int RunToolCommand(const char* program, const ToolCommand* commands, size_t count, int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        Usage(argc < 2 ? stderr : stdout, program, commands, count);
        return argc < 2 ? 2 : 0;
    }
    for (size_t i = 0; i < count; ++i) {
        const ToolCommand& command = commands[i];
        if (std::strcmp(argv[1], command.name) != 0)
            continue;
        const std::vector<std::string> arguments(argv + 2, argv + argc);
        if (arguments.size() < command.minArguments) {
            std::fprintf(stderr, "usage: %s %s %s\n", program, command.name, command.usage);
            return 2;
        }
        return command.run(arguments);
    }
    std::fprintf(stderr, "%s: unknown command \"%s\"\n", program, argv[1]);
    Usage(stderr, program, commands, count);
    return 2;
}
