#pragma once

#include <string>

namespace fuzz {

// A new folder for a target's files, in shared memory (the temp folder where there is none),
// named after the process. Its owner removes it; the folders of processes that are gone (a run
// that crashed) are removed here, so repeated runs do not fill the shared memory.
std::string MakeScratchFolder();

}  // namespace fuzz
