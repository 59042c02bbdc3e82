/*
 * Drives snapshots from the request to the file on disk. A test picture is encoded and rewritten
 * as a recorder would store it, wrapped in a frame, and saved when a channel with a pending
 * request paints it; the test then reads the file back with libjpeg, exiftool or a byte search. A
 * request marks both channels, and each clears its own mark by painting, whether or not a file
 * could be written. The tests cover the ways a file comes about: the recorded picture kept with a
 * new header, or a stamped or halved one encoded again, each with or without a GPS position.
 */
#include "CtrlFixtures.h"
#include "support/codec/CodecFixtures.h"
#include "support/codec/LibJpegReader.h"
#include "platform/core/Text.h"
#include "support/ExiftoolPosition.h"
#include "support/FifoGuard.h"
#include "support/TempDir.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

using ctrltest::FindInk;

namespace {

using Bytes = std::vector<uint8_t>;

// 2020-01-01 12:00:00 UTC.
constexpr int64_t kNewYearNoon = 1577880000;
// Time limit handed to the FIFO guard, so a snapshot that blocks on a FIFO fails its test instead
// of hanging the run.
constexpr unsigned kWatchdogSeconds = 20;

// A YUVJ422P picture whose left half has one luma value and right half another, neutral chroma.
FramePtr MakeTwoTonePicture(int width, int height, uint8_t left, uint8_t right)
{
    FramePtr picture(av_frame_alloc());
    picture->format = AV_PIX_FMT_YUVJ422P;
    picture->width = width;
    picture->height = height;
    // The buffers are sized from format, width and height, so those must be set before this call.
    if (av_frame_get_buffer(picture.get(), 0) < 0)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        // Rows lie linesize bytes apart, which can be more than the width. In 4:2:2 the chroma
        // planes have half the columns but all the rows, and 128 means no colour.
        uint8_t* luma = picture->data[0] + y * picture->linesize[0];
        std::memset(luma, left, width / 2);
        std::memset(luma + width / 2, right, width - width / 2);
        std::memset(picture->data[1] + y * picture->linesize[1], 128, width / 2);
        std::memset(picture->data[2] + y * picture->linesize[2], 128, width / 2);
    }
    return picture;
}

// What a recorder writes for a frame: SOI, an 18-byte JFIF segment, then the picture's tables
// and scans without Huffman tables.
Bytes RecorderFrame(const AVFrame& picture)
{
    const Bytes encoded = EncodeMjpeg(picture, 3, true);
    Bytes frame = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',
                   0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
    size_t pos = 2;
    // Walks the encoder's segments from behind its SOI to the start of scan (0xDA). The big-endian
    // length counts its own two bytes but not the marker, so a segment takes 2 + length bytes: a
    // length of 0x0010 moves on by 18. JFIF (0xE0), comment (0xFE) and Huffman (0xC4) segments are
    // left out. The result starts with exactly 20 bytes of header, which the tests below count on.
    while (encoded[pos] == 0xFF && encoded[pos + 1] != 0xDA) {
        const size_t length = size_t(encoded[pos + 2]) << 8 | encoded[pos + 3];
        const uint8_t marker = encoded[pos + 1];
        if (marker != 0xE0 && marker != 0xFE && marker != 0xC4)
            frame.insert(frame.end(), encoded.begin() + pos, encoded.begin() + pos + 2 + length);
        pos += 2 + length;
    }
    frame.insert(frame.end(), encoded.begin() + pos, encoded.end());
    return frame;
}

// A file that is missing gives an empty vector, which the checks on its contents then reject.
Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const Bytes kExif = {'E', 'x', 'i', 'f', 0, 0};

