/*
 * Checks how the main window turns GPS samples into texts, a speed on the information panel and a
 * heading picture, with no recording open. A sample takes one of two paths: PostSample sends it
 * through the message queue and pumps, while the MainWindowSteps calls run a single step of the
 * window directly. The helpers work on the fixture's m_dialog, so a test has to create its window
 * before it posts a sample or reads the picture. The remaining tests look at what the window sets
 * up itself: captions, bitmaps, picture sizes and the painted title.
 */
#include "MainWindowDriver.h"
#include "MainWindowSteps.h"
#include "MainWindowFixture.h"
#include "RecordingViews.h"

#include "main/GpsReadoutTexts.h"
#include "controls/ColorCStatic/ColorCStatic.h"
#include "gsensor/InfoView.h"

#include "platform/controls/Static.h"
#include "platform/gfx/PngFile.h"
#include "platform/ui/Paint.h"

#include <cstdlib>
#include <iterator>
#include <memory>

// The GPS read-out as the library's samples reach the window. Its texts lie outside the window,
// so the tests read the texts and the picture chosen; the program title is looked for in the
// window's picture.

namespace viewermain {
namespace {

class MainWindowGpsTest : public MainWindowTest {
protected:
    // No source: nothing but the test posts samples. The map's information is shown, so the
    // samples reach the read-out.
    CWZPLAYDlg& Window()
    {
        CWZPLAYDlg& window = CreateMainWindow();
        window.SetMapShowInfo(CWZPLAYDlg::kShowView);
        return window;
    }
    // A sample as the library posts it, from the heap WZ_Delete releases.
    void PostSample(const _GpsValEntry& sample)
    {
        // The message carries only a pointer and is handled later, in Pump, so the sample needs a
        // heap block of its own. PostSample doesn't free it: the block goes to the receiver with
        // the message.
        auto* copy = static_cast<_GpsValEntry*>(std::malloc(sizeof(_GpsValEntry)));
        *copy = sample;
        platform::PostMessage(m_dialog->Handle(), WM_WZ_GPS_DATA, 0, reinterpret_cast<platform::LPARAM>(copy));
        // Handles the posted message before returning, so a test can check the read-out straight
        // after the call.
        Pump();
    }
    // The longitude is fixed, which is why the tests expect 139.5000 E whatever they pass here.
    static _GpsValEntry Fix(double latitude, double speed, double heading)
    {
        return _GpsValEntry{3, 1, latitude, 139.5, speed, heading};
    }
    platform::HBITMAP PictureOnScreen() const
    {
        // Reads the bitmap from the control itself, so tests can compare what is displayed with
        // the number PictureShown reports. The result is null if the window has no Static control.
        const auto* control = platform::Control::Get<platform::Static>(m_dialog->PositionPicture());
        return control ? reinterpret_cast<platform::HBITMAP>(control->GetImage(platform::IMAGE_BITMAP)) : nullptr;
    }
};

TEST_F(MainWindowGpsTest, ASampleShowsItsTextsInTheUnitChosenAndTheSpeedOnThePanel)
{
    CWZPLAYDlg& window = Window();
    Command(window, CWZPLAYDlg::kToolSpeedMph);
    PostSample(Fix(-35.5, 100.0, 10.0));
    // 100 km/h is 62.1 mph. The blanks after the number belong to the text and are compared too;
    // the dial has three digits with a leading zero, and the panel gets the number without blanks.
    EXPECT_EQ(window.Gps().Speed().Text(), u"62.1      ");
    EXPECT_EQ(window.Gps().SpeedDial(), u"062");
    // A southern latitude keeps its minus sign and gets the S as well.
    EXPECT_EQ(window.Gps().Latitude().Text(), u"-35.5000 S        ");
    EXPECT_EQ(window.Gps().Longitude().Text(), u"139.5000 E      ");
    EXPECT_FALSE(window.Gps().Highlighted()) << "no recording in the grid";
    EXPECT_EQ(window.InfoView()->Speed(), u"62.1");

    Command(window, CWZPLAYDlg::kToolSpeedKmh);
    EXPECT_EQ(window.Gps().SpeedUnit(), GpsReadoutTexts::kUnitKmh);
    EXPECT_EQ(window.Gps().Speed().Text(), u"100.0      ") << "the sample kept is shown again in the new unit";
    EXPECT_EQ(window.Gps().SpeedDial(), u"100");

    // The latitude differs from the first sample's to prove that this one arrived: only its speed
    // of 1500 is refused, and the position is still taken.
    PostSample(Fix(-35.6, 1500.0, 10.0));
    EXPECT_EQ(window.Gps().Latitude().Text(), u"-35.6000 S        ");
    EXPECT_EQ(window.Gps().Speed().Text(), u"100.0      ") << "a broken speed keeps the old text";
    EXPECT_EQ(window.Gps().SpeedDial(), u"100");
    EXPECT_EQ(window.InfoView()->Speed(), u"100.0");
}

TEST_F(MainWindowGpsTest, TheHeadingPictureFollowsEachSampleFromPicturesLoadedOnce)
{
    CWZPLAYDlg& window = Window();
    ASSERT_NE(window.PositionPicture(), nullptr);
    EXPECT_FALSE(platform::IsWindowVisible(window.PositionPicture())) << "hidden as the texts are";
    struct Case {
        double heading;
        int picture;
    };
    // Taken before any sample arrives, to compare with the picture after the last case.
    const platform::HBITMAP first = PictureOnScreen();
    platform::HBITMAP north = nullptr;
    // Each picture covers 45 degrees centred on its direction, so north ends just below 22.5 and
    // begins again at 337.5. Headings above 360 are not wrapped: 400 shows north, where 40 would
    // show 249. The negative heading must stay last, because the check after the loop looks at the
    // picture it leaves.
    for (const Case& c :
         {Case{22.4, 248}, Case{22.5, 249}, Case{337.5, 248}, Case{360.0, 248}, Case{400.0, 248}, Case{-5.0, 247}}) {
        SCOPED_TRACE(c.heading);
        PostSample(Fix(35.0, 40.0, c.heading));
        EXPECT_EQ(window.Gps().PictureShown(), c.picture);
        EXPECT_NE(PictureOnScreen(), nullptr);
        // The first north sample supplies the handle that the later north cases must show again.
        if (c.picture == 248 && !north)
            north = PictureOnScreen();
        if (c.picture == 248) {
            EXPECT_EQ(PictureOnScreen(), north) << "the same picture, not a new bitmap per sample";
        }
    }
    EXPECT_EQ(PictureOnScreen(), first) << "a negative heading shows the no-position picture again";

    // The last case already left the no-position picture, so the dash replacing the speed is the
    // visible change here.
    MainWindowSteps::UpdateGpsDisplay(window, kNoGpsFix);
    EXPECT_EQ(window.Gps().PictureShown(), GpsReadoutTexts::kNoPositionPicture);
    EXPECT_EQ(window.Gps().Speed().Text(), u"-");
}

TEST_F(MainWindowGpsTest, TheInformationPanelDrawsItsPicturesAtTheGpsPicturesSize)
{
    CWZPLAYDlg& window = CreateMainWindow();
    EXPECT_EQ(window.InfoView()->PictureWidth(), 36);
    EXPECT_EQ(window.InfoView()->PictureHeight(), 24);
}

TEST_F(MainWindowGpsTest, TheProgramTitleIsPaintedInWhiteAtTheTopLeft)
{
    CWZPLAYDlg& window = CreateMainWindow();
    // Paints before the call returns, so that the picture written next holds the title.
    platform::RedrawWindow(window.Handle(), nullptr, nullptr, platform::RDW_INVALIDATE | platform::RDW_UPDATENOW);
    Pump();
    Shot("gps-title");
    platform::PixelBuffer pixels;
    ASSERT_TRUE(platform::ReadPngFile(std::string(SHOTS_DIR) + "/gps-title.png", &pixels));
    // The right and bottom edges are excluded, and the mask drops the top byte so that only the
    // colour counts.
    const auto whiteIn = [&pixels](int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += (pixels.At(x, y) & 0xFFFFFFu) == 0xFFFFFFu ? 1 : 0;
        return count;
    };
    EXPECT_GT(whiteIn(5, 7, 95, 27), 20) << "the letters of \"Ondra Viewer\"";
    // The two empty strips pin the title's place: letters moved up or left would still leave
    // enough white in the box above.
    EXPECT_EQ(whiteIn(0, 0, 95, 6), 0) << "nothing above the title's top";
    EXPECT_EQ(whiteIn(0, 7, 5, 27), 0) << "nothing left of its left edge";
}

TEST_F(MainWindowGpsTest, TheCaptionsAndTheVideosPicturesAreMadeWithTheReadout)
{
    CWZPLAYDlg& window = CreateMainWindow();
    struct Caption {
        std::u16string text;
        int width;
    };
    // The order is that of the GpsCaption index, and the texts must match exactly, with the blank
    // at the end.
    const Caption captions[] = {{u"Longtude : ", 30}, {u"Latitude : ", 30}, {u"Speed : ", 60}};
    for (size_t i = 0; i < std::size(captions); ++i) {
        const platform::HWND caption = window.GpsCaption(i);
        ASSERT_NE(caption, nullptr) << i;
        EXPECT_EQ(platform::GetWindowText(caption), captions[i].text);
        EXPECT_FALSE(platform::IsWindowVisible(caption)) << "hidden with the texts";
        platform::Rect place;
        platform::GetClientRect(caption, &place);
        EXPECT_EQ(place.Width(), captions[i].width) << i;
    }
    // The fix and no-fix pictures and the two output pictures, kept by the video window.
    const auto& pictures = window.Video1()->ExtraBitmaps();
    const platform::Size sizes[] = {{36, 24}, {36, 24}, {17, 24}, {17, 24}};
    // Stops the test on a different count, since the loop indexes sizes by the position in
    // pictures.
    ASSERT_EQ(pictures.size(), std::size(sizes));
    for (size_t i = 0; i < pictures.size(); ++i) {
        ASSERT_NE(pictures[i], nullptr) << i;
        EXPECT_EQ((platform::Size{pictures[i]->Width(), pictures[i]->Height()}), sizes[i]) << i;
    }
}

TEST_F(MainWindowGpsTest, TheSpeedUnitIsKeptOrChangedAndEachHeadingLevelHasItsPicture)
{
    CWZPLAYDlg& window = Window();
    // The result tells whether the unit changed. It is false when the last argument asks to keep
    // the unit, when the unit is unknown and when it is already set.
    EXPECT_FALSE(MainWindowSteps::SetSpeedUnit(window, GpsReadoutTexts::kUnitMph, true)) << "kept";
    EXPECT_EQ(window.Gps().SpeedUnit(), GpsReadoutTexts::kUnitKmh);
    EXPECT_FALSE(MainWindowSteps::SetSpeedUnit(window, 2, false)) << "no such unit";
    EXPECT_TRUE(MainWindowSteps::SetSpeedUnit(window, GpsReadoutTexts::kUnitMph, false));
    EXPECT_FALSE(MainWindowSteps::SetSpeedUnit(window, GpsReadoutTexts::kUnitMph, false)) << "already miles";
    EXPECT_EQ(window.Gps().SpeedUnit(), GpsReadoutTexts::kUnitMph);

    // Runs one step past both ends of the heading pictures, where the no-position picture must
    // appear.
    for (int level = -1; level <= GpsReadoutTexts::kHeadingPictures; ++level) {
        MainWindowSteps::SetGpsIcon(window, level);
        const bool heading = level >= 0 && level < GpsReadoutTexts::kHeadingPictures;
        EXPECT_EQ(window.Gps().PictureShown(),
                  heading ? GpsReadoutTexts::kFirstHeadingPicture + level : GpsReadoutTexts::kNoPositionPicture)
            << level;
        EXPECT_NE(PictureOnScreen(), nullptr) << level;
    }
}

TEST_F(MainWindowGpsTest, AnOpenGraphIsRepaintedAfterEachSample)
{
    ViewCalls calls;
    auto graph = std::make_unique<RecordingGSensor>(calls, GraphWindow::Child);
    // Kept before the move empties graph. The window then owns the view, so this pointer is good
    // only while the window holds it.
    RecordingGSensor* seen = graph.get();
    CWZPLAYDlg& window = CreateMainWindow({nullptr, std::move(graph)});
    window.SetMapShowInfo(CWZPLAYDlg::kShowView);
    ShowGraph(window, true);
    ASSERT_NE(seen->Window(), nullptr);
    // Read after the graph is opened, so that the paints of opening don't count.
    const int before = seen->Paints();
    MainWindowSteps::SetGpsText(window, Fix(35.0, 40.0, 10.0));
    // Nothing is pumped between the call and this check, so a paint left in the queue would be
    // missed.
    EXPECT_EQ(seen->Paints(), before + 1) << "painted at once, not when the queue gets to it";
    MainWindowSteps::UpdateGpsDisplay(window, kNoGpsFix);
    // Still counted from before: one paint from SetGpsText and two from UpdateGpsDisplay, so 5
    // would become 6 and then 8.
    EXPECT_EQ(seen->Paints(), before + 3) << "by the texts and by the display";
}

}  // namespace
}  // namespace viewermain
