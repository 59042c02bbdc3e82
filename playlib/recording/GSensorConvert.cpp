/*
 * Turns raw little-endian G-sensor records into samples scaled per axis. Each whole record is
 * decoded, multiplied by its three gains, limited and appended to the caller's list.
 */
#include "recording/GSensorConvert.h"

#include <algorithm>
#include <cmath>

#include "recording/AviFormat.h"

namespace {

int16_t Le16At(const uint8_t* p)
{
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

}  // namespace

int16_t ScaleGSensorAxis(int16_t raw, uint8_t gain)
{
    // With gain 10 the factor is 1.5: raw 300 gives 450, raw -301 gives -451, and raw 800 gives
    // 1200, which is limited to 1024. The limit is applied before narrowing, since large products
    // would not fit 16 bits.
    const double scaled = std::trunc(raw * (1 + gain * 0.05));
    return static_cast<int16_t>(std::clamp<double>(scaled, -kGSensorLimit, kGSensorLimit));
}

GSENSOR_VALENTRY ScaleGSensorRecord(const uint8_t* record, const uint8_t (&gains)[3])
{
    GSENSOR_VALENTRY sample{};
    // The frame number is unsigned, unlike the axes: bytes FE FF mean 65534 here, not -2.
    sample.frameNumber = static_cast<uint16_t>(Le16At(record));
    sample.x = ScaleGSensorAxis(Le16At(record + 2), gains[0]);
    sample.y = ScaleGSensorAxis(Le16At(record + 4), gains[1]);
    sample.z = ScaleGSensorAxis(Le16At(record + 6), gains[2]);
    return sample;
}

void AppendGSensorSamples(const uint8_t* data, int32_t length, const uint8_t (&gains)[3],
                          std::vector<GSENSOR_VALENTRY>* samples)
{
    if (!data || length <= 0)
        return;
    const size_t records = static_cast<size_t>(length) / kGsensorRecordSize;
    samples->reserve(samples->size() + records);
    for (size_t i = 0; i < records; ++i)
        samples->push_back(ScaleGSensorRecord(data + i * kGsensorRecordSize, gains));
}
