#pragma once

#include <cstdint>

#include "SparseCardImage.h"

namespace cardtest {

constexpr uint64_t kFourGiB = 4ull << 30;

// Lays the recorder's layout onto the image with the library's full initialisation and the
// viewer's first-volume image, as the viewer does.
bool FormatRecorderCard(const SparseCardImage& card);

// Byte address of the card's data area (root directory), read from its data partition.
uint64_t DataAreaOf(const SparseCardImage& card);

}  // namespace cardtest