// The file starts with JFIF and an EXIF block whose GPS latitude reference is the given letter.
bool HasExifGps(const Bytes& file, char latitudeRef)
{
    // SOI takes 2 bytes, the JFIF segment 18, the EXIF marker and length 4 (so "Exif" is at 24)
    // and "Exif" with its two zeros 6: the TIFF header is at 30.
    const size_t tiff = 30;
    // From the TIFF header, 28 bytes cover the header itself (8), a first directory of one entry
    // (2 + 12 + 4) and the GPS directory's count (2). Another 12 skip its first entry and 8 lead
    // to the value of the second, the latitude reference. One more entry in the first directory
    // would move the letter by 12. The size test comes first and keeps these reads inside the
    // file.
    return file.size() > tiff + 60 && std::memcmp(file.data() + 24, "Exif", 4) == 0 &&
           file[tiff + 28 + 12 + 8] == static_cast<uint8_t>(latitudeRef);
}

// Samples are interleaved as Y, Cb, Cr, so each third byte from the first is luma. The picture
// must have pixels, or this divides by zero.
double MeanLuma(const LibJpegPicture& picture)
{
    double sum = 0;
    for (size_t i = 0; i < picture.ycbcr.size(); i += 3)
        sum += picture.ycbcr[i];
    return sum / (picture.ycbcr.size() / 3);
}

class SnapshotTest : public ctrltest::PictureTest {
protected:
    void SetUp() override
    {
        ctrltest::PictureTest::SetUp();
        av_log_set_level(AV_LOG_QUIET);
        // File names are built from the frame's time, so the zone is pinned to UTC for names that
        // are the same on every machine. The old value is copied before setenv can change the text
        // behind the pointer, and m_hadZone tells an unset TZ from an empty one.
        const char* zone = std::getenv("TZ");
        m_savedZone = zone ? zone : "";
        m_hadZone = zone != nullptr;
        setenv("TZ", "UTC", 1);
        tzset();
    }

    void TearDown() override
    {
        if (m_hadZone)
            setenv("TZ", m_savedZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        ctrltest::PictureTest::TearDown();
    }

    // The last snapshot's time and number are the library's, so each test takes its frames at
    // a second of its own.
    _frame_t FrameOf(Bytes& data, int32_t gpsState = kFrameGpsFix, int64_t time = kNewYearNoon)
    {
        _frame_t frame{};
        // The frame only points into data, so that vector must outlive the painting and must not
        // be resized before it.
        frame.fdata = data.data();
        frame.fsize = static_cast<int32_t>(data.size());
        frame.ftype = ft_mjpeg;
        frame.ftime = time;
        frame.fgpsstate = gpsState;
        frame.fnumber = 7;
        // A southern latitude, hence the 'S' that the tests look for in the EXIF block.
        frame.flatitude = -33.5;
        frame.flongitude = 151.25;
        frame.fspeed = 60;
        return frame;
    }

    // A sorted set, so comparisons do not depend on the order in which the directory is listed.
    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::u16string Path(const std::string& name) const { return platform::ToUtf16(m_dir.File(name)); }

    // Requests a snapshot and lets channel 0 paint the frame, which takes it.
    void Take(const _frame_t& frame, int32_t notice, const std::u16string& path, int32_t width, int32_t height)
    {
        // The assertion on the request leaves only this helper, not the calling test. The pending
        // mark must be gone after the painting even when the snapshot failed, which the tests with
        // damaged frames and FIFOs also rely on.
        m_ctrl.SetDecodedSize(width, height);
        ASSERT_EQ(m_ctrl.RequestSnapShot(notice, 0, 255, path.c_str()), 1);
        m_last = Paint(frame, 1, width, height);
        EXPECT_FALSE(m_ctrl.SnapShotPending(0));
    }

    testsupport::TempDir m_dir;
    // What the last Take painted on, kept so that a test can look for the notice in it.
    std::unique_ptr<platform::WindowDC> m_last;
    std::string m_savedZone;
    bool m_hadZone = false;
};

}  // namespace

