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

// CARD FIRST COUNT TARGET
bool ParseGroup(const std::vector<std::string>& arguments, GroupJobRequest* request)
{
    request->source = arguments[0];
    request->target = arguments[3];
    return ParseIndex(arguments[1], "FIRST", 0, &request->first) &&
           ParseIndex(arguments[2], "COUNT", 1, &request->count);
}

// CARD INDEX
int RunOne(GroupJobKind kind, const std::vector<std::string>& arguments)
{
    GroupJobRequest request;
    request.kind = kind;
    request.source = arguments[0];
    request.count = 1;
    // The library refuses a group without a target even where the job writes nothing: the
    // card's name stands in.
    request.target = std::filesystem::path(request.source).filename().string();
    if (arguments.size() > 2 || !ParseIndex(arguments[1], "INDEX", 0, &request.first))
        return 2;
    return RunGroupJob(request);
}

bool ParseBackupOptions(const std::vector<std::string>& arguments, GroupJobRequest* request)
{
    for (size_t i = 4; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size()) {
            std::fprintf(stderr, "ondra-card: \"%s\" needs a value\n", arguments[i].c_str());
            return false;
        }
        if (arguments[i] == "--password")
            request->password = arguments[i + 1];
        else if (arguments[i] == "--hint")
            request->hint = arguments[i + 1];
        else {
            std::fprintf(stderr, "ondra-card: unknown option \"%s\"\n", arguments[i].c_str());
            return false;
        }
    }
    if (!request->hint.empty() && request->password.empty()) {
        std::fprintf(stderr, "ondra-card: --hint goes with --password\n");
        return false;
    }
    return true;
}

}  // namespace

int RunBackup(const std::vector<std::string>& arguments)
{
    GroupJobRequest request;
    request.kind = GroupJobKind::Backup;
    if (!ParseGroup(arguments, &request) || !ParseBackupOptions(arguments, &request))
        return 2;
    return RunGroupJob(request);
}

int RunKml(const std::vector<std::string>& arguments)
{
    GroupJobRequest request;
    request.kind = GroupJobKind::Kml;
    if (arguments.size() > 4 || !ParseGroup(arguments, &request))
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
    if (arguments.size() > 2)
        return 2;
    return RunGroupJob(request);
}
