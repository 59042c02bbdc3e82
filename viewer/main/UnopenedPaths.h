#pragma once

#include "main/RecordTexts.h"

#include <set>
#include <string>
#include <vector>

// What keeps a path of a list (dropped, or chosen in the source dialog) out of the recordings.
enum class PathProblem {
    NotFound,         // nothing of that name, or nothing that can be examined
    TooLong,          // longer than the file system takes
    Empty,            // a file of 0 bytes
    NotRecording,     // a file the recorder did not write (or not for this viewer)
    FolderAmongFiles  // a folder opens only alone
};

struct UnopenedPath {
    std::u16string path;
    PathProblem problem;
};

// The paths given for a list that the load took nothing from, in the given order, each with
// what is wrong with it. `loaded` holds the paths of the recordings loaded; a folder given alone
// counts as opened when anything was loaded from it.
std::vector<UnopenedPath> FindUnopenedPaths(const std::vector<std::u16string>& given,
                                            const std::set<std::u16string>& loaded);

// The message telling the person what was not opened: the problem and the path when the one
// path of a failed opening is all, else a list of the first of them with their problems.
std::u16string UnopenedPathsText(const Strings& strings, const std::vector<UnopenedPath>& unopened, bool someOpened);
