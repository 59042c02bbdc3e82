#include "ViewerDriveFixture.h"

#include "res/pictures/ViewerPictures.h"

#include "platform/core/IniFile.h"
#include "platform/core/Text.h"
#include "platform/ui/Resources.h"

#include <string>

namespace gtktest {
namespace {

constexpr int kReadoutRecordings = 4;
constexpr int kReadoutSeconds = 4;
// The GPS picture the panel shows beside the speed, and the panel's top band where both stand.
constexpr int kGpsPicture = 200;
constexpr int kTopBand = 40;
// The speed's letters, left of the panel's middle, cover at least this share of their band.
constexpr int kSpeedLeft = 10;
constexpr double kSpeedInk = 0.02;
constexpr int kLetterLevel = 0x80;
// Shares of a picture's pixels that may differ where the screen shows it.
constexpr double kSamePicture = 0.02;
// The recording's own samples are shown once its thumb has left the slider's start.
constexpr double kIntoRecording = 0.2;

struct ReadoutCase {
    const char* name;
    const char16_t* mapEnable;  // [GoogleMap] Enable
    const char16_t* showInfo;   // [GoogleMap] ShowInfo
};

// The real viewer playing a card whose recordings carry GPS through, the map unable to show
// their track: no tile server answers, and in one case the settings switch the map off.
class ViewerGpsReadoutTest : public ViewerDrive, public ::testing::WithParamInterface<ReadoutCase> {
protected:
    ViewerGpsReadoutTest()
    {
        cardRecordings = kReadoutRecordings;
        cardSeconds = kReadoutSeconds;
        const std::u16string settings = platform::ToUtf16(session.SettingsFile());
        platform::WritePrivateProfileString(u"GoogleMap", u"Enable", GetParam().mapEnable, settings);
        platform::WritePrivateProfileString(u"GoogleMap", u"ShowInfo", GetParam().showInfo, settings);
    }

    Rect TopBand() const
    {
        const Rect panel = InShot(layout->InfoPanel());
        return Rect{panel.left + 1, panel.top + 1, panel.right - 1, panel.top + kTopBand};
    }
    // The panel's top band shows the GPS picture and, left of it, the speed's letters.
    bool ShowsReadout(const PixelBuffer& shot) const
    {
        static const PixelBuffer gps = [] {
            pictures::RegisterViewerPictures();
            PixelBuffer picture = platform::LoadBitmapResource(kGpsPicture)->Pixels();
            for (uint32_t& pixel : picture.pixels)
                pixel &= 0xFFFFFF;
            return picture;
        }();
        const Rect band = TopBand();
        const auto at = FindPatch(shot, band, gps);
        if (!at || ChangedShare(shot, Rect{at->x, at->y, at->x + gps.width, at->y + gps.height}, gps,
                                Rect{0, 0, gps.width, gps.height}) >= kSamePicture)
            return false;
        const Rect speed{band.left + kSpeedLeft, band.top, (band.left + band.right) / 2, band.bottom};
        return LitShare(shot, speed, kLetterLevel) > kSpeedInk;
    }
    // How far the slider's thumb is along the slider (0 at its start, 1 at its end).
    double ThumbShare(const PixelBuffer& shot) const
    {
        const Rect slider = InShot(layout->PositionSlider());
        return static_cast<double>(ThumbMiddle(shot) - slider.left) / slider.Width();
    }
};

// Each recording shows its speed and the GPS picture on the panel while it plays, whatever the
// show-info setting: a new recording never takes them away.
TEST_P(ViewerGpsReadoutTest, EachRecordingShowsTheReadoutOnThePanel)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    Click(layout->ButtonCentre(CWZPLAYDlg::kPlayButton));
    for (int recording = 1; recording <= kReadoutRecordings; ++recording) {
        SCOPED_TRACE(recording);
        // Looked at while the recording's row is marked and its thumb is on its way; the look
        // ends early once the next row is marked.
        PixelBuffer seen;
        bool shown = false;
        WaitForShot([&](const PixelBuffer& shot) {
            seen = shot;
            shown =
                RowColour(shot, recording) != kUnmarkedRow && ThumbShare(shot) > kIntoRecording && ShowsReadout(shot);
            return shown || (recording < kReadoutRecordings && RowColour(shot, recording + 1) != kUnmarkedRow);
        });
        Keep(seen, std::string("viewer-gps-readout-") + GetParam().name + "-" + std::to_string(recording) + ".png");
        EXPECT_TRUE(shown) << "no speed and GPS picture on the panel while recording " << recording << " played";
    }
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

INSTANTIATE_TEST_SUITE_P(WithoutTheMap, ViewerGpsReadoutTest,
                         ::testing::Values(ReadoutCase{"offline", u"1", u"0"}, ReadoutCase{"map_off", u"0", u"1"}),
                         [](const ::testing::TestParamInfo<ReadoutCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace gtktest