TEST_F(SnapshotTest, TwoSnapshotsOfOneSecondAreNumberedAndCarryTheirGpsBlock)
{
    const FramePtr picture = MakeTestPicture(1280, 720, 3);
    Bytes data = RecorderFrame(*picture);
    const _frame_t frame = FrameOf(data);

    // An empty name gives just the folder, and with the notice on the library adds the time of the
    // frame: noon becomes 20200101-12-00-00. The second snapshot of that second gets "-1" instead
    // of replacing the first.
    Take(frame, 1, Path(""), 1280, 720);
    EXPECT_TRUE(m_ctrl.SnapShotPending(1)) << "channel 1 takes its own when it paints";
    Take(frame, 1, Path(""), 1280, 720);

    EXPECT_EQ(Files(), (std::set<std::string>{"20200101-12-00-00.jpg", "20200101-12-00-00-1.jpg"}))
        << "no screen copy named \".jpg\" is left beside the snapshots";
    for (const std::string name : {"20200101-12-00-00.jpg", "20200101-12-00-00-1.jpg"}) {
        const Bytes file = ReadFile(m_dir.File(name));
        EXPECT_TRUE(HasExifGps(file, 'S')) << name;
        // The recorded picture is kept as it was, not encoded again.
        const Bytes recorded(data.begin() + 20, data.end());
        // The 20 bytes skipped are SOI and JFIF, which the file writes anew; everything after them
        // must appear in one unbroken run.
        EXPECT_NE(std::search(file.begin(), file.end(), recorded.begin(), recorded.end()), file.end()) << name;
        const LibJpegPicture read = ReadWithLibJpeg(file);
        ASSERT_TRUE(read.ok) << name << ": " << read.error;
        EXPECT_EQ(read.warnings, 0);
        EXPECT_EQ(read.width, 1280);
        EXPECT_EQ(read.height, 720);
    }

    // A later second starts the count again.
    _frame_t later = frame;
    later.ftime += 1;  // no other test takes this second
    Take(later, 1, Path(""), 1280, 720);
    EXPECT_TRUE(Files().count("20200101-12-00-01.jpg"));
}

// Read by exiftool, a snapshot puts the frame where its GPS sample does, to half a metre (whole
// seconds of arc would be up to 30 m off), in each hemisphere, for a recorded picture kept as it
// is and for a stamped one encoded again.
TEST_F(SnapshotTest, ExiftoolFindsTheFramesPositionToHalfAMetre)
{
    if (!testsupport::HaveExiftool())
        GTEST_SKIP() << "exiftool is not installed (Debian package libimage-exiftool-perl)";
    constexpr double kHalfMetre = 0.5;
    // One position for each pair of hemispheres. The second lies 0.001545 degrees west, about 5.6
    // seconds of arc: its whole degrees are 0, so the sign survives only in the longitude
    // reference. Half a metre is about 0.016 seconds of latitude, so the seconds need a fraction.
    const testsupport::GpsPosition positions[] = {
        {-33.868812, 151.209345}, {51.477928, -0.001545}, {35.681236, 139.767125}, {-22.951916, -43.210487}};
    struct Picture {
        const char* what;
        int width, height;
    };
    // 1280 x 720 is saved as recorded, while 720 x 240 is a half-height picture, which is stamped
    // and encoded again.
    for (const Picture picture : {Picture{"kept", 1280, 720}, Picture{"stamped", 720, 240}}) {
        const FramePtr made = MakeTestPicture(picture.width, picture.height, 11);
        Bytes data = RecorderFrame(*made);
        for (size_t i = 0; i < std::size(positions); ++i) {
            const std::string name = std::string(picture.what) + std::to_string(i);
            SCOPED_TRACE(name);
            _frame_t frame = FrameOf(data);
            frame.flatitude = positions[i].latitude;
            frame.flongitude = positions[i].longitude;
            Take(frame, 0, Path(name), picture.width, picture.height);
            m_last.reset();
            const std::optional<testsupport::GpsPosition> read =
                testsupport::ExiftoolPosition(m_dir.File(name + ".jpg"));
            ASSERT_TRUE(read);
            EXPECT_LT(testsupport::MetresBetween(*read, positions[i]), kHalfMetre)
                << "exiftool reads " << read->latitude << " " << read->longitude;
        }
    }
}

