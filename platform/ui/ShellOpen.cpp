#include "platform/ui/ShellOpen.h"

#include "platform/core/Text.h"

#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {

namespace {

bool IsOpenVerb(std::u16string_view verb)
{
    constexpr std::u16string_view kOpen = u"open";
    if (verb.empty())
        return true;
    if (verb.size() != kOpen.size())
        return false;
    for (size_t i = 0; i < verb.size(); ++i)
        if ((verb[i] | 0x20) != kOpen[i])
            return false;
    return true;
}

}  // namespace

intptr_t ShellExecute(HWND owner, std::u16string_view verb, std::u16string_view target)
{
    (void)owner;  // the handler shows its own window
    if (!IsOpenVerb(verb) || target.empty())
        return SE_ERR_NOASSOC;
    std::string program = "xdg-open";
    std::string argument = ToUtf8(target);
    if (argument[0] == '-')
        argument = "./" + argument;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return SE_ERR_FNF;
    // Nobody waits for the handler; a thread of its own collects it when it ends.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return kShellExecuteStarted;
}

}  // namespace platform
