#pragma once

#include "support/CardImage.h"

namespace fuzz {

// Lays the recorder's layout onto the card with the library's full initialisation and the
// viewer's first-volume image, as the viewer does: 128 MiB recordings "PICT0001.AVI" onward.
// The card must be larger than 2 GiB.
bool FormatRecorderCard(CardImage& card);

}  // namespace fuzz
