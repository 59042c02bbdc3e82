#pragma once

#include <string>

namespace fuzz {

// A new folder for a target's files, in shared memory (the temp folder where there is none),
// named after the process. Its owner removes it; the folders of processes that are gone (a run
// that crashed) are removed here, so repeated runs do not fill the shared memory.
std::string MakeScratchFolder();

// Ends the making of a seed in a scratch folder: when it was made, the file is copied to seed;
// the folder is removed either way. Whether the seed is there.
bool KeepSeed(bool made, const std::string& file, const std::string& seed, const std::string& folder);

}  // namespace fuzz
