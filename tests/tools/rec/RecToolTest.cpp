/*
 * Runs the ondra-rec tool as a user would and checks its exit status, its printed text and the
 * files it writes. Most tests first make a recording in a temporary directory and then put it
 * through the info, audio or frame command. Exported sound and pictures are also checked byte by
 * byte at known offsets, and pictures by the library's decoder and, where installed, by exiftool.
 * Across the tests status 1 stands for a file or password that does not work and status 2 for a
 * command line that is refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "recording/FFDecoder.h"
#include "recording/FrameRecord.h"
#include "support/ExiftoolPosition.h"
#include "support/ToolRun.h"
#include "support/TempDir.h"

namespace {

using testsupport::RunTool;
using testsupport::ToolRun;

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// into it.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class RecTool : public ::testing::Test {
protected:
    // Makes a recording and returns its path. A failure is recorded but does not stop the test,
    // since a function with a result cannot use ASSERT, so later checks may fail as a consequence.
    std::string Make(const std::string& name, const std::string& options)
    {
        const std::string path = dir.File(name);
        const ToolRun run = RunTool("ondra-rec", "make " + path + " " + options);
        EXPECT_EQ(run.status, 0) << run.output;
        return path;
    }

    testsupport::TempDir dir;
};

// make says what it wrote, each count with its noun, singular for one.
TEST_F(RecTool, MakeCountsWhatItWrote)
{
    const struct {
        std::string options;
        std::string says;
    } cases[] = {
        {"--seconds 1 --fps 1 --tag 0,SO",
         ": 1 frame at 1 fps, 64x48, 1 s of IMA ADPCM sound, 1 GPS record and 1 G-sensor record, 1 marked event\n"},
        {"--seconds 10 --fps 30 --password abc",
         ": 300 frames at 30 fps, 64x48, 10 s of IMA ADPCM sound, 10 GPS records and 100 G-sensor records, 3 marked "
         "events, protected\n"},
        {"--seconds 2 --fps 1 --gpeak 1,x,800",
         ": 2 frames at 1 fps, 64x48, 2 s of IMA ADPCM sound, 2 GPS records and 2 G-sensor records, 0 marked "
         "events\n"},
    };
    // The G-sensor count depends on the frame rate: ten records a second at 30 fps, but one a
    // second at 1 fps. The 10 s case has the three planned events. In the last case asking for a
    // peak drops the planned events, which leaves 0.
    for (const auto& c : cases) {
        const std::string path = dir.File("m.avi");
        const ToolRun run = RunTool("ondra-rec", "make " + path + " --size 64x48 " + c.options);
        EXPECT_EQ(run.status, 0) << c.options << ": " << run.output;
        // The whole output is compared, so an extra line or a wrong plural also fails.
        EXPECT_EQ(run.output, path + c.says) << c.options;
    }
}

TEST_F(RecTool, InfoShowsWhatWasMade)
{
    const std::string path = Make("r.avi", "--seconds 10 --fps 30 --size 64x48 --start \"2026-03-04 05:06:07\" "
                                           "--route 48.5,2.25,0,36");
    const ToolRun info = RunTool("ondra-rec", "info " + path);
    ASSERT_EQ(info.status, 0) << info.output;
    // The index has 300 frames and one sound chunk for each of the 10 seconds, so 310 entries. The
    // last GPS sample is at second 9, frame 270. By then 36 km/h has covered 90 m north, about
    // 0.00081 degrees, and the text stops short of the final digit to leave room for rounding. The
    // jolt at frame 195 is at 6.5 s, within the second marked DB.
    for (const char* line :
         {"RIFF \"AVI \", 1 movie list, index of 310 entries", "protected: no",
          "video: Motion-JPEG (\"MJPG\"), 64x48, 300 frames at 30 fps",
          "sound: IMA ADPCM (tag 17), 1 channel, 8080 Hz, 4 bits per sample, blocks of 256 bytes",
          "recorder header: version \"0500\", 72 bytes", "picture 64x48 (class 0), 30 fps, 300 frames",
          "start 2026-03-04 05:06:07", "GPS: 10 samples", "first: frame 0, 48.500000 2.250000, 36.0 km/h, heading 0",
          "last: frame 270, 48.50081", "G-sensor: 100 samples", "jolt at frame 195", "image quality: 10 records",
          "user data: 10 records", "settings: GX0307 GY0307 GZ0307 GP0", "second 1: ML", "second 6: DB",
          "second 8: EL"})
        EXPECT_TRUE(Contains(info.output, line)) << line << "\n" << info.output;
}

TEST_F(RecTool, PeaksAndTagsAskedForReplaceThePlannedEvents)
{
    const std::string path = Make("t.avi", "--seconds 6 --fps 10 --size 64x48 --gpeak 2,x,800 --gpeak 4,z,-400 "
                                           "--tag 1-3,SO --tag 4,DA --tag 0,RO --thresholds none --z-flipped yes");
    const ToolRun info = RunTool("ondra-rec", "info " + path);
    ASSERT_EQ(info.status, 0) << info.output;
    // A peak asked for a second lands in its middle: at 10 fps second 2 gives frame 25 and second
    // 4 frame 45. Unwritten thresholds leave blanks of the same width, three times six characters
    // and a space, 21 in all, so that the GP field keeps its place.
    for (const std::string& line :
         std::vector<std::string>{"jolt at frame 25: 800 ", "jolt at frame 45: ", " -400\n", "user data: 6 records",
                                  "settings: " + std::string(21, ' ') + "GP2", "second 0: RO", "second 1: SO",
                                  "second 2: SO", "second 3: SO", "second 4: DA"})
        EXPECT_TRUE(Contains(info.output, line)) << line << "\n" << info.output;
    // Neither the planned events nor a tag beyond the range 1-3 may appear.
    for (const char* planned : {": ML", ": DB", ": EL", "second 4: SO"})
        EXPECT_FALSE(Contains(info.output, planned)) << planned;
}

TEST_F(RecTool, ProtectedRecordingOpensOnlyWithItsPassword)
{
    const std::string path = Make("p.avi", "--seconds 2 --fps 30 --size 64x48 --password abc --hint \"the usual\"");
    const std::vector<uint8_t> bytes = FileBytes(path);
    // The check below reads 284 bytes back from the end, so the file must be longer than that.
    ASSERT_GT(bytes.size(), 284u);
    const uint8_t protectedStart[4] = {0x67, 0x5E, 0x5B, 0x5B};
    // A protected file does not begin with the plain "RIFF", and its "cryp" block takes up the
    // last 284 bytes.
    EXPECT_EQ(std::memcmp(bytes.data(), protectedStart, 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 284, "cryp", 4), 0);

    // The wrong password differs in one letter only. Apart from the message, nothing about the
    // content may be printed, which the missing word "frames" shows.
    const ToolRun wrong = RunTool("ondra-rec", "info " + path + " --password abd");
    EXPECT_EQ(wrong.status, 1);
    EXPECT_TRUE(Contains(wrong.output, "the password does not open")) << wrong.output;
    EXPECT_FALSE(Contains(wrong.output, "frames"));

    const ToolRun given = RunTool("ondra-rec", "info " + path + " --password abc --vendor 0");
    EXPECT_EQ(given.status, 0) << given.output;
    EXPECT_TRUE(Contains(given.output, "64x48, 60 frames at 30 fps")) << given.output;
    EXPECT_TRUE(Contains(given.output, "protected: yes"));
    EXPECT_TRUE(Contains(given.output, "GPS: 2 samples"));

    // Asked for, with the hint shown; a wrong answer is asked again.
    const ToolRun typed = RunTool("ondra-rec", "info " + path, "xyz\\nabc\\n");
    // The first answer is wrong and the second right, so success shows that the question was put
    // again.
    EXPECT_EQ(typed.status, 0) << typed.output;
    EXPECT_TRUE(Contains(typed.output, "(hint: the usual). Password:")) << typed.output;
    EXPECT_TRUE(Contains(typed.output, "64x48, 60 frames at 30 fps"));

    // With neither an option nor typed input the command has to end with an error and not wait for
    // an answer.
    const ToolRun none = RunTool("ondra-rec", "info " + path);
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(Contains(none.output, "the password does not open")) << none.output;
}

TEST_F(RecTool, AudioGivesTheToneBackWithoutClicks)
{
    const std::string path = Make("a.avi", "--seconds 2 --fps 10 --size 64x48");
    const std::string wav = dir.File("a.wav");
    const ToolRun run = RunTool("ondra-rec", "audio " + path + " " + wav);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<uint8_t> bytes = FileBytes(wav);
    // A 44-byte WAV header, then two seconds of 8080 samples with two bytes each.
    ASSERT_EQ(bytes.size(), 44u + 2 * 8080 * 2);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    // Fields of the standard WAV header, low byte first: format at 20, channels at 22, rate at 24
    // and bits per sample at 34. Two bytes of the rate are enough, as 8080 is below 65536.
    EXPECT_EQ(bytes[20] | bytes[21] << 8, 1);  // PCM
    EXPECT_EQ(bytes[22], 1);                   // mono
    EXPECT_EQ(bytes[24] | bytes[25] << 8, 8080);
    EXPECT_EQ(bytes[34], 16);
    std::vector<int16_t> pcm((bytes.size() - 44) / 2);
    std::memcpy(pcm.data(), bytes.data() + 44, pcm.size() * 2);
    int crossings = 0;
    int largestStep = 0;
    for (size_t i = 1; i < pcm.size(); ++i) {
        crossings += pcm[i - 1] < 0 && pcm[i] >= 0;
        largestStep = std::max(largestStep, std::abs(pcm[i] - pcm[i - 1]));
    }
    // The sound lasts two seconds, so half the crossings is the frequency.
    EXPECT_NEAR(crossings / 2.0, 440.0, 1.0);
    // The tone's own largest step is 2 pi 440 / 8080 x 8000 = 2,737; a click would be far above.
    EXPECT_LT(largestStep, 3200);
}

TEST_F(RecTool, FrameCarriesTheGpsPositionOfItsSample)
{
    const std::string path = Make("f.avi", "--seconds 2 --fps 10 --size 64x48 --route -33.8688,151.2093,90,36");
    const std::string jpeg = dir.File("f.jpg");
    const ToolRun run = RunTool("ondra-rec", "frame " + path + " 15 " + jpeg);
    ASSERT_EQ(run.status, 0) << run.output;
    // Frame 15 at 10 fps belongs to second 1. The route runs east, so the latitude is unchanged,
    // while the longitude has moved about 10 m and is compared to three decimals only.
    EXPECT_TRUE(Contains(run.output, "frame 15, GPS -33.868800 151.209")) << run.output;
    const std::vector<uint8_t> bytes = FileBytes(jpeg);
    ASSERT_GT(bytes.size(), 622u);
    // The Exif data follows the 2-byte start marker, an 18-byte JFIF segment and 4 bytes of marker
    // and length: 2 + 18 + 4 = 24. The TIFF header is then at 30 and its first directory at 38.
    // That directory has one entry and takes 2 + 12 + 4 = 18 bytes. In the GPS directory after it,
    // the reference letter is the value of the second entry, 8 bytes into it.
    EXPECT_EQ(std::memcmp(bytes.data() + 24, "Exif\0\0", 6), 0);
    // GPSLatitudeRef "S" and latitude 33/1, 52/1.
    EXPECT_EQ(bytes[38 + 18 + 2 + 12 + 8], 'S');
    uint32_t degrees;
    // An Exif rational is a 4-byte numerator followed by its denominator. This reads the numerator
    // of the degrees, 33/1.
    std::memcpy(&degrees, bytes.data() + 146, 4);
    EXPECT_EQ(degrees, 33u);

    // The picture must still decode with the Exif segment put into it.
    FFDecoder decoder;
    ASSERT_TRUE(decoder.Init(ft_mjpeg));
    ASSERT_EQ(decoder.Open(), 0);
    AVPacket* packet = decoder.GetPacket();
    // A packet's data pointer is not const, hence the cast. The packet does not own the bytes, so
    // the vector has to outlive the decoding.
    packet->data = const_cast<uint8_t*>(bytes.data());
    packet->size = static_cast<int>(bytes.size());
    AVFrame* picture = decoder.Decode(packet);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 64);
    EXPECT_EQ(picture->height, 48);

    // Two seconds at 10 fps are frames 0 to 19, so 20 is the first number refused.
    const ToolRun past = RunTool("ondra-rec", "frame " + path + " 20 " + dir.File("g.jpg"));
    EXPECT_EQ(past.status, 1);
    EXPECT_TRUE(Contains(past.output, "has no frame 20 (it has 20)")) << past.output;
}

// The recording's first and last GPS samples as `info` reads them: frame and position.
std::optional<std::pair<int, testsupport::GpsPosition>> InfoSample(const std::string& info, const std::string& which)
{
    // The matches point into the info text, so they are turned into numbers before returning. Text
    // without the line gives no value, which the caller asserts on.
    std::smatch found;
    if (!std::regex_search(info, found, std::regex(which + R"(: frame (\d+), (-?[\d.]+) (-?[\d.]+),)")))
        return std::nullopt;
    return std::make_pair(std::stoi(found[1]), testsupport::GpsPosition{std::stod(found[2]), std::stod(found[3])});
}

// Read by exiftool, an exported frame lies where the recording's GPS sample for it does, to half
// a metre: a route east across the Greenwich meridian and one south-west in the southern
// hemisphere, their first and last samples.
TEST_F(RecTool, ExiftoolFindsTheExportedFramesPositionToHalfAMetre)
{
    // exiftool is an outside program, so its absence skips the test and does not fail it.
    if (!testsupport::HaveExiftool())
        GTEST_SKIP() << "exiftool is not installed (Debian package libimage-exiftool-perl)";
    constexpr double kHalfMetre = 0.5;
    const std::pair<const char*, const char*> routes[] = {{"greenwich.avi", "51.477928,-0.001545,90,50"},
                                                          {"sydney.avi", "-33.868812,151.209345,225,70"}};
    for (const auto& [name, route] : routes) {
        SCOPED_TRACE(route);
        const std::string path = Make(name, std::string("--seconds 3 --fps 10 --size 64x48 --route ") + route);
        const ToolRun info = RunTool("ondra-rec", "info " + path);
        ASSERT_EQ(info.status, 0) << info.output;
        for (const char* which : {"first", "last"}) {
            const auto sample = InfoSample(info.output, which);
            ASSERT_TRUE(sample) << info.output;
            const std::string jpeg = dir.File(std::string(which) + ".jpg");
            // The frame number comes from the info output, so the exported frame is one that has a
            // GPS sample of its own and both positions describe the same moment.
            const ToolRun frame =
                RunTool("ondra-rec", "frame " + path + " " + std::to_string(sample->first) + " " + jpeg);
            ASSERT_EQ(frame.status, 0) << frame.output;
            const std::optional<testsupport::GpsPosition> read = testsupport::ExiftoolPosition(jpeg);
            ASSERT_TRUE(read) << which;
            EXPECT_LT(testsupport::MetresBetween(*read, sample->second), kHalfMetre)
                << which << ": exiftool reads " << read->latitude << " " << read->longitude;
        }
    }
}

TEST_F(RecTool, BadInputGetsAClearMessage)
{
    const std::string text = dir.File("notes.txt");
    std::ofstream(text) << "not a recording at all";
    struct Case {
        std::string arguments;
        int status;
        const char* message;
    };
    const std::string good = Make("g.avi", "--seconds 2 --fps 10 --size 64x48 --vendor 0x0102");
    const std::vector<uint8_t> bytes = FileBytes(good);
    const std::string cut = dir.File("cut.avi");
    // Only the first 300 bytes are kept, so the file begins like a recording but breaks off early.
    // It gets a different message from a file that is no recording from the start.
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 300);
    // The two runs with status 0 show that the good file works, so the refusals that use it come
    // from the bad argument. A missing target directory gives status 1, because the command line
    // itself is well formed.
    const Case cases[] = {
        {"info " + text, 1, "is not a recording"},
        {"info " + dir.File("missing.avi"), 1, "cannot be read"},
        {"info " + cut, 1, "cannot be read as a recording"},
        // A plain recording keeps its header under the plain chunk id, whichever vendor made it.
        {"info " + good, 0, "vendor 0x0102"},
        {"info " + good + " --vendor 0x0102", 0, "vendor 0x0102"},
        {"info " + good + " --vendor 65536", 2, "is not a vendor id"},
        {"audio " + text + " " + dir.File("x.wav"), 1, "is not a recording"},
        {"frame " + good + " x " + dir.File("x.jpg"), 2, "is not a frame number"},
        {"frame " + good + " 0 " + dir.File("no/such/dir.jpg"), 1, "/no/such does not exist; make it first"},
        {"make " + dir.File("m.avi") + " --fps 0", 2, "is not a usable value for --fps"},
        {"make " + dir.File("no/such/dir.avi") + " --seconds 1", 1, "/no/such does not exist; make it first"},
        {"nonsense", 2, "unknown command"},
        {"make", 2, "usage: ondra-rec make"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool("ondra-rec", c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(Contains(run.output, c.message)) << c.arguments << "\n" << run.output;
        if (c.status == 2) {
            EXPECT_TRUE(Contains(run.output, "usage:")) << "a refused line is followed by the usage: " << c.arguments;
        }
    }
}

// A file that cannot be a recording is named with its cause on the first line, and the command
// leaves it as it was and writes nothing.
TEST_F(RecTool, AFileThatIsNoRecordingIsNamedWithItsCause)
{
    const std::string empty = dir.File("e.avi");
    // Opening the stream for writing creates the file, and closing it at once leaves it with 0
    // bytes.
    std::ofstream(empty).close();
    const std::string tiny = dir.File("ten.avi");
    // The start of a recording's header, cut after 10 bytes.
    const char tenBytes[] = "RIFF\x10\0\0\0AV";
    // The length is given because the text has zero bytes in it: 4 for "RIFF", 4 for the size and
    // 2 for "AV" make 10.
    std::ofstream(tiny, std::ios::binary).write(tenBytes, 10);
    const std::string text = dir.File("notes.avi");
    std::ofstream(text) << "not a recording at all";
    const struct {
        std::string file;
        std::string cause;
    } files[] = {
        {empty, "\"" + empty + "\" is an empty file, not a recording"},
        {tiny, "\"" + tiny + "\" is not a recording: it holds only 10 bytes"},
        {text, "\"" + text + "\" is not a recording: it does not begin as the recorder's files do"},
    };
    for (const auto& f : files) {
        // The content is read before the commands run, so any change they make to the input shows
        // afterwards.
        const std::vector<uint8_t> before = FileBytes(f.file);
        for (const std::string& command : {"info " + f.file, "audio " + f.file + " " + dir.File("out.wav"),
                                           "frame " + f.file + " 0 " + dir.File("out.jpg")}) {
            const ToolRun run = RunTool("ondra-rec", command);
            EXPECT_EQ(run.status, 1) << command << "\n" << run.output;
            // Only the first line is compared, up to the line break, so further help may follow
            // it.
            EXPECT_EQ(run.output.substr(0, run.output.find('\n')), "ondra-rec: " + f.cause) << command;
        }
        EXPECT_EQ(FileBytes(f.file), before) << f.file;
    }
    // All runs share these two output names, so one check at the end covers every file and
    // command.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.wav")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.jpg")));
}

}  // namespace
