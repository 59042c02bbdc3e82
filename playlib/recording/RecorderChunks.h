#pragma once

#include <cstdint>
#include <optional>

#include "card/FileIOInstance.h"

// A recorder chunk after the first RIFF: where its data begin and how long they are.
struct RecorderChunk {
    int64_t dataPosition;
    uint32_t length;
};

// The first chunk with that id among the plain chunks that follow the first RIFF (AVIX parts
// are passed over like any chunk). A chunk of length 0 ends the search, and so does one whose
// data would run past the file's end: lengths from the file never reach beyond it.
std::optional<RecorderChunk> FindRecorderChunk(FileIOInstance& file, uint32_t id);
