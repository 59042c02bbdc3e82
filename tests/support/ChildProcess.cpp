/*
 * Starts a program with its output going to an in-memory file, and follows it by polling until it
 * ends. Running, WaitForExit, Stop and WaitForLine all learn of the end through Reap, which
 * collects the child once and records its status and processor time. Output can be read while the
 * child runs and after it has ended, until the object goes.
 */
#include "ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace gtktest {

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(20);
constexpr auto kStopGrace = std::chrono::seconds(5);
// The status a shell gives for a command it cannot find; here it marks a failed exec.
constexpr int kExecFailed = 127;
// In /proc/PID/stat, counting from the field after the command name's closing parenthesis
// (the state, field 3): user time is field 14 and system time field 15.
constexpr int kUserTimeField = 14;
constexpr int kFirstFieldAfterName = 3;

// This process's environment with the entries set on top (an entry replaces one of its name).
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& entries)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // The name keeps its equals sign, so an entry for PATH does not replace one for PATHS.
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const std::string& own : entries)
            replaced = replaced || own.compare(0, name.size(), name) == 0;
        if (!replaced)
            merged.push_back(text);
    }
    merged.insert(merged.end(), entries.begin(), entries.end());
    return merged;
}

// The pointers lead into the strings themselves, so the vector must stay alive and unchanged while
// they are used. The closing null is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment)
{
    m_output = memfd_create("child-output", MFD_CLOEXEC);
    if (m_output < 0)
        return;
    // Everything the child needs is made before the fork: a threaded parent's child may only
    // make async-signal-safe calls until it runs the program.
    std::vector<std::string> argumentTexts{program};
    argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environmentTexts = MergedEnvironment(environment);
    const std::vector<char*> argv = Pointers(argumentTexts);
    const std::vector<char*> envp = Pointers(environmentTexts);
    m_pid = fork();
    if (m_pid == 0) {
        // The copies made by dup2 do not inherit close-on-exec, so the program keeps its two
        // streams while the original descriptor closes. Both share one file offset, so output and
        // errors follow each other instead of overwriting.
        dup2(m_output, STDOUT_FILENO);
        dup2(m_output, STDERR_FILENO);
        execvpe(program.c_str(), argv.data(), envp.data());
        // Reached only when the exec failed; _exit skips the exit handlers and buffered output
        // copied from the parent.
        _exit(kExecFailed);
    }
}

ChildProcess::~ChildProcess()
{
    Stop();
    if (m_output >= 0)
        close(m_output);
}

// True once the child has been collected. The m_ended check keeps a second wait from being made on
// a process number the system may have given away again. With WNOHANG a child that still runs
// makes wait4 return 0, hence false.
bool ChildProcess::Reap(int options)
{
    if (m_pid <= 0 || m_ended)
        return m_ended;
    int status = 0;
    rusage usage{};
    if (wait4(m_pid, &status, options, &usage) != m_pid)
        return false;
    m_ended = true;
    m_exitCpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

bool ChildProcess::Running()
{
    return m_pid > 0 && !Reap(WNOHANG);
}

int ChildProcess::WaitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kPollStep);
    return m_ended ? m_status : -1;
}

void ChildProcess::Stop()
{
    if (!Running())
        return;
    kill(m_pid, SIGTERM);
    // A child that SIGTERM killed also gives -1, so Running tells it apart from one that is still
    // alive.
    if (WaitForExit(kStopGrace) < 0 && Running()) {
        kill(m_pid, SIGKILL);
        // SIGKILL cannot be caught or ignored, so this wait may block.
        Reap(0);
    }
}

std::string ChildProcess::Output() const
{
    std::string text;
    if (m_output < 0)
        return text;
    char buffer[4096];
    off_t offset = 0;
    ssize_t got;
    // pread keeps its own position; a plain read would move the offset at which the child writes
    // next.
    while ((got = pread(m_output, buffer, sizeof buffer, offset)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
        offset += got;
    }
    return text;
}

bool ChildProcess::WaitForLine(const std::string& prefix, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::istringstream lines(Output());
        std::string line;
        // getline also returns a last line without its newline, so a prefix can match before the
        // child has finished the line.
        while (std::getline(lines, line))
            if (line.compare(0, prefix.size(), prefix) == 0)
                return true;
        if (!Running() || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollStep);
    }
}

double ProcessCpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name may itself contain spaces and parentheses, so the last one marks its end.
    const size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string skipped;
    for (int number = kFirstFieldAfterName; number < kUserTimeField; ++number)
        fields >> skipped;
    unsigned long long user = 0, system = 0;
    if (!(fields >> user >> system))
        return -1;
    // The fields count clock ticks: 150 user and 50 system at 100 ticks a second give 2.0 seconds.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace gtktest
