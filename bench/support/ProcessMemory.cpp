/*
 * Reads process memory and parentage from the text files under /proc. A tree's total comes from
 * one snapshot of all parent links, walked downwards from the given process, followed by a
 * separate memory reading per member. Processes may end in between, and then count as 0.
 */
#include "support/ProcessMemory.h"

#include <dirent.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kKiBPerMiB = 1024;

// Every process's parent, by the process.
std::map<pid_t, pid_t> Parents()
{
    std::map<pid_t, pid_t> parents;
    DIR* proc = opendir("/proc");
    if (!proc)
        return parents;
    while (dirent* entry = readdir(proc)) {
        const std::string name = entry->d_name;
        // Only all-digit names in /proc are processes.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat("/proc/" + name + "/stat");
        const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The command name in parentheses may hold anything; the fields follow its last ')'.
        const size_t close = text.rfind(')');
        // A process that ended since the listing gives an empty text and is skipped here.
        if (close == std::string::npos)
            continue;
        // After the name come the state letter and then the parent's id.
        std::istringstream rest(text.substr(close + 1));
        std::string state;
        long parent = 0;
        if (rest >> state >> parent)
            parents[static_cast<pid_t>(std::stol(name))] = static_cast<pid_t>(parent);
    }
    closedir(proc);
    return parents;
}

}  // namespace

double ResidentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // The value is in KiB, so "VmRSS: 20480 kB" gives 20. Without such a line the result is 0.
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / kKiBPerMiB;
    return 0;
}

std::vector<pid_t> ProcessesBelow(pid_t pid)
{
    const std::map<pid_t, pid_t> parents = Parents();
    std::vector<pid_t> tree{pid};
    // A parent is always found before its children are looked for.
    for (size_t at = 0; at < tree.size(); ++at)
        for (const auto& [child, parent] : parents)
            if (parent == tree[at])
                tree.push_back(child);
    // The starting process only seeded the search and is not below itself.
    tree.erase(tree.begin());
    return tree;
}

double TreeResidentMiB(pid_t pid)
{
    double total = ResidentMiB(pid);
    for (pid_t member : ProcessesBelow(pid))
        total += ResidentMiB(member);
    return total;
}
