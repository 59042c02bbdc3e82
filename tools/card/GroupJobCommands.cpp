// ondra-card backup/delete/unlock/repair/kml/gpslog: the library's group jobs on one group of
// recordings, given by list indexes (from 0, as ondra-play lists them).

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Commands.h"
#include "GroupJob.h"

namespace {

bool ParseIndex(const std::string& text, const char* what, int min, int* value)
{
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || parsed < min || parsed > 0xFFFF) {
        std::fprintf(stderr, "ondra-card: %s must be a whole number from %d, not \"%s\"\n", what, min, text.c_str());
        return false;
    }
    *value = static_cast<int>(parsed);
    return true;
}

// The options after the command's POSITIONAL arguments, in pairs: "--password P" for every
// job, and for a backup "--protect P" and "--hint H". The option names a command does not take
// are refused before it runs; what is left to refuse is a stray argument or a missing value.
bool ParseJobOptions(const std::vector<std::string>& arguments, size_t positional, GroupJobRequest* request)
{
    for (size_t i = positional; i < arguments.size(); i += 2) {
        const std::string& name = arguments[i];
        if (name.rfind("--", 0) != 0) {
            std::fprintf(stderr, "ondra-card: unexpected argument \"%s\"\n", name.c_str());
            return false;
        }
        if (i + 1 >= arguments.size()) {
            std::fprintf(stderr, "ondra-card: \"%s\" needs a value\n", name.c_str());
            return false;
        }
        const std::string& value = arguments[i + 1];
        if (name == "--password")
            request->password = value;
        else if (name == "--protect")
            request->protect = value;
        else
            request->hint = value;
    }
    if (!request->hint.empty() && request->protect.empty()) {
        std::fprintf(stderr, "ondra-card: --hint goes with --protect\n");
        return false;
    }
    return true;
}

// CARD FIRST COUNT TARGET [OPTIONS]
bool ParseGroup(const std::vector<std::string>& arguments, GroupJobRequest* request)
{
    request->source = arguments[0];
    request->target = arguments[3];
    return ParseIndex(arguments[1], "FIRST", 0, &request->first) &&
           ParseIndex(arguments[2], "COUNT", 1, &request->count) && ParseJobOptions(arguments, 4, request);
}

// CARD INDEX [--password P]
int RunOne(GroupJobKind kind, const std::vector<std::string>& arguments)
{
    GroupJobRequest request;
    request.kind = kind;
    request.source = arguments[0];
    request.count = 1;
    // The library refuses a group without a target even where the job writes nothing: the
    // card's name stands in.
    request.target = std::filesystem::path(request.source).filename().string();
    if (!ParseIndex(arguments[1], "INDEX", 0, &request.first) || !ParseJobOptions(arguments, 2, &request))
        return 2;
    return RunGroupJob(request);
}

}  // namespace

int RunBackup(const std::vector<std::string>& arguments)
{
    GroupJobRequest request;
    request.kind = GroupJobKind::Backup;
    if (!ParseGroup(arguments, &request))
        return 2;
    return RunGroupJob(request);
}

int RunKml(const std::vector<std::string>& arguments)
{
    GroupJobRequest request;
    request.kind = GroupJobKind::Kml;
    if (!ParseGroup(arguments, &request))
        return 2;
    return RunGroupJob(request);
}

int RunDelete(const std::vector<std::string>& arguments)
{
    return RunOne(GroupJobKind::Delete, arguments);
}

int RunUnlock(const std::vector<std::string>& arguments)
{
    return RunOne(GroupJobKind::Unlock, arguments);
}

int RunRepair(const std::vector<std::string>& arguments)
{
    return RunOne(GroupJobKind::Repair, arguments);
}

int RunGpsLog(const std::vector<std::string>& arguments)
{
    GroupJobRequest request;
    request.kind = GroupJobKind::GpsLog;
    request.source = arguments[0];
    // The library puts the files' names right after the folder's path.
    request.target = arguments[1];
    if (request.target.back() != '/')
        request.target += '/';
    if (!ParseJobOptions(arguments, 2, &request))
        return 2;
    return RunGroupJob(request);
}