TEST_F(SnapshotTest, TheNoticeShowsTheSavedNameFor61Frames)
{
    const FramePtr picture = MakeTestPicture(640, 480, 5);
    Bytes data = RecorderFrame(*picture);
    const _frame_t frame = FrameOf(data, kFrameGpsFix, kNewYearNoon + 100);
    Take(frame, 1, Path(""), 640, 480);
    EXPECT_TRUE(m_ctrl.NoticeShown());
    const ctrltest::Ink notice = FindInk(m_last->Dc(), IsGreen);
    m_last.reset();
    ASSERT_GT(notice.count, 100);
    EXPECT_GE(notice.box.left, 20);
    EXPECT_LE(notice.box.left, 24);
    EXPECT_GE(notice.box.top, 20);
    EXPECT_GT(notice.box.bottom, 48 + 10) << "the name and, below it, \"file save ok\"";

    // Take has already painted the notice once, so these 60 paintings make 61. The notice is still
    // visible on the last of them and ends with it, so the painting after that must leave the pane
    // unchanged.
    for (int painted = 2; painted <= 61; ++painted)
        EXPECT_GT(FindInk(Paint(frame, 1)->Dc(), IsGreen).count, 0) << painted;
    EXPECT_FALSE(m_ctrl.NoticeShown());
    EXPECT_EQ(FindInk(Paint(frame, 1)->Dc(), IsChanged).count, 0);

    // A closing recording ends the notice early.
    Take(frame, 1, Path(""), 640, 480);
    // The same second again: the snapshot is saved under a numbered name and starts a new notice,
    // which would otherwise last 61 frames.
    m_last.reset();
    m_ctrl.ClearSnapShotNotice();
    EXPECT_EQ(FindInk(Paint(frame, 1)->Dc(), IsChanged).count, 0);
}

TEST_F(SnapshotTest, WithoutTheNoticeTheFileTakesTheGivenPath)
{
    const FramePtr picture = MakeTestPicture(640, 480, 6);
    Bytes data = RecorderFrame(*picture);
    const _frame_t frame = FrameOf(data);
    // Without the notice the path is the file's name, not a folder to put a dated name in, and
    // ".jpg" is added only where it is lacking.
    const std::pair<std::string, std::string> cases[] = {{"shot", "shot.jpg"}, {"a.jpg", "a.jpg"}};
    for (const auto& [given, written] : cases) {
        Take(frame, 0, Path(given), 640, 480);
        EXPECT_EQ(FindInk(m_last->Dc(), IsChanged).count, 0) << "no notice";
        m_last.reset();
        EXPECT_TRUE(HasExifGps(ReadFile(m_dir.File(written)), 'S')) << written;
    }
    EXPECT_EQ(Files(), (std::set<std::string>{"shot.jpg", "a.jpg"}));
}

TEST_F(SnapshotTest, HalfHeightPicturesAreStampedAndDoubled)
{
    const FramePtr picture = MakeTwoTonePicture(720, 240, 100, 100);
    Bytes data = RecorderFrame(*picture);
    Take(FrameOf(data), 0, Path("stamped"), 720, 240);
    const Bytes file = ReadFile(m_dir.File("stamped.jpg"));
    EXPECT_TRUE(HasExifGps(file, 'S'));
    const LibJpegPicture read = ReadWithLibJpeg(file);
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.width, 720);
    ASSERT_EQ(read.height, 480);
    // The stamp is white text on a flat grey picture: all of it near the bottom right.
    int bright = 0;
    // Starts inside out, so the first bright pixel sets all four edges. Right and bottom lie one
    // past the last bright pixel.
    platform::Rect box{720, 480, 0, 0};
    for (int y = 0; y < read.height; ++y)
        for (int x = 0; x < read.width; ++x)
            if (read.ycbcr[3 * (y * read.width + x)] > 200) {
                ++bright;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
    ASSERT_GT(bright, 100);
    EXPECT_GE(box.left, 720 - 300 - 2);
    EXPECT_GE(box.top, 2 * (240 - 17) - 4);
}

