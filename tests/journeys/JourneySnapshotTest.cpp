#include "ViewerDriveFixture.h"

#include "main/WZPLAYDlg.h"
#include "support/codec/LibJpegReader.h"
#include "support/ExifReader.h"
#include "support/ExiftoolPosition.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>

namespace gtktest {
namespace {

// The second recording of the card is the one played.
constexpr int kPlayedRow = 2;
constexpr int kPlayedRecording = kPlayedRow - 1;
// EXIF keeps hundredths of a second of arc, about 0.3 m; the recording keeps its positions to
// about 0.2 m.
constexpr double kGpsToleranceMetres = 0.5;
// A test recording's frame is mostly lit; the snapshot is compared with the recording's own frame
// as mean brightness over a coarse grid, loosely enough for a second JPEG encoding; a frame a
// second later differs by several levels where its frame number is drawn.
constexpr double kLitLuma = 40.0;
constexpr int kGridColumns = 16;
constexpr int kGridRows = 12;
constexpr double kSameFrame = 2.0;
// How many frames away the other frame lies: about a second at the recordings' rate. It lies
// before the snapshot's frame, which a loaded machine may leave within a second of the end.
constexpr int kOtherFrameDistance = 25;

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A coordinate from EXIF's degrees, minutes and seconds and its hemisphere letter.
double Degrees(const testsupport::ExifValue& value, const std::string& hemisphere)
{
    const auto parts = value.Rationals();
    double degrees = 0.0, unit = 1.0;
    for (const auto& [numerator, denominator] : parts) {
        degrees += denominator ? unit * numerator / denominator : 0.0;
        unit /= 60.0;
    }
    return hemisphere == "S" || hemisphere == "W" ? -degrees : degrees;
}

// Mean luma of each cell of a coarse grid over the picture.
std::vector<double> CellLuma(const LibJpegPicture& picture)
{
    std::vector<double> sums(kGridColumns * kGridRows, 0.0);
    std::vector<int> counts(sums.size(), 0);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const size_t cell =
                static_cast<size_t>(y * kGridRows / picture.height * kGridColumns + x * kGridColumns / picture.width);
            sums[cell] += picture.ycbcr[(static_cast<size_t>(y) * picture.width + x) * 3];
            ++counts[cell];
        }
    for (size_t i = 0; i < sums.size(); ++i)
        sums[i] /= std::max(counts[i], 1);
    return sums;
}

double MeanLuma(const LibJpegPicture& picture)
{
    const std::vector<double> cells = CellLuma(picture);
    double sum = 0.0;
    for (double cell : cells)
        sum += cell;
    return sum / cells.size();
}

double Distance(const LibJpegPicture& a, const LibJpegPicture& b)
{
    const std::vector<double> first = CellLuma(a), second = CellLuma(b);
    double sum = 0.0;
    for (size_t i = 0; i < first.size(); ++i)
        sum += std::fabs(first[i] - second[i]);
    return sum / first.size();
}

// A frame of the card's recording as the recording tool reads it: its picture and the GPS
// position it carries.
struct RecordedFrame {
    LibJpegPicture picture;
    double latitude = 0.0;
    double longitude = 0.0;
    bool hasGps = false;
};

class JourneySnapshotTest : public ViewerDrive {
protected:
    // The recording copied off the card by the card tool, once.
    std::string RecordingFile()
    {
        if (!recording.empty())
            return recording;
        std::string output;
        const std::string target = session.Folder() + "/reference";
        EXPECT_TRUE(session.RunTool(
            "ondra-card", "backup " + card + " " + std::to_string(kPlayedRecording) + " 1 " + target, &output))
            << output;
        recording = target + ".avi";
        return recording;
    }
    RecordedFrame Recorded(int frame)
    {
        RecordedFrame recorded;
        const std::string jpeg = session.Folder() + "/frame" + std::to_string(frame) + ".jpg";
        std::string output;
        EXPECT_TRUE(session.RunTool("ondra-rec", "frame " + RecordingFile() + " " + std::to_string(frame) + " " + jpeg,
                                    &output))
            << output;
        recorded.picture = ReadWithLibJpeg(ReadBytes(jpeg));
        const size_t at = output.find("GPS ");
        recorded.hasGps = at != std::string::npos &&
                          std::sscanf(output.c_str() + at, "GPS %lf %lf", &recorded.latitude, &recorded.longitude) == 2;
        return recorded;
    }

    std::string recording;
};

TEST_F(JourneySnapshotTest, TheSnapshotOfTheSteppedFrameHoldsItsPictureAndItsGpsPosition)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    Click(Point{layout->Grid().left + layout->Grid().Width() / 3, layout->GridRowMiddle(kPlayedRow)});

