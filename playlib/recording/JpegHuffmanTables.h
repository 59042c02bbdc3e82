#pragma once

#include <cstdint>
#include <vector>

// Appends one DHT segment (marker, length 418) that defines the four standard Huffman tables
// of ITU-T T.81 Annex K.3: luminance DC as table 0, chrominance DC as table 1, luminance AC as
// table 0 and chrominance AC as table 1. Motion-JPEG frames leave their tables out and rely on
// exactly these.
void AppendStandardHuffmanTables(std::vector<uint8_t>& out);
