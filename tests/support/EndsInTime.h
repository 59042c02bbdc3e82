#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Room for the child's own allocations on top of what the test program already maps.
constexpr uint64_t kChildMemoryHeadroom = 512ull << 20;

// Runs `work` in a child process that a timer ends after `seconds`, so that a test of something
// that might wait for ever (opening a FIFO) fails instead of hanging. Outside the address
// sanitizer, which maps far more than it uses, the child's memory is bounded too, so that a
// read without end (a link to /dev/zero) fails at once instead of filling the machine. True
// when the work ended normally in time.
inline bool EndsInTime(unsigned seconds, const std::function<void()>& work)
{
#if !defined(__SANITIZE_ADDRESS__)
    uint64_t mappedPages = 0;
    std::ifstream("/proc/self/statm") >> mappedPages;
    const rlimit memory{mappedPages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) + kChildMemoryHeadroom,
                        RLIM_INFINITY};
#endif
    const pid_t child = fork();
    if (child == 0) {
        alarm(seconds);
#if !defined(__SANITIZE_ADDRESS__)
        setrlimit(RLIMIT_AS, &memory);
#endif
        work();
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
