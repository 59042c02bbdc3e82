#pragma once

// Where a firmware upload goes on the card and how long an image each place holds. An upload is
// a header sector followed by the image in whole chunks, and it must stay inside one firmware
// slot: the uploader refuses anything else, and the card tool tells the person what fits.

#include <cstdint>

// The bytes an upload of an image of this length writes: the header sector and whole chunks.
uint64_t FirmwareSpan(uint32_t length);

// The byte address an image goes to: positionMiB MiB when it is not 0; else slot A for an
// image whose word at the slot-A probe is not 0, slot B for every other.
uint64_t FirmwarePosition(const uint8_t* image, uint32_t length, uint32_t positionMiB);

// The longest image that an upload at the position can take without leaving its slot; 0 at a
// position outside both slots.
uint64_t FirmwareRoomAt(uint64_t position);

// Whether an upload of an image of this length at the position stays inside one slot.
bool FirmwareFits(uint64_t position, uint32_t length);
