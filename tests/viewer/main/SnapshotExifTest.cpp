/*
 * Checks the EXIF block that the viewer puts into a snapshot, from the single tag up to the file
 * on disk. The first tests build the block in memory, put it into a small JPEG and read the tags
 * back with the test reader. The later ones write the player's file into a temporary folder, let
 * SaveSnapshotWithExif replace its block in place, and read the file again with that reader or
 * with exiftool. The exiftool tests skip themselves where the tool is not installed.
 */
#include "main/SnapshotExif.h"
#include "SnapshotFixture.h"

#include "platform/core/Text.h"
#include "platform/gfx/JpegExifSegment.h"
#include "support/ExifReader.h"
#include "support/ExiftoolPosition.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>

using testsupport::ExifContents;
using testsupport::ExifReader;
using testsupport::PictureFromScan;

namespace viewermain {
namespace {

using Bytes = std::vector<uint8_t>;
using Rationals = std::vector<std::pair<uint32_t, uint32_t>>;

// Builds the time through mktime in the zone of the machine, so the expected text "08:00:15" holds
// in any zone as long as the block is written in local time too. A fixed number of seconds would
// tie the tests to one zone.
int64_t LocalTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local{};
    // The tm structure counts years from 1900 and months from 0, so May 2024 is stored as 124 and
    // 4.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime find out whether daylight saving applies; 0 would shift the
    // hour in zones that have it in May.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// The values are chosen so that the conversion shows: 149.125 degrees are 149 degrees, 7 minutes
// and 30 seconds, and the speed and the heading have decimals that must be cut off, not rounded.
// The negative signs must turn into the letters S and W.
const SnapshotExifInfo kSouthWest{LocalTime(2024, 5, 17, 8, 0, 15), -35.25, -149.125, 0.0, 55.57, 271.9};

ExifContents TagsOf(const SnapshotExifInfo& info, int speedUnit)
{
    const Bytes jpeg = testsupport::SmallJpeg();
    Bytes out;
    // This is EXPECT and not ASSERT because the function returns a value, and a fatal assertion
    // can only leave a void function. After a failure the reader still runs on whatever is in the
    // output.
    EXPECT_EQ(platform::ReplaceJpegExif(jpeg.data(), jpeg.size(), SnapshotExifBlock(info, speedUnit).Tiff(), &out),
              platform::JpegExifResult::Replaced);
    return ExifReader::Read(out);
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    // The stream is a temporary, closed at the end of the statement, so the bytes are on file
    // before the code under test opens it. An existing file is truncated.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// The date in local time, the position in whole degrees and minutes and seconds in hundredths
// with its hemispheres, sea level, the speed in tenths of km/h and the heading in whole degrees.
TEST(SnapshotExifTest, TagsTellDateAndPosition)
{
    const ExifContents tags = TagsOf(kSouthWest, 0);
    ASSERT_TRUE(tags.valid);
    EXPECT_EQ(tags.photo.at(0x9003).Text(), "2024:05:17 08:00:15");
    EXPECT_EQ(tags.gps.at(0x0001).Text(), "S");
    EXPECT_EQ(tags.gps.at(0x0002).Rationals(), (Rationals{{35, 1}, {15, 1}, {0, 100}}));
    EXPECT_EQ(tags.gps.at(0x0003).Text(), "W");
    EXPECT_EQ(tags.gps.at(0x0004).Rationals(), (Rationals{{149, 1}, {7, 1}, {3000, 100}}));
    // The altitude reference is a plain byte rather than a letter; 0 stands for above sea level.
    EXPECT_EQ(tags.gps.at(0x0005).bytes, Bytes{0});
    EXPECT_EQ(tags.gps.at(0x0006).Rationals(), (Rationals{{0, 1}}));
    EXPECT_EQ(tags.gps.at(0x000C).Text(), "K");
    // 55.57 km/h gives 555 tenths, where rounding would give 556; the heading of 271.9 becomes 271
    // in the same way.
    EXPECT_EQ(tags.gps.at(0x000D).Rationals(), (Rationals{{555, 10}}));
    EXPECT_EQ(tags.gps.at(0x0010).Text(), "T");
    EXPECT_EQ(tags.gps.at(0x0011).Rationals(), (Rationals{{271, 1}}));
    // The dates of the file's own making are not the picture's: they are left out.
    EXPECT_EQ(tags.image.count(0x0132), 0u);
    EXPECT_EQ(tags.photo.count(0x9004), 0u);
}

// The hemisphere letters, the speed unit and values no fraction of unsigned numbers holds.
TEST(SnapshotExifTest, HemispheresUnitsAndOddValues)
{
    struct Case {
        const char* what;
        SnapshotExifInfo info;
        int speedUnit;
        const char* latitudeRef;
        const char* longitudeRef;
        Rationals latitude;
        const char* speedRef;
        Rationals speed;
        Rationals direction;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Worked values: 55.57 km/h are 34.53 mph, cut to 345 tenths. The latitude 35.681236 leaves
    // 40.87416 minutes and so 52.4496 seconds, rounded to 5245 hundredths. 10.999999 is 10
    // degrees, 59 minutes and 59.9964 seconds; that rounds to 60.00 and must become 11, 0, 0,
    // never 60 seconds. Zero takes S and W, so N and E need a value above zero. Not-a-number and
    // negative values are written as 0.
    const Case cases[] = {
        {"miles per hour",
         {0, 48.5, 16.25, 0, 55.57, 90},
         kSpeedUnitMph,
         "N",
         "E",
         {{48, 1}, {30, 1}, {0, 100}},
         "M",
         {{345, 10}},
         {{90, 1}}},
        {"zero lies south and west",
         {0, 0.0, 0.0, 0, 0, 0},
         0,
         "S",
         "W",
         {{0, 1}, {0, 1}, {0, 100}},
         "K",
         {{0, 10}},
         {{0, 1}}},
        {"seconds to the hundredth",
         {0, 35.681236, 139.767125, 0, 0, 0},
         0,
         "N",
         "E",
         {{35, 1}, {40, 1}, {5245, 100}},
         "K",
         {{0, 10}},
         {{0, 1}}},
        {"a rounded-up second carries into the minute and the degree",
         {0, 10.999999, -0.5, 0, 0, 0},
         0,
         "N",
         "W",
         {{11, 1}, {0, 1}, {0, 100}},
         "K",
         {{0, 10}},
         {{0, 1}}},
        {"a damaged sample",
         {0, nan, 1e12, -5, -3, -10},
         0,
         "S",
         "E",
         {{0, 1}, {0, 1}, {0, 100}},
         "K",
         {{0, 10}},
         {{0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ExifContents tags = TagsOf(c.info, c.speedUnit);
        EXPECT_EQ(tags.gps.at(0x0001).Text(), c.latitudeRef);
        EXPECT_EQ(tags.gps.at(0x0003).Text(), c.longitudeRef);
        EXPECT_EQ(tags.gps.at(0x0002).Rationals(), c.latitude);
        EXPECT_EQ(tags.gps.at(0x000C).Text(), c.speedRef);
        EXPECT_EQ(tags.gps.at(0x000D).Rationals(), c.speed);
        EXPECT_EQ(tags.gps.at(0x0011).Rationals(), c.direction);
    }
}

// The player's file gets the viewer's block in place of its own, the picture untouched; a file
// that is not a JPEG, or is missing, stays as it was.
TEST(SnapshotExifTest, FileKeepsItsPictureAndGetsOneBlock)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("clips-001-002-000150.jpg");
    const Bytes player = PlayerSnapshotFile();
    WriteFile(path, player);
    EXPECT_EQ(SaveSnapshotWithExif(kSouthWest, platform::ToUtf16(path), 0), SnapshotExifResult::Written);
    const Bytes written = ReadFile(path);
    // The comparison covers the bytes from the scan on, so a picture that was decoded and
    // compressed again would be noticed.
    EXPECT_EQ(PictureFromScan(written), PictureFromScan(player));
    const ExifContents tags = ExifReader::Read(written);
    // A count of one shows that the old block was replaced and not joined by a second; the absent
    // 0x0132, which the player's block does carry, shows that the two were not merged.
    EXPECT_EQ(tags.blocks, 1);
    EXPECT_EQ(tags.photo.at(0x9003).Text(), "2024:05:17 08:00:15");
    EXPECT_EQ(tags.image.count(0x0132), 0u);

    const Bytes notJpeg{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    const std::string other = dir.File("other.jpg");
    WriteFile(other, notJpeg);
    EXPECT_EQ(SaveSnapshotWithExif(kSouthWest, platform::ToUtf16(other), 0), SnapshotExifResult::NotJpeg);
    EXPECT_EQ(ReadFile(other), notJpeg);
    EXPECT_EQ(SaveSnapshotWithExif(kSouthWest, platform::ToUtf16(dir.File("missing.jpg")), 0),
              SnapshotExifResult::Unreadable);
}

// A reader of its own finds the same: the date and the GPS tags, and nothing of the player's block.
TEST(SnapshotExifTest, ExiftoolReadsTheTags)
{
    // The shell's own lookup returns a status other than 0 when the tool is absent, and the skip
    // leaves the test at once.
    if (testsupport::RunCommandLine("command -v exiftool >/dev/null").status != 0)
        GTEST_SKIP() << "exiftool is not installed (Debian package libimage-exiftool-perl)";
    testsupport::TempDir dir;
    const std::string path = dir.File("shot.jpg");
    WriteFile(path, PlayerSnapshotFile());
    ASSERT_EQ(SaveSnapshotWithExif(kSouthWest, platform::ToUtf16(path), 0), SnapshotExifResult::Written);
    // With every copy of a tag listed (-a), the player's block would show its ModifyDate.
    const testsupport::ToolRun run = testsupport::RunCommandLine(
        "exiftool -n -a -G1 -s -s -s -ExifIFD:DateTimeOriginal -IFD0:ModifyDate -GPS:GPSLatitudeRef -GPS:GPSLatitude "
        "-GPS:GPSSpeedRef -GPS:GPSSpeed '" +
        path + "'");
    EXPECT_EQ(run.status, 0);
    // The order and the group names are part of the comparison. No IFD0 line may appear, although
    // ModifyDate was asked for. With -n the values are plain numbers, and the latitude of the GPS
    // group has no sign, as the S stands beside it.
    EXPECT_EQ(run.output, "ExifIFD 2024:05:17 08:00:15\nGPS S\nGPS 35.25\nGPS K\nGPS 55.5\n");
}

// The position comes back to half a metre in each hemisphere, where whole seconds of arc would
// put it up to 30 m off.
TEST(SnapshotExifTest, ExiftoolReadsThePositionToHalfAMetre)
{
    if (!testsupport::HaveExiftool())
        GTEST_SKIP() << "exiftool is not installed (Debian package libimage-exiftool-perl)";
    constexpr double kHalfMetre = 0.5;
    testsupport::TempDir dir;
    const std::string path = dir.File("shot.jpg");
    // One position for each pair of hemispheres: south-east, north-west, north-east and
    // south-west. A lost or swapped letter would put the point far away.
    const testsupport::GpsPosition positions[] = {
        {-33.868812, 151.209345}, {51.477928, -0.001545}, {35.681236, 139.767125}, {-22.951916, -43.210487}};
    for (const testsupport::GpsPosition& position : positions) {
        SCOPED_TRACE(testing::Message() << position.latitude << " " << position.longitude);
        // Each round starts from the player's file again, so the result does not depend on the
        // block written in the round before.
        WriteFile(path, PlayerSnapshotFile());
        SnapshotExifInfo info = kSouthWest;
        info.latitude = position.latitude;
        info.longitude = position.longitude;
        ASSERT_EQ(SaveSnapshotWithExif(info, platform::ToUtf16(path), 0), SnapshotExifResult::Written);
        const std::optional<testsupport::GpsPosition> read = testsupport::ExiftoolPosition(path);
        ASSERT_TRUE(read);
        // A hundredth of a second of arc is about 0.3 m on the ground, so rounding to it stays
        // well below the limit.
        EXPECT_LT(testsupport::MetresBetween(*read, position), kHalfMetre)
            << "exiftool reads " << read->latitude << " " << read->longitude;
    }
}

}  // namespace
}  // namespace viewermain