    // Play, seek by the slider's thumb, pause, step frames forward and pause on one.
    Click(layout->ButtonCentre(CWZPLAYDlg::kPlayButton));
    EXPECT_TRUE(WaitForVideo(Motion::Moving)) << "the picture does not move while playing";
    DragThumbTo(3, 5);
    Click(layout->ButtonCentre(CWZPLAYDlg::kPlayButton));
    ASSERT_TRUE(WaitForVideo(Motion::Still)) << "the picture moves while paused";
    const PixelBuffer paused = Shot();
    Keep(paused, "journey-snapshot-paused.png");
    Click(layout->ButtonCentre(CWZPLAYDlg::kSlowButton));
    const Rect video = InShot(layout->Video());
    EXPECT_TRUE(WaitForShot([&](const PixelBuffer& shot) { return ChangedShare(paused, video, shot, video) > 0; }))
        << "the step shows no other frame";
    Keep(Shot(), "journey-snapshot-stepping.png");
    Click(layout->ButtonCentre(CWZPLAYDlg::kPlayButton));
    const bool still = WaitForVideo(Motion::Still);
    const PixelBuffer stepped = Shot();
    Keep(stepped, "journey-snapshot.png");
    ASSERT_TRUE(still) << "the picture moves after the step was paused";

    // Snapshot: the save chooser proposes the frame's name; the person puts the folder before it.
    const std::string folder = session.Folder() + "/snapshots";
    std::filesystem::create_directories(folder);
    Click(layout->ButtonCentre(CWZPLAYDlg::kSnapshotButton));
    const auto chooser = WaitForOtherWindow();
    ASSERT_TRUE(chooser) << "no save chooser; the viewer said:\n" << session.Viewer()->Output();
    EXPECT_EQ(chooser->title, "Save As");
    EXPECT_EQ(session.Screen().TransientFor(chooser->id), mainWindow) << "the chooser is not the main window's";
    ASSERT_TRUE(TypeIntoChooser(*chooser, folder + "/")) << "the save chooser does not take the keys";
    Keep(session.Screen().Shot(chooser->rect), "journey-snapshot-chooser.png");
    session.Screen().TypeKey("Return");

    std::string saved;
    testsupport::ExifContents exif;
    const bool written = WaitFor([&] {
        saved = OnlyFileIn(folder, ".jpg");
        exif = testsupport::ExifReader::Read(ReadBytes(saved));
        return !saved.empty() && exif.gps.count(2) && exif.gps.count(4);
    });
    ASSERT_TRUE(written) << "no snapshot with a GPS position in " << folder << "; the viewer said:\n"
                         << session.Viewer()->Output();

    // Named by the folder, the group, the recording in the group and the frame.
    std::smatch name;
    const std::string file = std::filesystem::path(saved).filename().string();
    ASSERT_TRUE(std::regex_match(file, name, std::regex(R"(snapshots-001-(\d{3})-(\d{6})\.jpg)"))) << file;
    const int frame = std::stoi(name[2]);
    EXPECT_GT(frame, 0);

    const RecordedFrame recorded = Recorded(frame);
    ASSERT_TRUE(recorded.hasGps);
    const testsupport::GpsPosition inSnapshot{Degrees(exif.gps.at(2), exif.gps.at(1).Text()),
                                              Degrees(exif.gps.at(4), exif.gps.at(3).Text())};
    const testsupport::GpsPosition expected{recorded.latitude, recorded.longitude};
    EXPECT_LT(testsupport::MetresBetween(inSnapshot, expected), kGpsToleranceMetres)
        << "the snapshot says " << inSnapshot.latitude << " " << inSnapshot.longitude;
    if (testsupport::HaveExiftool()) {
        const std::optional<testsupport::GpsPosition> read = testsupport::ExiftoolPosition(saved);
        ASSERT_TRUE(read) << "exiftool reads no position from " << saved;
        EXPECT_LT(testsupport::MetresBetween(*read, expected), kGpsToleranceMetres)
            << "exiftool reads " << read->latitude << " " << read->longitude;
    }

    const LibJpegPicture snapshot = ReadWithLibJpeg(ReadBytes(saved));
    ASSERT_TRUE(snapshot.ok) << snapshot.error;
    ASSERT_TRUE(recorded.picture.ok) << recorded.picture.error;
    EXPECT_GT(MeanLuma(snapshot), kLitLuma) << "the snapshot is dark";
    const double same = Distance(snapshot, recorded.picture);
    EXPECT_LT(same, kSameFrame) << "the snapshot is not the recording's frame " << frame;
    const int otherFrame = frame >= kOtherFrameDistance ? frame - kOtherFrameDistance : frame + kOtherFrameDistance;
    const RecordedFrame other = Recorded(otherFrame);
    ASSERT_TRUE(other.picture.ok) << other.picture.error;
    EXPECT_LT(same, Distance(snapshot, other.picture)) << "the snapshot is closer to frame " << otherFrame;
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest
