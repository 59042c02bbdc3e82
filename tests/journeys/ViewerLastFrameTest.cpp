#include "ViewerDriveFixture.h"

#include "support/codec/LibJpegReader.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace gtktest {
namespace {

// Two recordings of two seconds at the recording tool's 30 frames a second: frames 0 to 59, each
// drawing its number.
constexpr int kRecordingsOnCard = 2;
constexpr int kRecordingSeconds = 2;
constexpr int kLastFrame = 59;
constexpr int kPlayedRow = 1;
// A pixel brighter than this in any colour belongs to the picture, not to the black around it.
constexpr uint32_t kPictureLevel = 40;
// The picture is compared with the recording's frames as mean brightness over a grid fine enough
// for the one digit and the square's one step that tell frame 58 from frame 59.
constexpr int kGridColumns = 48;
constexpr int kGridRows = 36;

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Mean brightness of each cell of a grid over a picture of `width` x `height`, by `luma`(x, y).
template <typename Luma>
std::vector<double> CellLuma(int width, int height, Luma luma)
{
    std::vector<double> sums(kGridColumns * kGridRows, 0.0);
    std::vector<int> counts(sums.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t cell = static_cast<size_t>(y * kGridRows / height * kGridColumns + x * kGridColumns / width);
            sums[cell] += luma(x, y);
            ++counts[cell];
        }
    for (size_t i = 0; i < sums.size(); ++i)
        sums[i] /= std::max(counts[i], 1);
    return sums;
}

std::vector<double> CellLuma(const LibJpegPicture& picture)
{
    return CellLuma(picture.width, picture.height,
                    [&](int x, int y) { return picture.ycbcr[(static_cast<size_t>(y) * picture.width + x) * 3]; });
}

uint32_t Channel(uint32_t pixel, int shift)
{
    return (pixel >> shift) & 0xFF;
}

// The picture the viewer shows inside the video area: the bounding box of what is not black.
Rect PictureIn(const PixelBuffer& shot, const Rect& video)
{
    Rect box{video.right, video.bottom, video.left, video.top};
    for (int y = video.top; y < video.bottom; ++y)
        for (int x = video.left; x < video.right; ++x) {
            const uint32_t pixel = shot.At(x, y);
            if (Channel(pixel, 16) > kPictureLevel || Channel(pixel, 8) > kPictureLevel ||
                Channel(pixel, 0) > kPictureLevel) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    return box;
}

std::vector<double> CellLuma(const PixelBuffer& shot, const Rect& picture)
{
    return CellLuma(picture.Width(), picture.Height(), [&](int x, int y) {
        const uint32_t pixel = shot.At(picture.left + x, picture.top + y);
        return 0.299 * Channel(pixel, 16) + 0.587 * Channel(pixel, 8) + 0.114 * Channel(pixel, 0);
    });
}

double Distance(const std::vector<double>& a, const std::vector<double>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::fabs(a[i] - b[i]);
    return sum / a.size();
}

// The real viewer on a card of two short recordings: a person takes the position slider to its
// end with the pointer and with the keys, and the picture shows the recording's last frame.
class ViewerLastFrameTest : public ViewerDrive {
protected:
    ViewerLastFrameTest()
    {
        cardRecordings = kRecordingsOnCard;
        cardSeconds = kRecordingSeconds;
    }
    // Frame `frame` of recording `recording` on the card, as the recording tool reads it off a
    // backup the card tool makes.
    std::vector<double> RecordedFrame(int recording, int frame)
    {
        std::string output;
        const std::string copy = session.Folder() + "/recording" + std::to_string(recording);
        if (!std::filesystem::exists(copy + ".avi")) {
            EXPECT_TRUE(session.RunTool("ondra-card", "backup " + card + " " + std::to_string(recording) + " 1 " + copy,
                                        &output))
                << output;
        }
        const std::string jpeg = copy + "-" + std::to_string(frame) + ".jpg";
        EXPECT_TRUE(
            session.RunTool("ondra-rec", "frame " + copy + ".avi " + std::to_string(frame) + " " + jpeg, &output))
            << output;
        const LibJpegPicture picture = ReadWithLibJpeg(ReadBytes(jpeg));
        EXPECT_TRUE(picture.ok) << picture.error;
        return picture.ok ? CellLuma(picture) : std::vector<double>(kGridColumns * kGridRows, 0.0);
    }
    // Which of the candidate frames the video shows now: the index of the nearest, once the
    // picture stands still.
    size_t ShownFrame(const PixelBuffer& shot, const std::vector<std::vector<double>>& candidates) const
    {
        const Rect picture = PictureIn(shot, InShot(layout->Video()));
        if (picture.Width() < kGridColumns || picture.Height() < kGridRows)
            return candidates.size();
        const std::vector<double> shown = CellLuma(shot, picture);
        size_t nearest = 0;
        for (size_t i = 1; i < candidates.size(); ++i)
            if (Distance(shown, candidates[i]) < Distance(shown, candidates[nearest]))
                nearest = i;
        return nearest;
    }
    // Waits until the video shows candidate `wanted`; the last shot looked at in `shot`.
    bool WaitForFrame(size_t wanted, const std::vector<std::vector<double>>& candidates, PixelBuffer* shot)
    {
        return WaitForShot([&](const PixelBuffer& now) {
            *shot = now;
            return ShownFrame(now, candidates) == wanted;
        });
    }
};

TEST_F(ViewerLastFrameTest, TheSlidersEndItsKeysAndAClickAtItsRightEndShowTheLastFrame)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    enum Candidate : size_t { kFirst, kBeforeLast, kLast, kNextFirst };
    const std::vector<std::vector<double>> candidates = {RecordedFrame(0, 0), RecordedFrame(0, kLastFrame - 1),
                                                         RecordedFrame(0, kLastFrame), RecordedFrame(1, 0)};
    Click(Point{layout->Grid().left + layout->Grid().Width() / 3, layout->GridRowMiddle(kPlayedRow)});
    PixelBuffer shot;
    ASSERT_TRUE(WaitForFrame(kFirst, candidates, &shot)) << "the first recording does not show its first frame";

    // A click at the slider's right end: the thumb goes there and the slider takes the keys.
    const Rect slider = layout->PositionSlider();
    Click(Point{slider.right - 2, (slider.top + slider.bottom) / 2});
    EXPECT_TRUE(WaitForFrame(kLast, candidates, &shot)) << "a click at the slider's end does not show the last frame";
    Keep(shot, "viewer-last-frame-click.png");

    session.Screen().TypeKey("Left");
    EXPECT_TRUE(WaitForFrame(kBeforeLast, candidates, &shot)) << "Left does not step back from the last frame";
    session.Screen().TypeKey("Right");
    EXPECT_TRUE(WaitForFrame(kLast, candidates, &shot)) << "Right does not step onto the last frame";
    Keep(shot, "viewer-last-frame-right.png");

    session.Screen().TypeKey("Home");
    EXPECT_TRUE(WaitForFrame(kFirst, candidates, &shot)) << "Home does not show the first frame";
    session.Screen().TypeKey("End");
    EXPECT_TRUE(WaitForFrame(kLast, candidates, &shot)) << "End does not show the last frame";
    ASSERT_TRUE(WaitForVideo(Motion::Still));
    shot = Shot();
    Keep(shot, "viewer-last-frame.png");
    EXPECT_EQ(ShownFrame(shot, candidates), kLast) << "the picture left the last frame";
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest
