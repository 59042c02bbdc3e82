#pragma once

#include <cstdint>
#include <string>

#include "support/ToolRun.h"

// What the repair tests through ondra-card share: running the tools on a card image and writing damage
// into the image (support/card/RecordingReadBack reads a recording back).

namespace repairtool {

testsupport::ToolRun RunTimed(const std::string& tool, const std::string& arguments);

bool Has(const testsupport::ToolRun& run, const std::string& part);

bool WriteImage(const std::string& image, uint64_t at, const void* bytes, size_t count);
bool Write32(const std::string& image, uint64_t at, uint32_t value);
uint32_t Read32(const std::string& image, uint64_t at);

}  // namespace repairtool
