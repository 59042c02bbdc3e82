#include "GpsRecord.h"

#include <cstring>

#include "recording/GpsRecord.h"

std::optional<GpsSample> ReadGpsRecord(const RecorderGpsRecord& r)
{
    if (r.type != kGpsTypeNmeaKnots && r.type != kGpsTypeNmeaKmh && r.type != kGpsTypeDecimal &&
        r.type != kGpsTypeNoFix)
        return std::nullopt;
    // The same 32 bytes as the library reads them; its conversion is the player's.
    GpsRecord record;
    static_assert(sizeof(record) == sizeof(r), "GPS record layouts");
    std::memcpy(&record, &r, sizeof(record));
    const _GpsValEntry entry = ConvertGpsRecord(record);
    return GpsSample{entry.time, entry.valid != 0, entry.latitude, entry.longitude, entry.speed, entry.direction};
}
