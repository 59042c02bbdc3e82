#include "platform/gfx/ExifBlock.h"
#include "platform/gfx/JpegExifSegment.h"

#include "support/ExifReader.h"
#include "support/SmallJpeg.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace platform;
using testsupport::ExifContents;
using testsupport::ExifReader;
using testsupport::JpegMarker;
using testsupport::PictureFromScan;
using testsupport::SmallJpeg;

namespace {

using Bytes = std::vector<uint8_t>;
using Dir = ExifBlock::Directory;

// An EXIF block as another writer put it: a GPS directory with a northern latitude.
std::string ForeignExif()
{
    ExifBlock old;
    old.SetAscii(Dir::Gps, 0x0001, "N");
    old.SetRationals(Dir::Gps, 0x0002, {{48, 1}, {8, 1}, {30, 1}});
    old.SetAscii(Dir::Image, 0x0132, "2020:01:01 00:00:00");
    const Bytes tiff = old.Tiff();
    return std::string("Exif\0\0", 6) + std::string(tiff.begin(), tiff.end());
}

const std::string kXmp = std::string("http://ns.adobe.com/xap/1.0/\0", 29) + "<x:xmpmeta/>";

// The block the tests put in: a tag of each kind, short and long values, in all three
// directories, given out of their number order.
ExifBlock NewBlock()
{
    ExifBlock block;
    block.SetRationals(Dir::Gps, 0x0004, {{151, 1}, {12, 1}, {36, 1}});
    block.SetAscii(Dir::Gps, 0x0001, "S");
    block.SetBytes(Dir::Gps, 0x0000, {2, 2, 0, 0});
    block.SetAscii(Dir::Photo, 0x9003, "2024:05:17 08:30:05");
    block.SetUndefined(Dir::Photo, 0x9000, "0230");
    block.SetAscii(Dir::Image, 0x010F, "Ondra");
    return block;
}

// The segments of a file before its scan, as (marker, payload) pairs.
std::vector<std::pair<int, std::string>> HeaderSegments(const Bytes& jpeg)
{
    std::vector<std::pair<int, std::string>> segments;
    size_t pos = 2;
    while (pos + 4 <= jpeg.size() && jpeg[pos + 1] != 0xDA) {
        const size_t length = size_t(jpeg[pos + 2]) << 8 | jpeg[pos + 3];
        segments.emplace_back(jpeg[pos + 1],
                              std::string(jpeg.begin() + long(pos + 4), jpeg.begin() + long(pos + 2 + length)));
        pos += 2 + length;
    }
    return segments;
}

Bytes Replace(const Bytes& jpeg, const Bytes& tiff, JpegExifResult expected = JpegExifResult::Replaced)
{
    Bytes out{1, 2, 3};
    EXPECT_EQ(ReplaceJpegExif(jpeg.data(), jpeg.size(), tiff, &out), expected);
    if (expected != JpegExifResult::Replaced) {
        EXPECT_TRUE(out.empty());
    }
    return out;
}

}  // namespace

// Whatever EXIF blocks a file had, it has one afterwards, holding the new tags, right after the
// JFIF header; other segments stay in their order and the picture from the scan on is the same
// bytes.
TEST(JpegExifTest, FileHoldsOneNewBlockAndTheSamePicture)
{
    const std::string exif = ForeignExif();
    struct Case {
        const char* what;
        std::vector<JpegMarker> markers;
    };
    const Case cases[] = {
        {"no EXIF block", {}},
        {"a block after the JFIF header", {{JPEG_APP0 + 1, exif}}},
        {"two blocks, a comment between", {{JPEG_APP0 + 1, exif}, {JPEG_COM, "note"}, {JPEG_APP0 + 1, exif}}},
        {"XMP and a comment first", {{JPEG_APP0 + 1, kXmp}, {JPEG_COM, "note"}, {JPEG_APP0 + 1, exif}}},
    };
    const Bytes tiff = NewBlock().Tiff();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes original = SmallJpeg(c.markers);
        const Bytes replaced = Replace(original, tiff);

        EXPECT_EQ(PictureFromScan(replaced), PictureFromScan(original));
        ASSERT_FALSE(PictureFromScan(replaced).empty());
        auto expected = HeaderSegments(original);
        for (auto it = expected.begin(); it != expected.end();)
            it = it->first == 0xE1 && it->second.rfind("Exif", 0) == 0 ? expected.erase(it) : it + 1;
        expected.insert(expected.begin() + 1,
                        {0xE1, std::string("Exif\0\0", 6) + std::string(tiff.begin(), tiff.end())});
        EXPECT_EQ(HeaderSegments(replaced), expected);

        const ExifContents read = ExifReader::Read(replaced);
        EXPECT_EQ(read.blocks, 1);
        EXPECT_TRUE(read.valid);
        EXPECT_EQ(read.gps.at(0x0001).Text(), "S");
        EXPECT_EQ(read.image.count(0x0132), 0u);
    }
}

