/*
 * Turns the moment a snapshot shows into EXIF tags and puts them into the JPEG file already on
 * disk. SnapshotExifBlock builds the photo and GPS directories, converting units and cutting
 * numbers down to unsigned fractions. SaveSnapshotWithExif reads the file, exchanges the EXIF
 * segment in memory and then replaces the file, so a failure in the first two steps leaves the
 * file untouched.
 */
#include "main/SnapshotExif.h"

#include "platform/core/ReplaceFile.h"
#include "platform/core/Text.h"
#include "platform/gfx/ExifCoordinate.h"
#include "platform/gfx/JpegExifSegment.h"

#include <ctime>

using platform::ExifBlock;
using platform::ExifRational;
using Dir = platform::ExifBlock::Directory;

namespace {

// Tags of the photo and GPS directories.
constexpr uint16_t kExifVersion = 0x9000;
constexpr uint16_t kDateTimeOriginal = 0x9003;
constexpr uint16_t kGpsVersionId = 0x0000;
constexpr uint16_t kGpsLatitudeRef = 0x0001;
constexpr uint16_t kGpsLatitude = 0x0002;
constexpr uint16_t kGpsLongitudeRef = 0x0003;
constexpr uint16_t kGpsLongitude = 0x0004;
constexpr uint16_t kGpsAltitudeRef = 0x0005;
constexpr uint16_t kGpsAltitude = 0x0006;
constexpr uint16_t kGpsSpeedRef = 0x000C;
constexpr uint16_t kGpsSpeed = 0x000D;
constexpr uint16_t kGpsImgDirectionRef = 0x0010;
constexpr uint16_t kGpsImgDirection = 0x0011;

constexpr uint8_t kAboveSeaLevel = 0;
constexpr double kMilesPerKilometre = 0.6214;
constexpr uint32_t kSpeedTenths = 10;
// 2 to the power of 32, the first value that no longer fits the unsigned 32-bit halves of an EXIF
// rational.
constexpr double kRationalLimit = 4294967296.0;
// A snapshot is a picture of the screen's size; anything larger is not the player's file.
constexpr size_t kMaxSnapshotBytes = 64u << 20;

uint32_t Truncated(double value)
{
    // The range is tested before the cast because converting an out-of-range double to an integer
    // is undefined. A NaN fails both comparisons and so becomes 0 as well.
    return value >= 0 && value < kRationalLimit ? static_cast<uint32_t>(value) : 0;
}

void SetDegrees(ExifBlock& block, uint16_t tag, double coordinate)
{
    const auto parts = platform::ExifDegreesMinutesSeconds(coordinate);
    block.SetRationals(Dir::Gps, tag, {parts[0], parts[1], parts[2]});
}

std::string LocalDate(int64_t time)
{
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm local{};
    if (!localtime_r(&seconds, &local))
        return {};
    char text[32];
    // strftime leaves the buffer's contents unspecified when it returns 0, so the buffer is not
    // read in that case.
    return std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local) ? text : std::string();
}

}  // namespace

ExifBlock SnapshotExifBlock(const SnapshotExifInfo& info, int speedUnit)
{
    ExifBlock block;
    // The version is four ASCII digits without a terminating zero, hence the undefined type rather
    // than the ASCII one.
    block.SetUndefined(Dir::Photo, kExifVersion, "0230");
    block.SetAscii(Dir::Photo, kDateTimeOriginal, LocalDate(info.time));
    block.SetBytes(Dir::Gps, kGpsVersionId, {2, 2, 0, 0});
    // EXIF rationals carry no sign, so the hemisphere goes into a letter tag beside the
    // coordinate. A coordinate of exactly 0 gets S or W.
    block.SetAscii(Dir::Gps, kGpsLatitudeRef, info.latitude > 0 ? "N" : "S");
    SetDegrees(block, kGpsLatitude, info.latitude);
    block.SetAscii(Dir::Gps, kGpsLongitudeRef, info.longitude > 0 ? "E" : "W");
    SetDegrees(block, kGpsLongitude, info.longitude);
    block.SetBytes(Dir::Gps, kGpsAltitudeRef, {kAboveSeaLevel});
    // Whole metres over 1: 123.7 is stored as 123/1.
    block.SetRationals(Dir::Gps, kGpsAltitude, {{Truncated(info.altitude), 1}});
    const bool mph = speedUnit == kSpeedUnitMph;
    block.SetAscii(Dir::Gps, kGpsSpeedRef, mph ? "M" : "K");
    const double speed = mph ? info.speed * kMilesPerKilometre : info.speed;
    // Scaling by ten before truncating keeps one decimal: 60 km/h is 37.284 mph, stored as 372/10.
    block.SetRationals(Dir::Gps, kGpsSpeed, {{Truncated(speed * kSpeedTenths), kSpeedTenths}});
    // T marks the heading as measured from true north; M would mean magnetic north.
    block.SetAscii(Dir::Gps, kGpsImgDirectionRef, "T");
    block.SetRationals(Dir::Gps, kGpsImgDirection, {{Truncated(info.direction), 1}});
    return block;
}

SnapshotExifResult SaveSnapshotWithExif(const SnapshotExifInfo& info, const std::u16string& path, int speedUnit)
{
    const std::string file = platform::ToUtf8(path);
    std::string bytes;
    if (platform::ReadWholeFile(file, kMaxSnapshotBytes, &bytes) != platform::FileRead::Read)
        return SnapshotExifResult::Unreadable;
    std::vector<uint8_t> written;
    if (platform::ReplaceJpegExif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                  SnapshotExifBlock(info, speedUnit).Tiff(),
                                  &written) != platform::JpegExifResult::Replaced)
        return SnapshotExifResult::NotJpeg;
    if (!platform::ReplaceFileContents(file, std::string(written.begin(), written.end())))
        return SnapshotExifResult::Unwritable;
    return SnapshotExifResult::Written;
}
