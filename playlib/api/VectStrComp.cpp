/*
 * Stores byte records back to back in one malloc block, with parallel arrays for their offsets and
 * lengths. Appending reallocates all three blocks and raises the count last; lookup hands out
 * pointers into the data block, so these hold only until the next append or free.
 */
#include "api/VectStrComp.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/LibTrace.h"

VectStrComp* VectStrCompNew()
{
    // Zeroed memory gives count 0 and null blocks, which realloc and free both accept, so an empty
    // list needs no special case.
    return static_cast<VectStrComp*>(std::calloc(1, sizeof(VectStrComp)));
}

void VectStrCompFree(VectStrComp* list)
{
    if (!list)
        return;
    std::free(list->data);
    std::free(list->offsets);
    std::free(list->lengths);
    std::free(list);
}

bool VectStrCompAdd(VectStrComp* list, const void* bytes, int32_t length)
{
    if (!list || length < 0 || (length > 0 && !bytes) || list->count == std::numeric_limits<int32_t>::max())
        return false;
    const int32_t count = list->count;
    // A new item starts where the last one ends: after items of 5 and 3 bytes, the third gets
    // offset 8.
    const int32_t offset = count == 0 ? 0 : list->offsets[count - 1] + list->lengths[count - 1];
    // Compared by subtraction, because offset + length could itself overflow int32_t.
    if (length > std::numeric_limits<int32_t>::max() - offset) {
        LibTrace("VectStrComp_Append - list would exceed 2 GiB \n");
        return false;
    }
    // Grow each block first and commit the count last, so that a failed allocation leaves a
    // list that is still whole (a grown array is only spare room until the count covers it).
    const size_t entries = static_cast<size_t>(count) + 1;
    auto* offsets = static_cast<int32_t*>(std::realloc(list->offsets, entries * sizeof(int32_t)));
    if (!offsets)
        return false;
    // Stored at once: realloc may have released the old block, so the list must not keep its
    // address if a later step fails.
    list->offsets = offsets;
    auto* lengths = static_cast<int32_t*>(std::realloc(list->lengths, entries * sizeof(int32_t)));
    if (!lengths)
        return false;
    list->lengths = lengths;
    const size_t total = static_cast<size_t>(offset) + static_cast<size_t>(length);
    // At least one byte is requested, since realloc with size 0 may free the block and return
    // null, which would look like a failure.
    auto* data = static_cast<uint8_t*>(std::realloc(list->data, total ? total : 1));
    if (!data) {
        LibTrace("VectStrComp_Append - out of memory \n");
        return false;
    }
    list->data = data;
    offsets[count] = offset;
    lengths[count] = length;
    if (length > 0)
        std::memcpy(data + offset, bytes, static_cast<size_t>(length));
    list->count = count + 1;
    return true;
}

void* VectStrCompItem(const VectStrComp* list, int32_t index, int32_t* length)
{
    // Cleared first, so a refused index leaves length 0. An empty item also has length 0 but
    // returns a non-null pointer, so null alone marks a bad list or index.
    if (length)
        *length = 0;
    if (!list || index < 0 || index >= list->count)
        return nullptr;
    if (length)
        *length = list->lengths[index];
    return list->data + list->offsets[index];
}
