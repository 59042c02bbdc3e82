// The list-carrier and release exports.
#include <cstdlib>

#include "api/VectStrComp.h"

VectStrComp* VectStrComp_Create()
{
    return VectStrCompNew();
}

void VectStrComp_Delete(VectStrComp* list)
{
    VectStrCompFree(list);
}

// The success flag of the append is dropped here; since the count grows only on success, comparing
// VectStrComp_GetNum before and after reveals a failure.
void VectStrComp_Append(VectStrComp* list, const void* bytes, int32_t length)
{
    VectStrCompAdd(list, bytes, length);
}

// The result points into the list's own data block, which a later append may move.
void* VectStrComp_GetAt(VectStrComp* list, int32_t index, int32_t* length)
{
    return VectStrCompItem(list, index, length);
}

// -1 tells a null list from an empty one, which gives 0.
int32_t VectStrComp_GetNum(VectStrComp* list)
{
    return list ? list->count : -1;
}

// Takes blocks from the malloc family only; null is allowed.
void WZ_DeleteArr(void* block)
{
    std::free(block);
}

void WZ_Delete(void* block)
{
    std::free(block);
}
