#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace gtktest {

// A program started by a test as a person would start it from a shell, with its standard output
// and standard error kept in memory so that the test can wait for a line it prints. The program
// is stopped (SIGTERM, then SIGKILL when it does not end) when the object goes.
class ChildProcess {
public:
    // Starts `program` with the arguments; `environment` holds "NAME=VALUE" entries set on top of
    // this process's environment.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // -1 when the program could not be started.
    pid_t Pid() const { return m_pid; }
    bool Running();
    // Waits for the program to end by itself; its exit status, or -1 when it was killed by a
    // signal or is still running when the time is up.
    int WaitForExit(std::chrono::milliseconds timeout);
    // Sends SIGTERM and waits for the end, then SIGKILL when it does not come.
    void Stop();
    // The processor time (user and system) the program used in all, once it has ended; a
    // negative value before.
    double CpuSecondsAtExit() const { return m_exitCpuSeconds; }
    // Everything the program has printed so far.
    std::string Output() const;
    // Waits until a line of the output starts with `prefix`; false when the program ends or the
    // time runs out first.
    bool WaitForLine(const std::string& prefix, std::chrono::milliseconds timeout);

private:
    bool Reap(int options);

    pid_t m_pid = -1;
    int m_output = -1;
    int m_status = -1;
    bool m_ended = false;
    double m_exitCpuSeconds = -1;
};

// The processor time (user and system) the process has used, in seconds; a negative value when
// there is no such process.
double ProcessCpuSeconds(pid_t pid);

}  // namespace gtktest
