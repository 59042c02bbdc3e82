#include "map/LibraryGps.h"

#include <cstring>

std::vector<_GpsValEntry> ReadLibraryGps(const LibraryExportTable& lib, MediaPlayCtrl* player, int row)
{
    std::vector<_GpsValEntry> samples;
    VectStrComp* list = lib.VectStrComp_Create();
    if (!list)
        return samples;
    lib.WZ_Media_GetGPS_IF(player, list, row, 1);
    const int32_t count = lib.VectStrComp_GetNum(list);
    for (int32_t i = 0; i < count; ++i) {
        int32_t length = 0;
        const void* record = lib.VectStrComp_GetAt(list, i, &length);
        // Each list item is one packed sample; a shorter item would be read past its end.
        if (!record || length < static_cast<int32_t>(sizeof(_GpsValEntry)))
            continue;
        _GpsValEntry sample;
        std::memcpy(&sample, record, sizeof sample);
        samples.push_back(sample);
    }
    lib.VectStrComp_Delete(list);
    return samples;
}