// Each tag reads back from its directory with its type, count and value; values longer than
// four bytes sit outside the entries, shorter ones inside.
TEST(JpegExifTest, TagsReadBackFromTheirDirectories)
{
    ExifBlock block = NewBlock();
    block.SetAscii(Dir::Gps, 0x0001, "N");  // set twice: the last value holds
    const ExifContents read = ExifReader::Read(Replace(SmallJpeg(), block.Tiff()));
    ASSERT_TRUE(read.valid);
    EXPECT_EQ(read.image.size(), 3u);  // the maker and the two directory pointers
    EXPECT_EQ(read.image.at(0x010F).Text(), "Ondra");
    EXPECT_EQ(read.photo.at(0x9003).Text(), "2024:05:17 08:30:05");
    EXPECT_EQ(read.photo.at(0x9003).count, 20u);
    EXPECT_EQ(read.photo.at(0x9000).type, 7);
    EXPECT_EQ(read.photo.at(0x9000).Text(), "0230");
    EXPECT_EQ(read.gps.at(0x0000).bytes, (Bytes{2, 2, 0, 0}));
    EXPECT_EQ(read.gps.at(0x0001).Text(), "N");
    EXPECT_EQ(read.gps.at(0x0004).type, 5);
    EXPECT_EQ(read.gps.at(0x0004).Rationals(),
              (std::vector<std::pair<uint32_t, uint32_t>>{{151, 1}, {12, 1}, {36, 1}}));

    // A block with GPS tags only has no photo directory to point to.
    ExifBlock gpsOnly;
    gpsOnly.SetAscii(Dir::Gps, 0x0010, "T");
    const ExifContents gps = ExifReader::Read(Replace(SmallJpeg(), gpsOnly.Tiff()));
    EXPECT_EQ(gps.image.count(ExifBlock::kPhotoPointerTag), 0u);
    EXPECT_EQ(gps.gps.at(0x0010).Text(), "T");
}

// A reader that knows the standard finds nothing wrong in the file's structure: directories
// sorted, offsets even and inside the block.
TEST(JpegExifTest, ExiftoolValidatesTheFile)
{
    if (testsupport::RunCommandLine("command -v exiftool >/dev/null").status != 0)
        GTEST_SKIP() << "exiftool is not installed (Debian package libimage-exiftool-perl)";
    testsupport::TempDir dir;
    const Bytes replaced = Replace(SmallJpeg({{JPEG_APP0 + 1, ForeignExif()}}), NewBlock().Tiff());
    std::ofstream(dir.File("shot.jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(replaced.data()), long(replaced.size()));
    // The tags a camera writes about itself (resolution, colour space) are not ours to make up:
    // their absence is all the reader may find.
    const testsupport::ToolRun run =
        testsupport::RunCommandLine("exiftool -validate -warning -error -a -s -s -s '" + dir.File("shot.jpg") +
                                    "' | grep -v -e '^Missing required JPEG' -e '^[0-9]* Warnings$'");
    EXPECT_EQ(run.output, "");
}

// Every shortened copy of a file is refused (its end-of-image marker, or more, is missing), and
// so are files whose segments are out of order or whose lengths run past the end. Each input
// sits in a buffer of its own size, so a read past its end shows under the sanitizers.
TEST(JpegExifTest, MalformedFilesAreRefused)
{
    const Bytes tiff = NewBlock().Tiff();
    const Bytes whole = SmallJpeg({{JPEG_APP0 + 1, ForeignExif()}});
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const Bytes part(whole.begin(), whole.begin() + long(cut));
        Bytes out;
        EXPECT_NE(ReplaceJpegExif(part.data(), part.size(), tiff, &out), JpegExifResult::Replaced) << cut;
        EXPECT_TRUE(out.empty());
    }

    const size_t app0Length = 2 + 16;  // the JFIF segment after the SOI
    struct Case {
        const char* what;
        Bytes data;
        JpegExifResult result;
    };
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes changed = whole;
        for (const uint8_t byte : bytes)
            changed.at(at++) = byte;
        return changed;
    };
    const Case cases[] = {
        {"empty", {}, JpegExifResult::NotJpeg},
        {"a PNG", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, JpegExifResult::NotJpeg},
        {"a segment's length past the end", with(2 + app0Length + 2, {0xFF, 0xF0}), JpegExifResult::Truncated},
        {"a length shorter than itself", with(2 + 2, {0x00, 0x01}), JpegExifResult::Truncated},
        {"a byte where a marker belongs", with(2 + app0Length, {0x12}), JpegExifResult::BadMarker},
        {"a restart marker before the scan", with(2 + app0Length, {0xFF, 0xD0}), JpegExifResult::BadMarker},
        {"a second start of image", with(2 + app0Length, {0xFF, 0xD8}), JpegExifResult::BadMarker},
        {"a scan without a frame header",
         {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02, 0x00, 0xFF, 0xD9},
         JpegExifResult::NoFrameHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Replace(c.data, tiff, c.result);
    }

    ExifBlock huge;
    huge.SetUndefined(Dir::Photo, 0x927C, std::string(70000, 'x'));
    Replace(whole, huge.Tiff(), JpegExifResult::BlockTooLarge);
}
