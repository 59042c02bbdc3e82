#pragma once

#include "base/WZPlayLib.h"

// The list carrier's operations, for the library's own code. Every block of a list, and every
// block the library hands to a caller, comes from std::malloc, so the release exports can free
// any of them.
VectStrComp* VectStrCompNew();
void VectStrCompFree(VectStrComp* list);
// False when the list is null, the length negative or memory is exhausted; the list is then unchanged.
bool VectStrCompAdd(VectStrComp* list, const void* bytes, int32_t length);
// Null (and a length of 0) for a null list or an index outside 0 to count - 1.
void* VectStrCompItem(const VectStrComp* list, int32_t index, int32_t* length);
