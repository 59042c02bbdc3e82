#pragma once

#include <string>

namespace platform {

// Every program writes its outputs only into folders that are there and never makes one: a
// mistyped path then leaves nothing behind and is told at once, in the same words everywhere.

// Why nothing can be written into `folder` ("the folder F does not exist; make it first
// (mkdir -p F)", or "F is not a folder"); empty when it is a folder that is there. An empty
// `folder` is the working folder.
std::string OutputFolderRefusal(const std::string& folder);

// The same for the folder that holds the file at `path`.
std::string OutputFileFolderRefusal(const std::string& path);

}  // namespace platform
