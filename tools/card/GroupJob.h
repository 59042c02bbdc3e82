#pragma once

#include <string>

// The group jobs the library runs on its worker thread, and what one run of them is given.
enum class GroupJobKind { Backup, Delete, Unlock, Repair, Kml, GpsLog };

struct GroupJobRequest {
    GroupJobKind kind = GroupJobKind::Backup;
    std::string source;    // a card (image or device), a folder or a recording file
    int first = 0;         // the group's first recording in the loaded list
    int count = 1;         // recordings in the group
    std::string target;    // backup and KML: the output's base path; GPS log: the folder
    std::string password;  // the card's password, or the protected recordings' in a folder
    std::string protect;   // backup: protect the files with this password
    std::string hint;      // backup: the protecting password's hint
};

// Opens the source through the library, runs the job as one group on the library's worker and
// follows it with a progress bar until it reports its end. Returns the exit status: 0 when the
// job is done, 1 when it fails or does not start, 2 for a group outside the list.
int RunGroupJob(const GroupJobRequest& request);