TEST_F(SnapshotTest, HalvesOfTwoCameraPicturesAreSavedAlone)
{
    struct Case {
        int height;
        int32_t mode;
        double luma;
    };
    // 360 lines: fewer than the 480 that two-camera recordings usually have.
    for (const Case c : {Case{480, 1, 40}, Case{480, 2, 200}, Case{360, 1, 40}, Case{360, 2, 200}}) {
        const FramePtr picture = MakeTwoTonePicture(1280, c.height, 40, 200);
        Bytes data = RecorderFrame(*picture);
        m_ctrl.SetChannel(c.mode);
        const std::string name = "half" + std::to_string(c.height) + "-" + std::to_string(c.mode) + ".jpg";
        Take(FrameOf(data), 0, Path(name), 1280, c.height);
        m_last.reset();
        const Bytes file = ReadFile(m_dir.File(name));
        EXPECT_TRUE(HasExifGps(file, 'S')) << name;
        const LibJpegPicture read = ReadWithLibJpeg(file);
        ASSERT_TRUE(read.ok) << name << ": " << read.error;
        EXPECT_EQ(read.width, 640) << name;
        EXPECT_EQ(read.height, c.height) << name;
        EXPECT_NEAR(MeanLuma(read), c.luma, 3) << name;
    }
}

TEST_F(SnapshotTest, FramesWithoutAFixAreSavedWithTheStandardTablesAndNoGpsBlock)
{
    const FramePtr picture = MakeTestPicture(640, 480, 8);
    Bytes data = RecorderFrame(*picture);
    for (int32_t state : {kFrameGpsNoFix, kFrameGpsNone}) {
        const std::string name = "nofix" + std::to_string(state);
        Take(FrameOf(data, state), 0, Path(name), 640, 480);
        const Bytes file = ReadFile(m_dir.File(name + ".jpg"));
        // 440 bytes of new header replace the frame's own 20, so the file is 420 bytes longer than
        // the frame. That holds the Huffman tables which the recorder leaves out and libjpeg needs
        // to read the picture without warnings.
        EXPECT_EQ(file.size(), 440 + data.size() - 20) << state;
        EXPECT_EQ(std::search(file.begin(), file.end(), kExif.begin(), kExif.end()), file.end()) << state;
        const LibJpegPicture read = ReadWithLibJpeg(file);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.warnings, 0);
        EXPECT_EQ(read.width, 640);
    }

    // Half pictures, encoded again, carry no block either.
    const FramePtr twoCamera = MakeTwoTonePicture(1280, 480, 40, 200);
    Bytes both = RecorderFrame(*twoCamera);
    m_ctrl.SetChannel(2);
    Take(FrameOf(both, kFrameGpsNone), 0, Path("half"), 1280, 480);
    const Bytes file = ReadFile(m_dir.File("half.jpg"));
    EXPECT_EQ(std::search(file.begin(), file.end(), kExif.begin(), kExif.end()), file.end());
    EXPECT_TRUE(ReadWithLibJpeg(file).ok);
}

TEST_F(SnapshotTest, FailedSnapshotsLeaveNoFileAndNoNotice)
{
    // No JPEG marker anywhere. With channel mode 1 the frame would have to be decoded to cut out
    // its half; with mode 0 it would be kept as recorded, behind an EXIF block.
    Bytes damaged(5000, 0x5A);
    m_ctrl.SetChannel(1);
    Take(FrameOf(damaged, kFrameGpsFix, kNewYearNoon + 200), 1, Path(""), 1280, 480);
    EXPECT_FALSE(m_ctrl.NoticeShown());
    m_ctrl.SetChannel(0);
    Take(FrameOf(damaged), 0, Path("damaged"), 640, 480);
    // Ten bytes are fewer than the 20 of header that a kept frame loses, so nothing would be left
    // to copy.
    Bytes tiny(10, 0xFF);
    Take(FrameOf(tiny, kFrameGpsNoFix), 0, Path("tiny"), 640, 480);
    EXPECT_TRUE(Files().empty());

    const FramePtr picture = MakeTestPicture(640, 480, 9);
    Bytes data = RecorderFrame(*picture);
    // A good picture this time: only the folder is missing, and the snapshot must not create it.
    Take(FrameOf(data, kFrameGpsFix, kNewYearNoon + 200), 1, Path("missing/folder/"), 640, 480);
    EXPECT_FALSE(m_ctrl.NoticeShown());
    EXPECT_TRUE(Files().empty());
}

