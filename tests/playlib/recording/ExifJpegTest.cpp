/*
 * Checks SaveJPEGWithExif by handing it Motion-JPEG frames held in memory and reading back the
 * files it writes. The fixture encodes one test picture and strips it to the part that must reach
 * the file unchanged; each test puts its own header in front of that body, wraps the bytes in a
 * _frame_t and saves it. Saved files are compared byte by byte, read with libjpeg and compared
 * with what FFDecoder sees in the same frame. Incomplete pictures and paths that cannot be created
 * must give -1, and saves running on several threads must not mix their positions.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "recording/ExifJpegWriter.h"
#include "recording/FFDecoder.h"
#include "support/codec/CodecFixtures.h"
#include "support/codec/LibJpegReader.h"
#include "recording/FrameRecord.h"
#include "platform/core/File.h"
#include "platform/core/Text.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

using Bytes = std::vector<uint8_t>;

// Size of everything written ahead of the picture: SOI 2 bytes, JFIF segment 18, Exif segment 2 +
// 180, standard Huffman segment 2 + 418, which makes 622. A change to any of these segments moves
// this offset and the fixed offsets used in the tests.
constexpr size_t kPictureAt = 622;

// Reads a little-endian number, the byte order the "II" mark announces for the Exif data. The
// caller must make sure that four bytes exist at the offset, as nothing is checked here.
uint32_t U32At(const Bytes& b, size_t at)
{
    // The top byte is widened to uint32_t first, because a byte promoted to int and shifted by 24
    // could reach the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// The encoder's output without its start-of-image marker and the JFIF or comment segments in
// front of its tables, optionally without its Huffman tables too: what a frame carries after
// its own header.
Bytes PictureBody(const Bytes& encoded, bool dropHuffmanTables)
{
    Bytes body;
    size_t pos = 2;
    // Walks the segments up to the start of scan (0xDA). The scan must be left to the copy after
    // the loop, since its compressed data has no length field to step over.
    while (encoded[pos] == 0xFF && encoded[pos + 1] != 0xDA) {
        // The length is big-endian and counts its own two bytes but not the marker, so a segment
        // takes 2 + length bytes: FF E0 00 10 starts one of 18 bytes.
        const size_t length = size_t(encoded[pos + 2]) << 8 | encoded[pos + 3];
        const uint8_t marker = encoded[pos + 1];
        const bool drop = marker == 0xE0 || marker == 0xFE || (dropHuffmanTables && marker == 0xC4);
        if (!drop)
            body.insert(body.end(), encoded.begin() + pos, encoded.begin() + pos + 2 + length);
        pos += 2 + length;
    }
    // From the scan header on everything is taken as it is, including the end-of-image marker that
    // a complete picture must have.
    body.insert(body.end(), encoded.begin() + pos, encoded.end());
    return body;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

const Bytes kSoi = {0xFF, 0xD8};
// A recorder's frame header: SOI and an 18-byte JFIF segment.
const Bytes kRecorderJfif = {0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',  0x00,
                             0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
// An old encoder's frame header: SOI and a 15-byte comment.
const Bytes kLavcComment = {0xFF, 0xFE, 0x00, 0x0F, 'L', 'a', 'v', 'c', '5', '3', '.', '7', '.', '0', 0x00, 0x00, 0x00};

// The frame only points at the bytes of data, so the vector must outlive the frame and must not be
// resized while it is in use. That is why data is a non-const reference: a temporary cannot be
// passed by mistake.
_frame_t FrameOf(Bytes& data, double latitude, double longitude, double speed)
{
    _frame_t frame{};
    frame.fdata = data.data();
    frame.fsize = static_cast<int32_t>(data.size());
    frame.ftype = ft_mjpeg;
    frame.fgpsstate = 1;
    frame.flatitude = latitude;
    frame.flongitude = longitude;
    frame.fspeed = speed;
    return frame;
}

class ExifJpegTest : public testing::Test {
protected:
    void SetUp() override
    {
        av_log_set_level(AV_LOG_QUIET);
        // A writable array is needed because mkdtemp replaces the six X's in place.
        char pattern[] = "/tmp/exif-jpeg-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        m_picture = MakeTestPicture(320, 240, 4);
        // The two bodies cover both kinds of frame: m_standard has lost its Huffman segments, so a
        // reader depends on the tables the writer adds, while m_fitted keeps its own, which come
        // later in the file and replace the added ones.
        m_standard = PictureBody(EncodeMjpeg(*m_picture, 3, true), true);
        m_fitted = PictureBody(EncodeMjpeg(*m_picture, 3, false), false);
    }

    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    std::u16string PathOf(const std::string& name) const { return platform::ToUtf16(m_dir + "/" + name); }

    Bytes ReadFile(const std::u16string& path) const
    {
        std::ifstream in(platform::ToUtf8(path), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool Exists(const std::u16string& path) const { return platform::FileExists(platform::ToUtf8(path)); }

    std::string m_dir;
    FramePtr m_picture;
    Bytes m_standard;  // tables and scans relying on the standard Huffman tables
    Bytes m_fitted;    // tables and scans with the encoder's own Huffman tables
};

}  // namespace

TEST_F(ExifJpegTest, WritesTheGpsPositionAndTheFramesPicture)
{
    // One frame and the Exif values expected for it. lat and lon hold the numerators for degrees,
    // minutes and hundredths of a second; speedTenths is the speed numerator over 10.
    struct Case {
        const char* name;
        Bytes header;
        const Bytes* body;
        double latitude, longitude, speed;
        char latitudeRef, longitudeRef;
        uint32_t lat[3], lon[3], speedTenths;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Worked through for 35.681236: 35 degrees, 0.681236 * 60 = 40.874 gives 40 minutes, and
    // 0.87416 * 60 = 52.4496 seconds is rounded to 5245 hundredths. Speed is cut off instead:
    // 42.37 becomes 423 tenths. Only a value above zero gets N or E, so 0 and NaN give S or W.
    // NaN, 1e300 and a negative speed are stored as zeros, although 1e300 still gets its E.
    const Case cases[] = {
        {"recorded frame",
         Concat({kSoi, kRecorderJfif}),
         &m_standard,
         35.681236,
         139.767125,
         42.37,
         'N',
         'E',
         {35, 40, 5245},
         {139, 46, 165},
         423},
        {"old encoder's frame",
         Concat({kSoi, kLavcComment}),
         &m_fitted,
         -33.8688,
         -70.5,
         0,
         'S',
         'W',
         {33, 52, 768},
         {70, 30, 0},
         0},
        {"no position", Concat({kSoi, kRecorderJfif}), &m_standard, 0, 0, 0, 'S', 'W', {0, 0, 0}, {0, 0, 0}, 0},
        {"damaged sample",
         Concat({kSoi, kRecorderJfif}),
         &m_standard,
         nan,
         1e300,
         -5,
         'S',
         'E',
         {0, 0, 0},
         {0, 0, 0},
         0},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh decoder: FFmpeg's keeps a frame's own Huffman tables for the frames after it.
        FFDecoder decoder;
        ASSERT_NE(decoder.Init(ft_mjpeg), nullptr);
        ASSERT_EQ(decoder.Open(), 0);
        // Header and body are joined in a named vector because the frame and, further down, the
        // decoder's packet both point into it.
        Bytes data = Concat({c.header, *c.body});
        const std::u16string path = PathOf("snapshot.jpg");
        // The success message goes to standard output, so the capture must start before the save
        // and be read straight after it.
        testing::internal::CaptureStdout();
        const int result = SaveJPEGWithExif(FrameOf(data, c.latitude, c.longitude, c.speed), path.c_str());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Wrote file " + platform::ToUtf8(path) + "\n");
        ASSERT_EQ(result, 0);

        const Bytes file = ReadFile(path);
        // An exact size shows that the frame's own header was replaced and not kept beside the new
        // one: its length differs between the cases, yet the body starts at the same offset in
        // each. It also guards the fixed offsets read below.
        ASSERT_EQ(file.size(), kPictureAt + c.body->size());
        EXPECT_EQ(Bytes(file.begin() + kPictureAt, file.end()), *c.body);

        const Bytes start = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',  0x00, 0x01, 0x02,
                             0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xE1, 0x00, 0xB4, 'E',  'x',
                             'i',  'f',  0x00, 0x00, 'I',  'I',  0x2A, 0x00, 0x08, 0x00, 0x00, 0x00};
        EXPECT_EQ(Bytes(file.begin(), file.begin() + start.size()), start);
        // Exif offsets count from the TIFF header, which follows SOI (2), JFIF (18), the APP1
        // marker and length (4) and "Exif" with two zero bytes (6).
        const size_t tiff = 30;
        // The first directory starts at 8 with a 2-byte entry count, and an entry holds its value
        // 8 bytes in. With one 12-byte entry and a 4-byte link to a next directory it ends at 8 +
        // 2 + 12 + 4 = 26, where the GPS directory begins.
        EXPECT_EQ(U32At(file, tiff + 8 + 2 + 8), 26u) << "GPS IFD pointer";
        EXPECT_EQ(file[tiff + 26], 7);
        // Entries are 12 bytes each and start at 28, after the GPS directory's count. The second,
        // fourth and sixth hold one-letter references, short enough to be stored in the entry
        // itself; K stands for kilometres per hour.
        EXPECT_EQ(file[tiff + 28 + 12 + 8], c.latitudeRef);
        EXPECT_EQ(file[tiff + 28 + 36 + 8], c.longitudeRef);
        EXPECT_EQ(file[tiff + 28 + 60 + 8], 'K');
        // Seven entries end at 28 + 84 = 112, and the 4-byte link after them puts the first
        // fraction at 116. Each fraction is 8 bytes, numerator then denominator, so three for
        // latitude lead to 140, three for longitude to 164, and the speed ends the data at 172.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(U32At(file, tiff + 116 + 8 * i), c.lat[i]) << "latitude part " << i;
            // Seconds in hundredths, degrees and minutes whole.
            const uint32_t denominator = i == 2 ? 100u : 1u;
            EXPECT_EQ(U32At(file, tiff + 116 + 8 * i + 4), denominator);
            EXPECT_EQ(U32At(file, tiff + 140 + 8 * i), c.lon[i]) << "longitude part " << i;
            EXPECT_EQ(U32At(file, tiff + 140 + 8 * i + 4), denominator);
        }
        EXPECT_EQ(U32At(file, tiff + 164), c.speedTenths);
        EXPECT_EQ(U32At(file, tiff + 168), 10u);
        // The Exif segment ends at 20 + 2 + 180 = 202. The Huffman segment must start right there,
        // whether or not the frame brings its own tables.
        EXPECT_EQ(Bytes(file.begin() + 202, file.begin() + 206), (Bytes{0xFF, 0xC4, 0x01, 0xA2}));

        // libjpeg-turbo reads the file whole, with the standard tables where the frame has none,
        // and sees the same picture as our decoder sees in the frame.
        const LibJpegPicture read = ReadWithLibJpeg(file);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.warnings, 0);
        ASSERT_EQ(read.width, 320);
        ASSERT_EQ(read.height, 240);
        // The decoder is given the original frame and not the saved file, so the comparison covers
        // what the writer did to the picture.
        AVPacket* packet = decoder.GetPacket();
        packet->data = data.data();
        packet->size = static_cast<int>(data.size());
        const AVFrame* decoded = decoder.Decode(packet);
        ASSERT_NE(decoded, nullptr);
        const Bytes luma = PlaneSamples(*decoded, 0);
        int worst = 0;
        // libjpeg's samples are interleaved in threes, so index 3 * i is the luma of pixel i. A
        // small difference is allowed because two decoders may round the inverse transform
        // differently.
        for (size_t i = 0; i < luma.size(); ++i)
            worst = std::max(worst, std::abs(int(luma[i]) - int(read.ycbcr[3 * i])));
        EXPECT_LE(worst, 4);
    }
}

TEST_F(ExifJpegTest, KeepsThePicturesSegmentsAndDropsWhatFollowsItsEnd)
{
    // A restart interval and an Adobe segment belong to the picture; a stray comment and a
    // second JFIF segment among the tables do not; AVI padding after the end is not written.
    const Bytes restart = {0xFF, 0xDD, 0x00, 0x04, 0x00, 0x00};
    const Bytes adobe = {0xFF, 0xEE, 0x00, 0x07, 'A', 'd', 'o', 'b', 'e'};
    const Bytes comment = {0xFF, 0xFE, 0x00, 0x04, 'h', 'i'};
    // The body starts with a segment, so bytes 2 and 3 are its length. Cutting right after it puts
    // the extra segments on a boundary between segments.
    const size_t split = 2 + (size_t(m_standard[2]) << 8 | m_standard[3]);  // after the first table
    const Bytes head(m_standard.begin(), m_standard.begin() + static_cast<ptrdiff_t>(split));
    const Bytes tail(m_standard.begin() + static_cast<ptrdiff_t>(split), m_standard.end());
    Bytes data = Concat({kSoi, kRecorderJfif, adobe, head, comment, kRecorderJfif, restart, tail, {0, 0, 0}});

    const std::u16string path = PathOf("segments.jpg");
    testing::internal::CaptureStdout();
    const int result = SaveJPEGWithExif(FrameOf(data, 1, 2, 3), path.c_str());
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(result, 0);
    const Bytes file = ReadFile(path);
    // What is kept must also keep its order, with the Adobe segment still ahead of the first table
    // and the restart interval still between the tables.
    EXPECT_EQ(Bytes(file.begin() + kPictureAt, file.end()), Concat({adobe, head, restart, tail}));
}

TEST_F(ExifJpegTest, DamagedPicturesAreRefusedWithoutAFile)
{
    std::vector<std::pair<std::string, Bytes>> damaged;
    const Bytes good = Concat({kSoi, kRecorderJfif, m_standard});
    // Tries each cut through the headers up to 1200 bytes, then steps of 331 through the rest. The
    // loop stops at size - 2 or before, so even the longest piece has lost its whole end-of-image
    // marker. The cut at 0 gives an empty frame.
    for (size_t cut = 0; cut + 1 < good.size(); cut += cut < 1200 ? 1 : 331)
        damaged.emplace_back("cut at " + std::to_string(cut), Bytes(good.begin(), good.begin() + cut));
    // Returns a copy of the good picture with some bytes overwritten. The size stays the same, so
    // at plus the number of bytes must fit inside the picture.
    auto with = [&](size_t at, Bytes bytes) {
        Bytes changed = good;
        std::copy(bytes.begin(), bytes.end(), changed.begin() + at);
        return changed;
    };
    const size_t table = 20;  // the picture's first table follows SOI and the JFIF segment
    damaged.emplace_back("no start of image", with(0, {0x00, 0xD8}));
    // A length counts its own two bytes, so values below 2 are impossible and could send a parser
    // backwards.
    damaged.emplace_back("segment length 1", with(table + 2, {0x00, 0x01}));
    damaged.emplace_back("segment length past the end", with(table + 2, {0xFF, 0xF0}));
    damaged.emplace_back("second start of image", with(table, {0xFF, 0xD8}));
    damaged.emplace_back("end of image before any scan", with(table, {0xFF, 0xD9}));
    damaged.emplace_back("restart marker among the tables", with(table, {0xFF, 0xD3}));
    damaged.emplace_back("stuffed byte among the tables", with(table, {0xFF, 0x00}));
    damaged.emplace_back("garbage among the tables", with(table, {0x12, 0x34}));
    // The segments are well formed and the end marker is there: length 8 covers itself and six
    // bytes, followed by one byte of scan data. Only the missing frame header makes this picture
    // unusable.
    damaged.emplace_back("scan without a frame header",
                         Concat({kSoi, {0xFF, 0xDA, 0x00, 0x08, 1, 1, 0, 0, 63, 0}, {0x12, 0xFF, 0xD9}}));
    damaged.emplace_back("only the two markers", Bytes{0xFF, 0xD8, 0xFF, 0xD9});
    damaged.emplace_back("lone marker byte", Bytes{0xFF, 0xD8, 0xFF});

    const std::u16string path = PathOf("damaged.jpg");
    // The cases share one path, so the check for a file after each save also shows that earlier
    // refusals left nothing behind.
    for (auto& [name, data] : damaged) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        EXPECT_EQ(SaveJPEGWithExif(FrameOf(data, 1, 1, 1), path.c_str()), -1);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Not a complete JPEG picture"), std::string::npos);
        EXPECT_FALSE(Exists(path));
    }

    // A zeroed frame has a null data pointer and size 0. The negative size comes with a valid
    // pointer, so the size has to be checked by itself.
    _frame_t none{};
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveJPEGWithExif(none, path.c_str()), -1);
    Bytes data = good;
    _frame_t negative = FrameOf(data, 1, 1, 1);
    negative.fsize = -5;
    EXPECT_EQ(SaveJPEGWithExif(negative, path.c_str()), -1);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Exists(path));
}

TEST_F(ExifJpegTest, FileThatCannotBeCreatedIsReported)
{
    // The picture is complete, so the save gets past the checks on the data and fails at creating
    // the file.
    Bytes data = Concat({kSoi, kRecorderJfif, m_standard});
    const std::u16string path = PathOf("no-such-folder/snapshot.jpg");
    // Every line is led by the name of the program running the library, here the test's own.
    const std::string self = std::string(program_invocation_short_name) + ": ";
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveJPEGWithExif(FrameOf(data, 1, 1, 1), path.c_str()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), self + "Error creating file " + platform::ToUtf8(path) + "\n" +
                                                          self + platform::ToUtf8(path) +
                                                          ": No such file or directory\n");
    // A null path is reported as an empty name, without the second line giving the system's
    // reason.
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveJPEGWithExif(FrameOf(data, 1, 1, 1), nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), self + "Error creating file \n");
}

TEST_F(ExifJpegTest, SnapshotsOnSeveralThreadsKeepTheirOwnPositions)
{
    Bytes data = Concat({kSoi, kRecorderJfif, m_standard});
    std::vector<std::thread> threads;
    // Each thread adds only to its own element and the vector is not resized, so the counters need
    // no lock. The main thread reads them after the joins.
    std::vector<int> failures(4, 0);
    // The capture redirects standard output for the whole process, so it has to begin before the
    // first thread starts and end after the last one is joined.
    testing::internal::CaptureStdout();
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            const std::u16string path = PathOf("thread" + std::to_string(t) + ".jpg");
            for (int round = 0; round < 25; ++round) {
                if (SaveJPEGWithExif(FrameOf(data, 10 + t, 100 + t, 0), path.c_str()) != 0)
                    ++failures[t];
                const Bytes file = ReadFile(path);
                // The size test comes first because U32At does not check its range. 30 + 116 and
                // 30 + 140 are the whole degrees of latitude and longitude; thread 2 must read
                // back 12 and 102, and other numbers would mean that threads share a buffer.
                if (file.size() < kPictureAt || U32At(file, 30 + 116) != uint32_t(10 + t) ||
                    U32At(file, 30 + 140) != uint32_t(100 + t))
                    ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}
