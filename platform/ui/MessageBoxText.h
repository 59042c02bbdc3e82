#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform {

// A message box's text made to fit its box: a path of thousands of characters would fill the
// box and push the reason after it out of sight. Runs without a blank (paths, names) are
// shortened in the middle, their start and end kept around "…", until `fits` accepts the text;
// every other word stays whole. Texts are UTF-8; a run is cut between characters only.

// The text with every run of more than `keep` characters without a blank shortened to its
// first and last keep / 2 characters around "…".
std::string ShortenLongRuns(const std::string& utf8, size_t keep);

// The text as it is when `fits` accepts it; otherwise its long runs shortened, less and less
// kept, until `fits` accepts it or the runs are down to 32 characters each (runs of 32 or
// fewer are never cut).
std::string FitLongRuns(const std::string& utf8, const std::function<bool(const std::string&)>& fits);

}  // namespace platform
