// The exports that read a recording's own data: GPS and G-sensor samples, the recorder's user
// data and the image-quality records.
#include <vector>

#include "player/MediaPlayCtrl.h"
#include "api/VectStrComp.h"
#include "base/WZPlayLib.h"

namespace {

// Appends one item per sample; true when at least one was appended.
template <typename Sample>
bool AppendSamples(VectStrComp* list, const std::vector<Sample>& samples)
{
    bool appended = false;
    for (const Sample& sample : samples)
        appended |= VectStrCompAdd(list, &sample, sizeof(sample));
    return appended;
}

}  // namespace

bool WZ_Media_GetGPS_IF(MediaPlayCtrl* player, VectStrComp* list, int32_t first, int32_t count)
{
    return list && AppendSamples(list, player->GetGPSData(first, count));
}

bool WZ_Media_GetGSensor_IF(MediaPlayCtrl* player, VectStrComp* list, int32_t first, int32_t count)
{
    return list && AppendSamples(list, player->GetGSensorData(first, count));
}

int32_t WZ_Media_ReadUserData_IF(MediaPlayCtrl* player, int32_t index, uint8_t** table, int32_t* tableLength,
                                 uint8_t** data, int32_t* dataLength)
{
    if (!table || !tableLength || !data || !dataLength)
        return -1;
    return player->ReadUserData(index, table, tableLength, data, dataLength);
}

bool WZ_Media_ExportIQ_IF(MediaPlayCtrl* player, const char16_t* path)
{
    return player && player->ExportIQ(path);
}
