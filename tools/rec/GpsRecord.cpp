#include "GpsRecord.h"

#include <cmath>

namespace {

constexpr double kKmhPerKnot = 1.852;

// ddmm (or dddmm) with a fraction of the minutes: negative unless the hemisphere is N or E.
double NmeaToDegrees(uint32_t whole, uint32_t fraction, uint32_t digits, char hemisphere)
{
    uint32_t scale = 1;
    for (uint32_t i = 0; i < digits; ++i)
        scale *= 10;
    const double minutes = whole % 100 + static_cast<double>(fraction) / scale;
    const double value = minutes / 60 + whole / 100;
    return hemisphere == 'N' || hemisphere == 'E' ? value : -value;
}

double Decimal(uint32_t whole, uint32_t fraction, uint32_t digits)
{
    return whole + fraction / std::pow(10.0, digits);
}

}  // namespace

std::optional<GpsSample> ReadGpsRecord(const RecorderGpsRecord& r)
{
    GpsSample sample{r.frame, true, 0, 0, 0, static_cast<double>(r.direction)};
    switch (r.type) {
    case 'A':
    case 'C':
        sample.latitude = NmeaToDegrees(r.latWhole, r.latFraction, r.latDigits, r.latHemisphere);
        sample.longitude = NmeaToDegrees(r.lonWhole, r.lonFraction, r.lonDigits, r.lonHemisphere);
        sample.kmh = Decimal(r.speedWhole, r.speedFraction, r.speedDigits);
        if (r.type == 'A')
            sample.kmh *= kKmhPerKnot;
        return sample;
    case 'B': {
        const double lat = Decimal(r.latWhole, r.latFraction, r.latDigits);
        const double lon = Decimal(r.lonWhole, r.lonFraction, r.lonDigits);
        sample.latitude = r.latHemisphere == 'S' || r.latHemisphere == 'W' ? -lat : lat;
        sample.longitude = r.lonHemisphere == 'S' || r.lonHemisphere == 'W' ? -lon : lon;
        sample.kmh = Decimal(r.speedWhole, r.speedFraction, r.speedDigits);
        return sample;
    }
    case 'V':
        return GpsSample{r.frame, false, 0, 0, 0, 0};
    default:
        return std::nullopt;
    }
}