// A FIFO or a link to a device at the snapshot's name is refused at once by each of the writers
// (with and without a GPS position, recorded and re-encoded frames) and left as it was; nothing
// is written into it.
TEST_F(SnapshotTest, AFifoOrADeviceAtTheNameIsRefusedAndLeftAlone)
{
    const FramePtr picture = MakeTestPicture(640, 480, 4);
    Bytes data = RecorderFrame(*picture);
    Bytes both = RecorderFrame(*MakeTestPicture(1280, 480, 5));
    // Writing through this link would seem to succeed and lose the picture, while replacing it
    // would leave a regular file; the is_symlink check below catches the second.
    std::filesystem::create_symlink("/dev/null", m_dir.File("null.jpg"));
    const struct {
        const char* name;
        int32_t gps;
        int channel;
        int32_t width;
        int32_t height;
    } cases[] = {
        {"fix", kFrameGpsFix, 0, 640, 480},
        {"nofix", kFrameGpsNoFix, 0, 640, 480},
        {"half", kFrameGpsNoFix, 1, 1280, 480},
    };
    int64_t second = kNewYearNoon + 300;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string fifo = m_dir.File(std::string(c.name) + ".jpg");
        m_ctrl.SetChannel(c.channel);
        // Mode 1 cuts out a half, so it gets the 1280-wide frame. The count is raised first, so
        // the cases use seconds 301 to 303 after noon.
        _frame_t frame = FrameOf(c.channel == 0 ? data : both, c.gps, ++second);
        {
            // Opening a FIFO for writing normally waits until someone reads from it. The guard has
            // to exist before the snapshot is taken, and its scope ends before the test looks at
            // what is left at the name.
            const testsupport::FifoGuard guard(fifo, kWatchdogSeconds);
            ASSERT_TRUE(guard.Made());
            Take(frame, 0, Path(c.name + std::string(".jpg")), c.width, c.height);
            EXPECT_FALSE(guard.SteppedIn()) << "the snapshot waited for a reader of the FIFO";
            EXPECT_EQ(guard.BytesTaken(), 0u);
        }
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
        Take(frame, 0, Path("null.jpg"), c.width, c.height);
        EXPECT_TRUE(std::filesystem::is_symlink(m_dir.File("null.jpg")));
    }
}

TEST_F(SnapshotTest, RequestsAreRefusedWhileBothChannelsHoldOneOrWithoutAPath)
{
    // A refused request must leave no channel pending, or the next painting would try to save
    // without a name.
    EXPECT_EQ(m_ctrl.RequestSnapShot(1, 0, 255, nullptr), 0);
    EXPECT_EQ(m_ctrl.RequestSnapShot(1, 0, 255, u""), 0);
    EXPECT_FALSE(m_ctrl.SnapShotPending(0));
    EXPECT_EQ(m_ctrl.RequestSnapShot(0, 0, 255, Path("one").c_str()), 1);
    EXPECT_TRUE(m_ctrl.SnapShotPending(0));
    EXPECT_TRUE(m_ctrl.SnapShotPending(1));
    EXPECT_EQ(m_ctrl.RequestSnapShot(0, 0, 255, Path("two").c_str()), 0);

    const FramePtr picture = MakeTestPicture(640, 480, 10);
    Bytes data = RecorderFrame(*picture);
    // The last argument paints channel 1, which takes only its own half of the request; channel 0
    // stays pending.
    Paint(FrameOf(data), 1, 640, 480, 1);
    EXPECT_FALSE(m_ctrl.SnapShotPending(1));
    EXPECT_TRUE(m_ctrl.SnapShotPending(0));
    EXPECT_EQ(Files(), std::set<std::string>{"one.jpg"}) << "the first request is kept, the second refused";
    // One free channel is enough for a new request, although channel 0 has not yet taken the
    // first.
    EXPECT_EQ(m_ctrl.RequestSnapShot(0, 0, 255, Path("three").c_str()), 1);
}
