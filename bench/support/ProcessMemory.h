#pragma once

#include <sys/types.h>

#include <vector>

// The resident memory (VmRSS) of a process, in MiB; 0 when it is gone.
double ResidentMiB(pid_t pid);
// Every process below the process (its children, theirs, ...).
std::vector<pid_t> ProcessesBelow(pid_t pid);
// The resident memory of a process and of every process below it (a web view's helper
// processes, say), in MiB.
double TreeResidentMiB(pid_t pid);
