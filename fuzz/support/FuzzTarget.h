#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What every fuzz target defines besides LLVMFuzzerTestOneInput, and what the shared start-up
// offers it. `TARGET --make-seeds=DIR` writes the target's seed inputs into DIR and ends
// (scripts/fuzz does this before every run); any other arguments go to libFuzzer.
namespace fuzz {

// Writes the target's seed inputs into `directory` (which exists), made at run time with the
// project's own tools. False when they cannot be made.
bool MakeSeeds(const std::string& directory);

// Writes one seed input file; false when it cannot be written.
bool WriteSeed(const std::string& directory, const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace fuzz
