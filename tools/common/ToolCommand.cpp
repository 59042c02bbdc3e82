#include "ToolCommand.h"

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kHelp[] = "--help";
constexpr char kShortHelp[] = "-h";
constexpr char kVerbose[] = "--verbose";
// The variable the trace reads once, at its first text.
constexpr char kTraceVariable[] = "ONDRA_TRACE";

void Usage(FILE* out, const char* program, const ToolCommand* commands, size_t count)
{
    std::fprintf(out, "usage:\n");
    for (size_t i = 0; i < count; ++i)
        std::fprintf(out, "  %s %s %s\n", program, commands[i].name, commands[i].usage);
    std::fprintf(out, "Every command takes --verbose (the library's traces on standard error) and --help.\n");
}

void CommandUsage(FILE* out, const char* program, const char* command, const char* usage)
{
    std::fprintf(out, "usage: %s %s %s\n", program, command, usage);
}

const ToolCommand* FindCommand(const char* name, const ToolCommand* commands, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(name, commands[i].name) == 0)
            return &commands[i];
    return nullptr;
}

// Whether an argument is written as an option ("--slot", "-x"), not as a value: a password or
// a negative number of hours ("-5") is no option.
bool LooksLikeOption(const std::string& argument)
{
    if (argument.size() > 2 && argument.compare(0, 2, "--") == 0)
        return true;
    return argument.size() == 2 && argument[0] == '-' && std::isalpha(static_cast<unsigned char>(argument[1]));
}

// Whether the command's usage names the option, the option's name followed by a value or by
// a blank, a bracket or the end ("[--slot MIB]", "[--password P --hint H]").
bool UsageNames(const ToolCommand& command, const std::string& option)
{
    const std::string usage = command.usage;
    for (size_t at = usage.find(option); at != std::string::npos; at = usage.find(option, at + 1)) {
        const size_t end = at + option.size();
        if (end == usage.size() || usage[end] == ' ' || usage[end] == ']')
            return true;
    }
    return false;
}

// The first option on the line that the command does not take; empty when there is none.
std::string UnknownOption(const ToolCommand& command, const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments)
        if (LooksLikeOption(argument) && !UsageNames(command, argument))
            return argument;
    return std::string();
}

}  // namespace

bool TakeCommonOptions(int& argc, char** argv)
{
    std::signal(SIGXFSZ, SIG_IGN);
    bool help = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kVerbose) == 0) {
            setenv(kTraceVariable, "1", 1);
            continue;
        }
        help = help || std::strcmp(argv[i], kHelp) == 0 || std::strcmp(argv[i], kShortHelp) == 0;
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return help;
}

int RunToolCommand(const char* program, const ToolCommand* commands, size_t count, int argc, char** argv)
{
    const bool help = TakeCommonOptions(argc, argv);
    const ToolCommand* command = argc < 2 ? nullptr : FindCommand(argv[1], commands, count);
    if (help && command) {
        CommandUsage(stdout, program, command->name, command->usage);
        return 0;
    }
    if (help) {
        Usage(stdout, program, commands, count);
        return 0;
    }
    if (argc < 2) {
        Usage(stderr, program, commands, count);
        return kLineNotTaken;
    }
    if (!command) {
        std::fprintf(stderr, "%s: unknown command \"%s\"\n", program, argv[1]);
        Usage(stderr, program, commands, count);
        return kLineNotTaken;
    }
    const std::vector<std::string> arguments(argv + 2, argv + argc);
    const std::string unknown = UnknownOption(*command, arguments);
    if (!unknown.empty()) {
        std::fprintf(stderr, "%s %s: unknown option \"%s\"\n", program, command->name, unknown.c_str());
        CommandUsage(stderr, program, command->name, command->usage);
        return kLineNotTaken;
    }
    if (arguments.size() < command->minArguments) {
        CommandUsage(stderr, program, command->name, command->usage);
        return kLineNotTaken;
    }
    // A command that cannot take a value on the line has said which, in one line; its usage
    // follows.
    const int status = command->run(arguments);
    if (status == kLineNotTaken)
        CommandUsage(stderr, program, command->name, command->usage);
    return status;
}
